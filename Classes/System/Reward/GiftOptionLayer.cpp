/*
 * Drives one gift card whose claim button is either hidden, counting down or ready to press.
 * startCountdown disables the button and schedules tick once a second, and tick hands over to
 * enableClaim when m_seconds runs out. hideClaim and enableClaim both stop the timer. A press
 * sends the claim request with the card's own tag, so the tag has to be set before the button can
 * be used.
 */
#include "System/Reward/GiftOptionLayer.h"

#include "Common/CommonDefine.h"
#include "Network/AppServerGifts.h"
#include "Platform/MemberTable.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "engine/Button.h"
#include "engine/TextLabel.h"

namespace {

const S_Member<GiftOptionLayer> kMembers[] = {
    MEMBERS(GiftOptionLayer, btnReceive, ttfTitle, ttfDes, ttfTips)
};

}  // namespace

bool GiftOptionLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler GiftOptionLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(GiftOptionLayer, onReceive)});
}

void GiftOptionLayer::layoutDidLoad(engine::Node* node, engine::LayoutReader*) {
    // Callbacks for nodes other than the card itself are ignored, so the member check runs just
    // for the card.
    if (node != this) return;
    reportMissingMembers(this, kMembers, "GiftOptionLayer");
}

void GiftOptionLayer::showStep(const std::string& name, const std::string& text) {
    if (auto* l = dynamic_cast<engine::TextLabel*>(ttfTitle)) l->setString(name);
    if (auto* l = dynamic_cast<engine::TextLabel*>(ttfDes)) l->setString(text);
}

void GiftOptionLayer::hideClaim() {
    unschedule(&GiftOptionLayer::tick);
    if (btnReceive) btnReceive->setVisible(false);
    if (ttfTips) ttfTips->setVisible(false);
}

void GiftOptionLayer::startCountdown(int seconds) {
    m_seconds = seconds;
    if (btnReceive) {
        btnReceive->setVisible(true);
        btnReceive->setEnabled(false);
        const std::string clock = ctimeString(m_seconds, false);
        btnReceive->setTitleForState(clock, engine::kControlStateNormal);
        btnReceive->setTitleForState(clock, engine::kControlStateDisabled);
    }
    // Stopping a running timer first lets a second call restart the count with a full second
    // before its first tick.
    unschedule(&GiftOptionLayer::tick);
    schedule(&GiftOptionLayer::tick, 1.f);
}

void GiftOptionLayer::enableClaim() {
    unschedule(&GiftOptionLayer::tick);
    m_seconds = 0;
    if (!btnReceive) return;
    btnReceive->setVisible(true);
    btnReceive->setEnabled(true);
    btnReceive->setTitleForState("领取", engine::kControlStateNormal);
}

// Starting from 2, the first tick shows the clock for 1 and the second reaches 0 and enables the
// button. A start of 0 or less is enabled at the first tick, one second later.
void GiftOptionLayer::tick(float) {
    if (--m_seconds <= 0) {
        enableClaim();
        return;
    }
    if (btnReceive) {
        const std::string clock = ctimeString(m_seconds, false);
        btnReceive->setTitleForState(clock, engine::kControlStateNormal);
        btnReceive->setTitleForState(clock, engine::kControlStateDisabled);
    }
}

void GiftOptionLayer::onReceive(engine::Object*, unsigned) {
    GiftsRequests::get()->sendGetFRchGift(getTag());
}
