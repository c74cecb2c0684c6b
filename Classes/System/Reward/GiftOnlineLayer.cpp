/*
 * Counts down to the next online gift and lets the player page through the steps of the chain.
 * setRewardOrder() is the entry point: it sets the due step, the shown step and the seconds left,
 * and starts tick() if there is a wait. Paging changes m_shown alone, so the countdown goes on
 * while another step is on view. layClaimButton() compares m_shown with m_due to set the claim
 * button. setUp() has to come first, since with m_stepCount still 0 a first step would count as
 * past the end.
 */
#include "System/Reward/GiftOnlineLayer.h"

#include "Common/CommonDefine.h"
#include "Network/AppServerGifts.h"
#include "Network/AppServerHomeRequests.h"
#include "Platform/FloatingTip.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/TouchSwitch.h"
#include "System/Player/Player.h"
#include "System/Reward/GiftCells.h"
#include "System/Reward/Reward.h"
#include "System/Warrior/InfoTips.h"
#include "engine/Director.h"
#include "engine/Touch.h"

namespace {

constexpr const char* kLayoutFile = "Gift-Online.ccbi";
constexpr const char* kLoaderName = "GiftOnlineLayer";
const engine::Color3B kRed{255, 0, 0};

void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace

GiftOnlineLayer* GiftOnlineLayer::create() { return engine::createAutoreleased<GiftOnlineLayer>(); }

GiftOnlineLayer* GiftOnlineLayer::layer() { return readPanel<GiftOnlineLayer>(kLoaderName, kLayoutFile); }

bool GiftOnlineLayer::init() {
    if (!BuildingPanel::init()) return false;
    setTouchEnabled(true);
    return true;
}

GiftOnlineLayer::~GiftOnlineLayer() { engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this); }

std::vector<BuildingPanel::Member> GiftOnlineLayer::members() {
    return {{"btnReward", &btnReward}, {"ttfTime", &ttfTime}, {"nodeReward", &nodeReward}, {"nodeItem", &nodeItem}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> GiftOnlineLayer::selectors() {
    return {{"onPre", [this] { onPre(); }},
            {"onNext", [this] { onNext(); }},
            {"onReward", [this] { onReward(); }},
            {"onClose", [this] { onClose(); }}};
}

void GiftOnlineLayer::setUp() { m_stepCount = giftcells::stepCount(kGiftKindOnline); }

void GiftOnlineLayer::setRewardOrder(int step, long seconds) {
    show(btnReward, true);
    m_due = m_shown = step;
    m_seconds = seconds;
    // Stopping the old timer first means a repeated call starts from a single countdown, and a
    // finished chain or a zero wait leaves none running.
    unschedule(&GiftOnlineLayer::tick);
    if (step > m_stepCount) {
        // Every online gift has been taken: nothing is counted down any more.
        show(btnReward, false);
        return;
    }
    // loadStep() below normally sets the button again through layClaimButton(), but it returns
    // early when the step has no rewards; then the choice made here stands.
    if (seconds > 0) {
        setEnabled(btnReward, false);
        schedule(&GiftOnlineLayer::tick, 1.f);
    } else {
        setEnabled(btnReward, true);
    }
    setText(ttfTime, ctimeString(m_seconds, true));
    loadStep(step);
}

void GiftOnlineLayer::tick(float) {
    // The tick that brings the count to 0 does not end the timer; the next one does. From 3
    // seconds the ticks show 2, 1 and 0, and the fourth stops the timer and enables the button.
    if (m_seconds <= 0) {
        m_seconds = 0;
        unschedule(&GiftOnlineLayer::tick);
        // While another step is on view the button is left alone; layClaimButton() enables it when
        // the player pages back to the due step.
        if (m_shown == m_due) setEnabled(btnReward, true);
    } else {
        --m_seconds;
    }
    setText(ttfTime, ctimeString(m_seconds, true));
}

void GiftOnlineLayer::showStep(int step) {
    m_shown = step;
    loadStep(step);
}

void GiftOnlineLayer::loadStep(int step) {
    // Cleared before the early return, so a step without rewards does not inherit the flag from
    // the one shown before.
    m_stamina = false;
    const rewardGroup* rewards = giftcells::rewardsOf(kGiftKindOnline, step);
    if (!rewards || !nodeReward) return;
    giftcells::S_CellLook look;
    look.heroes = false;
    look.scaleSmall = true;
    look.frameEquipOnly = false;
    look.tagIcon = true;
    // The callback looks at the entries as the row is filled and notes a stamina reward, which
    // onReward() checks later.
    giftcells::fillRow(nodeReward, *rewards, look, kMaxCells, [this](const GiftTypeItem& entry) {
        if (entry.gainThing == kStaminaReward) m_stamina = true;
    });
    layClaimButton();
}

void GiftOnlineLayer::layClaimButton() {
    if (!btnReward) return;
    // Shown again first, because an earlier step may have hidden it. With step 3 due and no
    // seconds left, step 2 hides the button, step 3 enables it and step 4 shows it disabled.
    btnReward->setVisible(true);
    if (m_shown == m_due) setEnabled(btnReward, m_seconds < 1);
    else if (m_shown < m_due) btnReward->setVisible(false);
    else setEnabled(btnReward, false);
}

void GiftOnlineLayer::onNext() {
    // With 5 steps all taken, m_shown is 6: going on does nothing, since 7 is past the end, and
    // going back shows step 5. m_shown starts at -1, so setRewardOrder() must come before any
    // paging.
    if (m_shown + 1 <= m_stepCount) showStep(m_shown + 1);
}

void GiftOnlineLayer::onPre() {
    if (m_shown > 1) showStep(m_shown - 1);
}

void GiftOnlineLayer::onReward() {
    const Player* p = Player::getInstance();
    // A gift with stamina is refused while the player's stamina is at or over its cap, and no
    // request is sent. m_stamina belongs to the shown step, and layClaimButton() enables the
    // button for the due step alone.
    if (m_stamina && p->stamina >= p->staminaCap) {
        FloatingTip::flyTip(this, "你的体力已满，无法领取！", kRed, 20.f);
        return;
    }
    GiftsRequests::get()->sendGetFRchGift(kGiftKindOnline);
}

void GiftOnlineLayer::onClose() {
    // Asks about the online kind in particular, where the first-recharge panel passes -1. It is
    // sent before the panel is taken down.
    HomeRequests::get()->sendGiftCheck(1, kGiftKindOnline);
    if (engine::Node* parent = getParent()) TouchSwitch::setAcceptTouch(parent, true, true);
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    removeFromParent();
}

void GiftOnlineLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

bool GiftOnlineLayer::onTouchBegan(engine::Touch* touch) {
    // The tooltip closes as soon as a touch starts outside it, so the end of the same touch can
    // open it for another cell.
    if (nodeItem && !NodeHelpers::isTouchInside(nodeItem, touch, false)) nodeItem->setVisible(false);
    return true;
}

void GiftOnlineLayer::onTouchEnded(engine::Touch* touch) {
    if (!nodeReward || !nodeReward->isVisible()) return;
    for (engine::Node* cell : nodeReward->getChildren()) {
        // The loop does not stop at a hit, so if cells overlap, the last one under the touch fills
        // and places the tooltip.
        if (!cell->isVisible() || !NodeHelpers::isTouchInside(cell, touch, false)) continue;
        InfoTips::showItemInfo(nodeItem, cell->getTag());
        if (!nodeItem) continue;
        const float gap = PlatformServices::resourceRetina() ? kTooltipGap / 2 : kTooltipGap;
        const engine::Point at = NodeHelpers::getPosition(cell, this);
        nodeItem->setPosition(at.x + gap, at.y);
    }
}
