/*
 * Shows one recharge tier at a time, with the amount still to recharge and a button that either
 * claims or opens the recharge page. setUp fills the tier nodes with rewards, setGiftState and
 * updateState choose the tier to show from the Reward model, and browse steps through tiers by
 * hand. m_tier holds the tag of the tier in view and has to follow each change of tier, because
 * touches and the next change look the node up by it. The button's title is state as well, since
 * onReceive reads it back to decide what a press does.
 */
#include "System/Reward/GiftRechargeLayer.h"

#include <algorithm>

#include "Network/AppServerGifts.h"
#include "Network/AppServerHomeRequests.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/TouchSwitch.h"
#include "System/Player/Player.h"
#include "System/Reward/GiftCells.h"
#include "System/Reward/Reward.h"
#include "System/VIP/IAPLayer.h"
#include "System/Warrior/InfoTips.h"
#include "engine/BitmapLabel.h"
#include "engine/Button.h"
#include "engine/TextLabel.h"
#include "engine/Director.h"
#include "engine/Touch.h"

namespace {

constexpr const char* kLayoutFile = "Gift-Recharge.ccbi";
constexpr const char* kLoaderName = "GiftRechargeLayer";
constexpr const char* kTakeTitle = "领取";
constexpr const char* kRechargeTitle = "充值";

void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// The two figures are bitmap labels; a plain label takes the figure as well.
void setFigure(engine::Node* label, int value) {
    if (auto* b = dynamic_cast<engine::BitmapLabel*>(label)) b->setString(std::to_string(value));
    else if (auto* t = dynamic_cast<engine::TextLabel*>(label)) t->setString(std::to_string(value));
}

// A node that is no button gives an empty string, which onReceive treats as a recharge press.
std::string normalTitle(engine::Node* node) {
    auto* b = dynamic_cast<engine::Button*>(node);
    return b ? b->titleForState(engine::kControlStateNormal) : std::string();
}

}  // namespace

GiftRechargeLayer* GiftRechargeLayer::create() { return engine::createAutoreleased<GiftRechargeLayer>(); }

GiftRechargeLayer* GiftRechargeLayer::layer() { return readPanel<GiftRechargeLayer>(kLoaderName, kLayoutFile); }

bool GiftRechargeLayer::init() {
    if (!BuildingPanel::init()) return false;
    setTouchEnabled(true);
    return true;
}

// The handler is removed here too, which covers a panel that goes away without onClose.
GiftRechargeLayer::~GiftRechargeLayer() { engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this); }

std::vector<BuildingPanel::Member> GiftRechargeLayer::members() {
    return {{"nodeItem", &nodeItem},     {"nodeInfo", &nodeInfo}, {"nodeMyItem", &nodeMyItem}, {"sprPIcon", &sprPIcon},
            {"btnReceive", &btnReceive}, {"bmfGold", &bmfGold},   {"bmfCost", &bmfCost}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> GiftRechargeLayer::selectors() {
    return {{"onClose", [this] { onClose(); }},
            {"onReceive", [this] { onReceive(); }},
            {"onPre", [this] { onPre(); }},
            {"onNext", [this] { onNext(); }}};
}

void GiftRechargeLayer::setUp() {
    const int tiers = giftcells::stepCount(kGiftKindRecharge);
    for (int i = 1; i <= tiers; ++i) fillTier(i);
    const GiftStateItem* first = giftcells::stepOf(kGiftKindRecharge, 1);
    // With a first tier of 100 and 30 recharged the label shows 70. With 250 recharged the
    // difference is -150, so the button is hidden and the label shows 0.
    int cost = (first ? first->chargeGold : 0) - Player::getInstance()->rechargedTotal;
    if (cost < 0) {
        show(btnReceive, false);
        cost = 0;
    }
    setFigure(bmfCost, cost);
    setFigure(bmfGold, Player::getInstance()->rechargedTotal);
}

// Puts a tier's rewards into its cells and hides the rest: three rewards fill cells 0 to 2 and
// hide 3 to 9, and rewards beyond kCellsPerTier are left out. The tier node has to hold
// kCellsPerTier children, because each index below that is passed to childAt.
void GiftRechargeLayer::fillTier(int tier) {
    engine::Node* node = getChildByTag(tier);
    const rewardGroup* rewards = giftcells::rewardsOf(kGiftKindRecharge, tier);
    if (!node || !rewards) return;
    const int count = static_cast<int>(rewards->size());
    for (int j = count; j < kCellsPerTier; ++j) show(node->childAt(static_cast<size_t>(j)), false);
    giftcells::S_CellLook look;
    look.fitHero = true;
    for (int j = 0; j < count && j < kCellsPerTier; ++j)
        giftcells::fill(node->childAt(static_cast<size_t>(j)), (*rewards)[static_cast<size_t>(j)], look);
}

// A tier at 500 with 320 recharged needs 180, and with 700 recharged it needs 0. A tier without a
// step also gives 0.
int GiftRechargeLayer::need(int tier) {
    const GiftStateItem* step = giftcells::stepOf(kGiftKindRecharge, tier);
    return std::max(0, (step ? step->chargeGold : 0) - Player::getInstance()->rechargedTotal);
}

void GiftRechargeLayer::showTier(int tier) {
    // The old tier is hidden before the new one is shown. When both are the same node the reverse
    // order would leave it hidden.
    show(getChildByTag(m_tier), false);
    show(getChildByTag(tier), true);
    m_tier = tier;
    setFigure(bmfCost, need(tier));
}

void GiftRechargeLayer::showReceive(int32_t value) {
    // A value of 0 means the tier can be claimed now, any other value that more has to be
    // recharged.
    setTitle(btnReceive, value != 0 ? kRechargeTitle : kTakeTitle);
    show(btnReceive, true);
}

void GiftRechargeLayer::setGiftState() {
    const S_GiftState* state = Reward::getInstance()->lastOfKind(kGiftKindRecharge);
    int step = state ? state->order : 1;
    const int32_t value = state ? state->value : 0;
    // With five tiers, a due order of 6 has no step, so tier 5 is shown without the button. If the
    // step before is missing too, the view stays as it is.
    const bool existed = giftcells::stepOf(kGiftKindRecharge, step) != nullptr;
    if (!existed) {
        // Every tier has been taken: the last one stays in view.
        show(btnReceive, false);
        --step;
        if (!giftcells::stepOf(kGiftKindRecharge, step)) return;
    }
    showTier(step);
    if (existed) showReceive(value);
}

void GiftRechargeLayer::updateState() {
    HomeRequests::get()->sendGiftCheck(1, kGiftKindRecharge);
    Reward* model = Reward::getInstance();
    const bool existed = giftcells::stepOf(kGiftKindRecharge, model->lastClaimOrder) != nullptr;
    if (!existed) {
        show(btnReceive, false);
        --model->lastClaimOrder;
        if (!giftcells::stepOf(kGiftKindRecharge, model->lastClaimOrder)) return;
    }
    // The tier is drawn from the claim data the model holds now, without waiting for the gift
    // check sent above.
    showTier(model->lastClaimOrder);
    if (existed) showReceive(model->lastClaimValue);
}

// Starts from the recharge title and then corrects it. With 320 recharged, a tier at 500 keeps
// that title and shows 180, while a tier at 300 shows 0 and loses the button unless the state list
// has it ready to claim.
void GiftRechargeLayer::browse(int delta) {
    setTitle(btnReceive, kRechargeTitle);
    show(btnReceive, true);
    const int tier = m_tier + delta;
    engine::Node* next = getChildByTag(tier);
    if (next) {
        show(getChildByTag(m_tier), false);
        next->setVisible(true);
    }
    m_tier = tier;
    const GiftStateItem* step = giftcells::stepOf(kGiftKindRecharge, tier);
    if (!step) return;
    int cost = step->chargeGold - Player::getInstance()->rechargedTotal;
    if (cost < 1) {
        show(btnReceive, false);
        cost = 0;
    }
    // This search has to follow the hiding above, because a reached tier with a zero value gets
    // its button back here, titled for claiming.
    for (const S_GiftState& g : Reward::getInstance()->giftStateList) {
        if (g.kind == kGiftKindRecharge && g.value == 0 && g.order == tier) {
            setTitle(btnReceive, kTakeTitle);
            show(btnReceive, true);
            break;
        }
    }
    setFigure(bmfCost, cost);
}

void GiftRechargeLayer::onNext() {
    // The limits come from kLastTier and 1, so browsing stops at tiers 5 and 1 without wrapping
    // round.
    if (m_tier <= kLastTier - 1) browse(1);
}

void GiftRechargeLayer::onPre() {
    if (m_tier >= 2) browse(-1);
}

void GiftRechargeLayer::onReceive() {
    // The match holds just when the button carries the localized form of kTakeTitle.
    if (normalTitle(btnReceive) == PlatformServices::localizedString(kTakeTitle)) {
        GiftsRequests::get()->sendGetFRchGift(kGiftKindRecharge);
        return;
    }
    openRecharge(this);
}

void GiftRechargeLayer::onClose() {
    if (engine::Node* screen = sceneLayer()) TouchSwitch::setAcceptTouch(screen, true, true);
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    // Removal comes last because it can release the panel.
    removeFromParent();
}

void GiftRechargeLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

bool GiftRechargeLayer::onTouchBegan(engine::Touch* touch) {
    if (nodeItem && !NodeHelpers::isTouchInside(nodeItem, touch, false)) nodeItem->setVisible(false);
    if (nodeInfo && !NodeHelpers::isTouchInside(nodeInfo, touch, false)) nodeInfo->setVisible(false);
    // The touch is accepted even when it only closed a tooltip, so onTouchEnded can open another
    // one.
    return true;
}

void GiftRechargeLayer::onTouchEnded(engine::Touch* touch) {
    engine::Node* tier = getChildByTag(m_tier);
    if (!tier || !tier->isVisible()) return;
    const float gap = PlatformServices::resourceRetina() ? kTooltipGap / 2 : kTooltipGap;
    for (engine::Node* cell : tier->getChildren()) {
        if (!cell->isVisible() || !NodeHelpers::isTouchInside(cell, touch, false)) continue;
        // A cell's tag is the id of its reward, which selects the hero card or the item tooltip.
        const int id = cell->getTag();
        if (giftcells::isHero(id)) {
            InfoTips::displayWarriorInfo(nodeInfo, id);
            continue;
        }
        InfoTips::showItemInfo(nodeItem, id);
        if (!nodeItem) continue;
        const engine::Point at = NodeHelpers::getPosition(cell, this);
        // The cell's position is converted to panel coordinates first. The tooltip then sits 39 to
        // the right of it, or 19.5 with retina resources.
        nodeItem->setPosition(at.x + gap, at.y);
    }
}
