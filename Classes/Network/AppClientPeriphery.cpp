// The replies of the periphery panels: the stamina purchase of the HUD and the profile, the
// invitation panel, the official activities and the gift codes.
#include "Common/MainUINewLayer.h"
#include "Common/TipsSmall.h"
#include "Network/AppClientPeriphery.h"
#include "Network/AppServerPeriphery.h"
#include "Network/ClientSession.h"
#include "Network/ResponseHelpers.h"
#include "Network/ResponseTable.h"
#include "Platform/FloatingTip.h"
#include "Platform/TouchSwitch.h"
#include "Protocol/Adventure/AdventureMessages.h"
#include "Protocol/Gift/GiftMessages.h"
#include "Protocol/Vip/VipMessages.h"
#include "Protocol/Welfare/WelfareMessages.h"
#include "System/Hometown/FriendInviteLayer.h"
#include "System/Hometown/HomeUINewLayer.h"
#include "System/OfficalActivity/OfficalLayer.h"
#include "System/Player/Player.h"
#include "System/Player/PlayerInfoLayer.h"
#include "System/Reward/Reward.h"
#include "engine/Button.h"

namespace {

// Handles the replies of panels that a reply itself may open: each list reply finds the panel by
// tag or creates it on the running layer, hides the loading marks and turns its touches on. Claim
// replies for friends and activities carry no row that is read here, so they are matched to the
// oldest waiting click in the panel's queue. Refused claims must leave that queue through
// dropRefusedClaim, or later answers would mark the wrong row. The stamina purchase uses one reply
// for both offer and result, told apart by a field of Player.
const engine::Color3B kGreen{0, 255, 0};
const engine::Color3B kRed{255, 0, 0};

}  // namespace

void registerPeripheryResponses(ResponseTable& t) {
    t.add<PacketVipShop, PacketVipShop::kAddPowerReplyId, &PeripheryResponses::onVipAddStrengthResponse>();
    t.add<PacketBindInvite, 41608, &PeripheryResponses::onBindInviteResponse>();
    t.add<PacketBindList, 41609, &PeripheryResponses::onBindListResponse>();
    t.add<PacketBindGift, 41610, &PeripheryResponses::onBindGiftResponse>();
    t.add<PacketBindInfo, 41611, &PeripheryResponses::onBindInfoResponse>();
    t.add<PacketActivityRechargeInfo, 43501, &PeripheryResponses::onActivityRechargeCheckResponse>();
    t.add<PacketActivityWonderfulInfo, 43502, &PeripheryResponses::onActivityWonderfulCheckResponse>();
    t.add<PacketAnnouncementInfo, 43504, &PeripheryResponses::onAnnouncementInfoResponse>();
    t.add<PacketActivityRecharge, 43505, &PeripheryResponses::onActivityRechargeResponse>();
    t.add<PacketActivityWonderful, 43506, &PeripheryResponses::onActivityWonderfulResponse>();
    t.add<PacketGiftCode, 41606, &PeripheryResponses::onGiftCodeCheckResponse>();
    t.add<PacketGiftCodeGet, 41607, &PeripheryResponses::onGiftCodeRewardResponse>();
}

// Takes the id of the request, which is 20000 below its reply: 21610 is answered by 41610, 23505
// by 43505, 23506 by 43506. Other ids change nothing.
void dropRefusedClaim(int failedRequestId) {
    if (failedRequestId == 21610) {
        if (auto* panel = response::searched<FriendInviteLayer>(kTagFriendInviteLayer)) panel->dropOldestClaim();
    } else if (failedRequestId == 23505 || failedRequestId == 23506) {
        // The returned button is ignored on purpose: the claim leaves the queue, but the button is
        // not marked as claimed.
        if (auto* panel = response::searched<OfficalLayer>(kTagOfficalLayer)) panel->takeOldestClaim(failedRequestId);
    } else if (failedRequestId == 21803) {
        // A refused take gets no 41803: the next reply answers the take after it.
        (void)PacketGetPackageItems::getInstance()->answeredId();
    }
}

namespace {

// The open official panel, or a new one on the home layer; touches on. Null without a screen.
OfficalLayer* officalPanel() {
    // Data handlers call this first and skip their update on null. That covers both a missing
    // screen and a panel that could not be created.
    engine::Node* layer = response::runningLayer();
    if (!layer) return nullptr;
    // Done before the panel is looked for, so the waiting mark goes away even if creating the
    // panel fails.
    response::hideLoading(layer, 0);
    auto* panel = response::searched<OfficalLayer>(kTagOfficalLayer);
    if (!panel) {
        panel = OfficalLayer::layer();
        if (!panel) return nullptr;
        layer->addChild(panel, 12, kTagOfficalLayer);
    }
    // A panel that was already open may carry its own loading mark, apart from the one on the
    // layer.
    response::hideLoading(panel, 0);
    TouchSwitch::setAcceptTouch(panel, true, true);
    return panel;
}

// Takes the longest-waiting button of this request out of the queue, which relies on answers
// coming in the order of the clicks. With two clicks waiting, the first answer marks the first
// one. A closed panel or an empty queue changes nothing.
void markClaimed(int requestId) {
    auto* panel = response::searched<OfficalLayer>(kTagOfficalLayer);
    engine::Button* button = panel ? panel->takeOldestClaim(requestId) : nullptr;
    if (!button) return;
    button->setEnabled(false);
    // The text belongs to the disabled state, so it shows because the button was disabled just
    // before.
    button->setTitleForState("已领取", engine::kControlStateDisabled);
}

}  // namespace

// The stamina purchase: the offer (asked with step 0) or the purchase done.
void PeripheryResponses::onVipAddStrengthResponse(PacketVipShop* m) {
    Player* p = Player::getInstance();
    // The argument kept in Player tells what was asked: 0 means the price was requested and a
    // dialog is due, any other value means the purchase went through.
    if (p->staminaPurchaseArgument == 0) {
        engine::Node* top = response::topLayer(p->gameState != kGameStateHometown);
        if (!top) return;
        // Created before any touches go off, so a failure here does not leave the screen locked.
        TipsSmall* dialog = TipsSmall::layer();
        if (!dialog) return;
        dialog->setTipType(kTipSmallBuyPower, m->powerPrice, m->powerAmount);
        // Over the bare home HUD it is enough to switch off the running layer. Over another panel,
        // both HUD layers and that panel are switched off one by one.
        if (dynamic_cast<HomeUINewLayer*>(top)) {
            if (engine::Node* screen = response::runningLayer()) TouchSwitch::setAcceptTouch(screen, false, true);
        } else {
            if (auto* hud = response::direct<HomeUINewLayer>(kTagHomeUINewLayer)) TouchSwitch::setAcceptTouch(hud, false, true);
            if (auto* bar = response::searched<MainUINewLayer>(kTagMainUINewLayer)) TouchSwitch::setAcceptTouch(bar, false, true);
            TouchSwitch::setAcceptTouch(top, false, true);
        }
        // Attached only after the touches have been switched off, so the dialog is not yet a child
        // of the node being switched.
        top->addChild(dialog, 0, kTagTipsSmall);
        return;
    }
    // The dialog is closed through its own cancel handler instead of being removed directly, so
    // whatever that handler does on closing also happens here.
    if (auto* dialog = response::searched<TipsSmall>(kTagTipsSmall)) dialog->onCancel(nullptr, 0);
    // The home HUD is preferred; the profile is refreshed only when that HUD is not found.
    if (auto* hud = response::direct<HomeUINewLayer>(kTagHomeUINewLayer)) {
        hud->updateInfo();
        FloatingTip::flyTip(hud, "购买成功!", kGreen, 20.f);
    } else if (auto* profile = response::searched<PlayerInfoLayer>(kTagPlayerInfoLayer)) {
        profile->loadData();
        FloatingTip::flyTip(profile, "购买成功!", kGreen, 20.f);
    }
}

void PeripheryResponses::onBindInviteResponse(PacketBindInvite*) {
    engine::Node* at = response::searched<FriendInviteLayer>(kTagFriendInviteLayer);
    if (!at) at = response::runningLayer();
    if (at) FloatingTip::flyTip(at, "绑定成功", kRed, 20.f);
    // Nothing in this reply is read, so the new binding state is requested and arrives through
    // onBindInfoResponse.
    PeripheryRequests::get()->sendBindInfo();
}

void PeripheryResponses::onBindListResponse(PacketBindList* m) {
    engine::Node* layer = response::runningLayer();
    if (!layer) return;
    response::hideLoading(layer, 0);
    // An open panel is reused and only its contents are replaced, so repeated replies do not stack
    // panels.
    auto* panel = response::searched<FriendInviteLayer>(kTagFriendInviteLayer);
    if (!panel) {
        panel = FriendInviteLayer::layer();
        if (!panel) return;
        layer->addChild(panel, 12, kTagFriendInviteLayer);
    }
    // The reply keeps the friends last first; the panel shows them in the order they came.
    std::vector<S_PlayerGiftList> friends(m->friends.rbegin(), m->friends.rend());
    panel->updateFriend(m->ownCode, friends);
    TouchSwitch::setAcceptTouch(panel, true, true);
}

void PeripheryResponses::onBindGiftResponse(PacketBindGift*) {
    auto* panel = response::searched<FriendInviteLayer>(kTagFriendInviteLayer);
    if (!panel) return;
    FloatingTip::flyTip(panel, "领取成功", kRed, 20.f);
    // The reply names no friend here, so the oldest waiting claim is the one marked.
    panel->markOldestClaim();
}

void PeripheryResponses::onBindInfoResponse(PacketBindInfo* m) {
    // Does not open the panel: binding data that arrives after it was closed is dropped.
    if (auto* panel = response::searched<FriendInviteLayer>(kTagFriendInviteLayer)) panel->updateBindInfo(*m);
}

void PeripheryResponses::onActivityRechargeCheckResponse(PacketActivityRechargeInfo* m) {
    // The panel is fetched first because that call also ends the loading state; the running layer
    // is known to exist once it has returned a panel.
    if (OfficalLayer* panel = officalPanel()) panel->updateRechargeData(m, response::runningLayer());
}

void PeripheryResponses::onActivityWonderfulCheckResponse(PacketActivityWonderfulInfo* m) {
    if (OfficalLayer* panel = officalPanel()) panel->updateNiceData(m, response::runningLayer());
}

void PeripheryResponses::onAnnouncementInfoResponse(PacketAnnouncementInfo* m) {
    if (OfficalLayer* panel = officalPanel()) panel->updateAnnounceData(m, response::runningLayer());
}

// The request id, not the reply id, selects the claims: the panel queues recharge and wonderful
// claims under separate numbers.
void PeripheryResponses::onActivityRechargeResponse(PacketActivityRecharge*) { markClaimed(23505); }

void PeripheryResponses::onActivityWonderfulResponse(PacketActivityWonderful*) { markClaimed(23506); }

void PeripheryResponses::onGiftCodeCheckResponse(PacketGiftCode* m) {
    // The gift codes have their own list: the gift-check states the home screen reads stay.
    Reward* reward = Reward::getInstance();
    // Stored before the branch, so an empty answer also clears the codes of an earlier one.
    reward->giftCodeList = m->codes;
    reward->giftCodeCount = static_cast<int32_t>(m->codes.size());
    // An empty list opens no panel. Loading is ended and touches are given back here, because
    // officalPanel, which otherwise does both, is not called.
    if (m->codes.empty()) {
        engine::Node* layer = response::runningLayer();
        if (!layer) return;
        response::hideLoading(layer, 0);
        FloatingTip::flyTip(layer, "没有礼包可领取", kRed, 18.f);
        // Asked from the open official panel's exchange tab, the panel stays on top and takes the
        // touches again; the home screen under it stays off until the panel closes.
        engine::Node* open = response::searched<OfficalLayer>(kTagOfficalLayer);
        TouchSwitch::setAcceptTouch(open ? open : layer, true, true);
        return;
    }
    if (OfficalLayer* panel = officalPanel()) panel->updateExchangeData(m, response::runningLayer());
}

void PeripheryResponses::onGiftCodeRewardResponse(PacketGiftCodeGet* m) {
    if (engine::Node* layer = response::runningLayer()) FloatingTip::flyTip(layer, "领取成功", kRed, 20.f);
    // This reply carries the gift's id, so the row is found directly and no queue of clicks is
    // needed. The tip appears even when the panel is closed.
    if (auto* panel = response::searched<OfficalLayer>(kTagOfficalLayer)) panel->markGiftCodeClaimed(m->giftId);
}
