// Response handlers of the shared dialogs: the silver-shortage dialog's buy box.
#include "Common/LackLayer.h"
#include "Common/TextPattern.h"
#include "Network/AppClientPopups.h"
#include "Network/ResponseHelpers.h"
#include "Network/ResponseTable.h"
#include "Platform/FloatingTip.h"
#include "Platform/PlatformServices.h"
#include "Protocol/Building/BuildingMessages.h"
#include "System/Player/Player.h"

void registerPopupResponses(ResponseTable& t) {
    t.add<PacketLevyCount, 40118, &PopupResponses::onGetLevyCountResponse>();
    t.add<PacketBuySilver, 40119, &PopupResponses::onBuySilverResponse>();
}

// The silver-shortage dialog's buy box: the rate opens it, the purchase closes it.
void PopupResponses::onGetLevyCountResponse(PacketLevyCount* m) {
    Player::getInstance()->silverPerGold = m->silverPerGold;
    if (auto* lack = response::searched<LackLayer>(kTagLackLayer)) {
        lack->hideLoading(0);
        lack->initBuyTips();
    }
}

void PopupResponses::onBuySilverResponse(PacketBuySilver* m) {
    auto* lack = response::searched<LackLayer>(kTagLackLayer);
    if (!lack) return;
    const std::string text = fillIntPattern(PlatformServices::localizedString("购买成功！\n现有银币%d"), {m->silver});
    FloatingTip::flyTip(lack, text, engine::Color3B{0, 255, 0}, 20.f);
    lack->clearEditBox();
}
