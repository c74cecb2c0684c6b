/*
 * Queues unlock notices and puts the oldest on the screen when asked. The unlock methods append
 * through queue, which may go straight on to checkForUnlock. That method turns a campaign notice
 * into a floating tip and hands other kinds to an UnlockLayer, reusing one already open. Opening a
 * new panel switches off touches beneath it, and the panel's own closing code switches them on
 * again.
 */
#include "Common/UnlockInfo.h"

#include <string>

#include "Common/MainUINewLayer.h"
#include "Common/UnlockLayer.h"
#include "Config/CampaignTables.h"
#include "Network/ResponseHelpers.h"
#include "Platform/FloatingTip.h"
#include "Platform/LoadingIndicator.h"
#include "Platform/NodeHelpers.h"
#include "Platform/TouchSwitch.h"
#include "System/Hometown/HomeUINewLayer.h"
#include "engine/Log.h"

bool UnlockInfo::init() {
    resetData();
    return true;
}

void UnlockInfo::resetData() {
    notices.clear();
    campaignId = campaignLevel = 0;
}

void UnlockInfo::queue(E_UnlockType kind, int32_t id, bool show) {
    notices.push_back({kind, id});
    if (show) checkForUnlock(0);
}

void UnlockInfo::unlockWarrior(int32_t heroId, bool show) { queue(kUnlockWarrior, heroId, show); }
void UnlockInfo::unlockRank(int32_t rank, bool show) { queue(kUnlockRank, rank, show); }
void UnlockInfo::unlockBuilding(int32_t buildId, bool show) { queue(kUnlockBuilding, buildId, show); }
void UnlockInfo::unlockFunction(int32_t functionId, bool show) { queue(kUnlockFunction, functionId, show); }

void UnlockInfo::unlockCampaign(int32_t id, int32_t campaign, int32_t level, bool show) {
    // Set before queueing, because with show on, checkForUnlock reads campaignId within the same
    // call.
    campaignId = campaign;
    campaignLevel = level;
    queue(kUnlockCampaign, id, show);
}

bool UnlockInfo::isWaitForUnlock(int kind, int32_t id) const {
    for (const S_UnlockData& n : notices)
        if (n.kind == kind && n.id == id) return true;
    return false;
}

void UnlockInfo::checkForUnlock(float) {
    if (notices.empty()) return;
    // A copy, since the campaign branch pops the entry and still reads its id afterwards.
    const S_UnlockData notice = notices.front();
    engine::Node* screen = response::runningLayer();
    if (notice.kind == kUnlockCampaign) {
        notices.pop_front();
        const SFBCampaign* row = ConfigSFB::getInstance() ? ConfigSFB::getInstance()->getCampaign(campaignId) : nullptr;
        if (!row) {
            // Kept at the head of the queue it would hold back every later notice (and the function
            // buttons waiting for them) until logout.
            engine::log("UnlockInfo: elite campaign %d has no table row; its notice is dropped", campaignId);
            return;
        }
        std::string text = "精英副本【" + row->name + "】";
        if (notice.id == 0) {
            static const char* const kModes[] = {"普通模式", "精英模式", "英雄模式"};
            // The added 3 keeps the index in 0 to 2 for ids below 1: campaign 5 gives 1 (精英模式),
            // campaign 0 gives -1, then 2 (英雄模式).
            text += std::string(kModes[((campaignId - 1) % 3 + 3) % 3]) + "开启";
        }
        if (screen) FloatingTip::flyTip(screen, text, engine::Color3B{0, 255, 0}, 20.f);
        return;
    }
    if (!screen) return;
    auto* panel = dynamic_cast<UnlockLayer*>(NodeHelpers::getChildByTag(screen, kTagUnlockLayer, true));
    const bool fresh = panel == nullptr;
    if (fresh) panel = UnlockLayer::layer();
    if (!panel) return;
    panel->setUnlockType(notice.kind, notice.id);
    // A reused panel only changes its content; it is already attached and touches were switched
    // off when it opened.
    if (fresh) {
        engine::Node* top = screen;
        if (auto* layer = dynamic_cast<engine::Layer*>(screen)) top = LoadingIndicator::topLayerOf(layer, true);
        if (!top) top = screen;
        TouchSwitch::setAcceptTouch(top, false, true);
        if (UnlockLayer::isBar(top)) {
            TouchSwitch::setAcceptTouch(screen, false, true);
        } else {
            if (engine::Node* hud = screen->getChildByTag(kTagHomeUINewLayer)) TouchSwitch::setAcceptTouch(hud, false, true);
            if (engine::Node* bar = NodeHelpers::getChildByTag(screen, kTagMainUINewLayer, true))
                TouchSwitch::setAcceptTouch(bar, false, true);
        }
        top->addChild(panel, UnlockLayer::kZ, kTagUnlockLayer);
    }
    // Reached only once a panel has taken the notice; the returns above leave it queued for a
    // later call.
    notices.pop_front();
}
