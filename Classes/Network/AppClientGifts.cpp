// Replies and pushes of the four recurring gifts: the gift check fills the reward model and opens or
// refreshes a gift panel, the claim reply moves a panel to its next step, the new-gift push lights
// the HUD's online gift.
#include <utility>

#include "Network/AppClientGifts.h"
#include "Network/ResponseHelpers.h"
#include "Network/ResponseTable.h"
#include "Platform/FloatingTip.h"
#include "Protocol/Gift/GiftMessages.h"
#include "System/Hometown/HomeUINewLayer.h"
#include "System/Hometown/HometownScene.h"
#include "System/Player/Player.h"
#include "System/Reward/GiftCells.h"
#include "System/Reward/GiftFirstLayer.h"
#include "System/Reward/GiftLayer.h"
#include "System/Reward/GiftLoginLayer.h"
#include "System/Reward/GiftOnlineLayer.h"
#include "System/Reward/GiftRechargeLayer.h"
#include "System/Reward/Reward.h"
#include "engine/Button.h"

// The check and claim replies and the new-gift push each get a row pairing number, class and
// handler.
void registerGiftResponses(ResponseTable& t) {
    t.add<PacketGiftCheck, 41601, &GiftResponses::onGiftCheckResponse>();
    t.add<PacketGiftGet, 41602, &GiftResponses::onGetGiftFRchResponse>();
    t.add<PacketGiftIsNew, 41605, &GiftResponses::onGiftIsNewResponse>();
}

namespace {

const engine::Color3B kGreen{0, 255, 0};
constexpr const char* kClaimedTip = "领取成功!";
constexpr float kTipSize = 20.f;

// The home screen's busy mark, set by the HUD's gift buttons with their loading indicator.
void clearBusy(engine::Node* screen) {
    // Does nothing to the mark when another scene is running; the indicator on the given layer is
    // hidden regardless.
    if (auto* home = response::running<HometownScene>()) home->awaitingReply = false;
    response::hideLoading(screen, 0);
}

// The tip is attached to the panel itself, so callers check first that the panel is open.
void claimedTip(engine::Node* panel) {
    FloatingTip::flyTip(panel, kClaimedTip, kGreen, kTipSize);
}

}  // namespace

void GiftResponses::onGiftCheckResponse(PacketGiftCheck* message) {
    Reward* model = Reward::getInstance();
    model->giftStateList = std::move(message->states);
    message->states.clear();
    model->refreshFlag = message->refreshFlag;
    // Counted from the model, because the message's own list has just been emptied; counting that
    // would give 0.
    model->giftCount = static_cast<int32_t>(model->giftStateList.size());
    // The model is updated in every game state, but panels and HUD only on the home screen.
    if (Player::getInstance()->gameState != kGameStateHometown) return;
    // A flag of 1 or more only refreshes the HUD's gift display: no panel opens and the busy mark
    // stays as it is.
    if (message->refreshFlag >= 1) {
        if (auto* hud = response::searched<HomeUINewLayer>(kTagHomeUINewLayer)) hud->setGiftUIState();
        return;
    }
    engine::Node* screen = response::runningLayer();
    if (!screen) return;
    switch (message->kind) {
        // Refreshes an open panel but never creates one, and returns without clearing the busy
        // mark. updateInfo() gets true when no step exists for the state's order.
        case kGiftKindFirstRecharge: {
            auto* panel = response::direct<GiftFirstLayer>(kTagGiftFirstLayer);
            const S_GiftState* state = model->firstOfKind(kGiftKindFirstRecharge);
            if (panel && state) panel->updateInfo(giftcells::stepOf(kGiftKindFirstRecharge, state->order) == nullptr);
            return;
        }
        case kGiftKindOnline: {
            // Without a due online gift no panel opens, but the HUD's waiting mark is cleared here
            // rather than left to the indicator's time-out, which would report a network failure.
            const S_GiftState* state = model->firstOfKind(kGiftKindOnline);
            // A negative order counts as no gift due, just like a missing state.
            if (state && state->order >= 0) {
                GiftOnlineLayer* panel = response::direct<GiftOnlineLayer>(kTagGiftOnlineLayer);
                const bool fresh = panel == nullptr;
                if (fresh) panel = GiftOnlineLayer::layer();
                if (panel) {
                    // A new panel gets its order and value before it is attached; an open one is
                    // simply updated.
                    panel->setRewardOrder(state->order, state->value);
                    if (fresh) screen->addChild(panel, 12, kTagGiftOnlineLayer);
                }
            }
            break;
        }
        case kGiftKindRecharge: {
            GiftRechargeLayer* panel = response::direct<GiftRechargeLayer>(kTagGiftRechargeLayer);
            // A missing panel is created and attached first, then new and open panels alike take
            // their state from the model.
            if (!panel && (panel = GiftRechargeLayer::layer())) screen->addChild(panel, 11, kTagGiftRechargeLayer);
            if (panel) panel->setGiftState();
            break;
        }
        case kGiftKindLogin: {
            // An open login panel is not refreshed by a later check.
            if (response::direct<GiftLoginLayer>(kTagGiftLoginLayer)) break;
            GiftLoginLayer* panel = GiftLoginLayer::layer();
            if (!panel) break;
            if (const S_GiftState* state = model->firstOfKind(kGiftKindLogin)) {
                // Kept for the claim reply, whose handler passes this stored number to the panel
                // again.
                model->loginDays = state->extra;
                panel->setGiftState(state->order, state->value, state->extra);
            }
            // The panel opens even when the model has no login state; it then shows without
            // setGiftState() having been called.
            screen->addChild(panel, 11, kTagGiftLoginLayer);
            break;
        }
        // An unknown kind leaves without touching the busy mark or the indicator.
        default:
            return;
    }
    clearBusy(screen);
}

void GiftResponses::onGetGiftFRchResponse(PacketGiftGet* message) {
    Reward* model = Reward::getInstance();
    // The claim is recorded before the gift centre and the panels are refreshed, whether or not
    // any of them is open.
    model->lastClaimKind = message->kind;
    model->lastClaimOrder = message->order;
    model->lastClaimValue = message->value;
    if (auto* centre = response::direct<GiftLayer>(kTagGiftLayer)) centre->updateGiftFirst();
    switch (message->kind) {
        case kGiftKindOnline:
            if (auto* panel = response::direct<GiftOnlineLayer>(kTagGiftOnlineLayer)) {
                claimedTip(panel);
                // Moves the panel on to the order and value the reply names, rather than adding
                // one locally.
                panel->setRewardOrder(message->order, message->value);
            }
            break;
        case kGiftKindRecharge:
            if (auto* panel = response::direct<GiftRechargeLayer>(kTagGiftRechargeLayer)) {
                claimedTip(panel);
                // No values are passed here, unlike for the online and login panels.
                panel->updateState();
            }
            break;
        case kGiftKindLogin:
            if (auto* panel = response::direct<GiftLoginLayer>(kTagGiftLoginLayer)) {
                claimedTip(panel);
                panel->setGiftState(message->order, message->value, model->loginDays);
            }
            break;
        // Catches the first-recharge gift and any kind without a case of its own.
        default:
            if (auto* panel = response::direct<GiftFirstLayer>(kTagGiftFirstLayer)) {
                // The take button is disabled after the claim, so it cannot be pressed again; the
                // cast skips a node that is not a control.
                if (auto* b = dynamic_cast<engine::Control*>(panel->btnTake)) b->setEnabled(false);
                claimedTip(panel);
            }
            break;
    }
}

void GiftResponses::onGiftIsNewResponse(PacketGiftIsNew* message) {
    // Stored first, so the value is kept even when no HUD is there to show it.
    Reward::getInstance()->newGiftValue = message->value;
    if (auto* hud = response::searched<HomeUINewLayer>(kTagHomeUINewLayer)) hud->updateNewGift(message->value);
}
