// The replies of the queue list's purchases: a bought training or building queue refreshes the open
// queue list (or, for a training seat bought elsewhere, the training panel).
#include "Common/TipsSmall.h"
#include "Network/AppClientHud.h"
#include "Network/AppServerHometown.h"
#include "Network/ResponseHelpers.h"
#include "Network/ResponseTable.h"
#include "Platform/FloatingTip.h"
#include "Protocol/Building/BuildingData.h"
#include "Protocol/Vip/VipMessages.h"
#include "System/Hometown/HometownModels.h"
#include "System/Hometown/StateArrayLayer.h"
#include "System/Hometown/TrainingLayer.h"

namespace {

constexpr int kTagTrainingPanel = 1041;
const engine::Color3B kBlue{0, 0, 255};

// The open queue list asks for the queues again and says so; false when no list is open.
bool refreshQueueList() {
    auto* list = response::direct<StateArrayLayer>(kTagStateArrayLayer);
    if (!list) return false;
    HometownRequests::get()->sendGetArray();
    FloatingTip::flyTip(list, "购买成功", kBlue, 20.f);
    return true;
}

}  // namespace

void registerHudResponses(ResponseTable& t) {
    t.add<PacketVipShop, 41402, &HudResponses::onVipAddTrainSeatResponse>();
    t.add<PacketVipShop, 41403, &HudResponses::onVipAddBuildingResponse>();
}

// The queue list's purchases: one more training queue (41402), one more building queue (41403).
void HudResponses::onVipAddTrainSeatResponse(PacketVipShop*) {
    if (auto* dialog = response::searched<TipsSmall>(kTagTipsSmall)) dialog->onCancel(nullptr, 0);
    if (refreshQueueList()) return;
    if (auto* training = response::searched<TrainingLayer>(kTagTrainingPanel)) {
        // The count is the server's: one more than the highest int stays the highest.
        TrainingInfo* t = TrainingInfo::getInstance();
        t->seatCount = saturatingAdd(t->seatCount, 1);
        training->updateSeatInfo();
        FloatingTip::flyTip(training, "购买成功,训练位+1", kBlue, 20.f);
    }
}

void HudResponses::onVipAddBuildingResponse(PacketVipShop*) { refreshQueueList(); }
