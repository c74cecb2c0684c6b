/*
 * Draws a hero's rebirth figures and turns button presses into server requests. displayInfo stores
 * the hero id that the upgrade and demotion requests send later, so it has to run before them. The
 * demotion and purchase pop-ups follow one pattern: the screen's touches go off, the pop-up is
 * shown with its own touches on, and closing it turns the screen's back on. No handler changes the
 * hero itself.
 */
#include "System/Warrior/RebirthLayer.h"

#include <algorithm>
#include <cmath>

#include "Network/AppServerPractice.h"
#include "Network/AppServerShop.h"
#include "Platform/FloatingTip.h"
#include "Platform/SelectorTable.h"
#include "Platform/TouchSwitch.h"
#include "System/Package/CountBox.h"
#include "System/Player/Player.h"
#include "System/Player/Warrior.h"
#include "engine/EditBox.h"

namespace {

constexpr engine::Color3B kRed{255, 0, 0};
constexpr float kTipSize = 20.f;

}  // namespace

RebirthLayer* RebirthLayer::create() { return engine::createAutoreleased<RebirthLayer>(); }

RebirthLayer* RebirthLayer::layer() { return readPanel<RebirthLayer>("RebirthLayer", kLayoutFile); }

RebirthLayer::~RebirthLayer() {
    // Gives back the reference taken in setUp; the pointer is null when no count box could be
    // made.
    if (m_countBox) m_countBox->release();
}

std::vector<BuildingPanel::Member> RebirthLayer::members() {
    return {{"ttfRebirthLV", &ttfRebirthLV},     {"ttfBadge", &ttfBadge},         {"nodeInfo", &nodeInfo},
            {"ttfUpLevel", &ttfUpLevel},         {"ttfUpBadge", &ttfUpBadge},     {"ttfUpPrestige", &ttfUpPrestige},
            {"ttfUpRate", &ttfUpRate},           {"sprUpRate", &sprUpRate},       {"layerDemotionTip", &layerDemotionTip},
            {"ttfBackBadge", &ttfBackBadge},     {"ttfBackPrestige", &ttfBackPrestige}, {"layerBuyTip", &layerBuyTip}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> RebirthLayer::selectors() {
    return {{"onUpgrade", [this] { onUpgrade(); }},
            {"onUpgradeAuto", [this] { onUpgradeAuto(); }},
            {"onDemotion", [this] { onDemotion(); }},
            {"onDemotionConfirm", [this] { onDemotionConfirm(); }},
            {"onDemotionCancel", [this] { onDemotionCancel(); }},
            {"onAddConfirm", [this] { onAddConfirm(); }},
            {"onAddCancel", [this] { onAddCancel(); }}};
}

// onAdd is resolved here and not in selectors() because it needs the sender, which the plain
// callbacks there do not receive.
engine::ControlHandler RebirthLayer::resolveSelector(const std::string& name) {
    // The buy button's tag names the item it buys.
    if (engine::ControlHandler handler = selectorFrom(this, name, {SELECTORS(RebirthLayer, onAdd)})) return handler;
    return BuildingPanel::resolveSelector(name);
}

void RebirthLayer::setUp() {
    // The bar's width as laid out has to be read before displayInfo rescales it. Each redraw
    // multiplies this stored value; using the current scale instead would shrink the bar further
    // every time.
    if (sprUpRate) fullRateScale = sprUpRate->getScaleX();
    m_countBox = countbox::create(layerBuyTip, kCountLength);
    if (!m_countBox) return;
    // The panel keeps its own reference, so m_countBox stays valid until the destructor.
    m_countBox->retain();
    m_countBox->setText("1");
    m_countBox->setVisible(false);
}

// The node whose touches a pop-up blocks: the parent, or the tab itself while it is not attached.
engine::Node* RebirthLayer::screen() const {
    engine::Node* parent = getParent();
    return parent ? parent : const_cast<RebirthLayer*>(this);
}

float RebirthLayer::barShare(double value, double compared) {
    // The tests are written as negations because every comparison with NaN is false, so NaN ends
    // as 0 here. For ordinary input 30 of 120 gives 0.25 and 150 of 120 is cut to 1.
    if (!(compared > 0)) return 0.f;
    const double share = value / compared;
    if (!(share > 0)) return 0.f;
    return static_cast<float>(std::min(share, 1.0));
}

void RebirthLayer::displayInfo(int id) {
    // Stored before the lookup, so the id changes even when the hero is not held and the labels
    // keep their old content.
    heroId = id;
    Player::WarriorMap heroes = Player::getInstance()->getAllWarrior();
    auto it = heroes.find(id);
    if (it == heroes.end() || !it->second) return;
    const S_WarriorData& h = it->second->data;
    setNumber(ttfRebirthLV, h.rebirthLevel);
    refreshBadgeCount();
    // The order must match rebirthGains and the tags in nodeInfo: bars are 1 to 8 and numbers 11
    // to 18. For i = 2 the defense gain is measured against capDefense and goes to bar 3 and
    // number 13.
    const int32_t compared[8] = {h.maxHealth, h.capAttack, h.capDefense, h.capSpell,
                                 h.capResistance, h.capCrit, h.capHit, h.capDodge};
    for (int i = 0; i < 8; ++i) {
        const int32_t gain = h.rebirthGains[static_cast<size_t>(i)];
        if (engine::Node* bar = nodeInfo ? nodeInfo->getChildByTag(i + 1) : nullptr)
            bar->setScaleX(barShare(gain, compared[i]));
        setNumber(nodeInfo ? nodeInfo->getChildByTag(i + 11) : nullptr, gain);
    }
    setNumber(ttfUpLevel, h.rebirthNeedLevel);
    setNumber(ttfUpBadge, h.rebirthBadgeCost);
    setNumber(ttfUpPrestige, h.rebirthPrestigeCost);
    // An infinite or NaN rate becomes 0, so label and bar agree. A rate of 37.5 prints "37.50%"
    // and sets the bar to 0.375 of fullRateScale.
    const double rate = std::isfinite(h.rebirthRate) ? h.rebirthRate : 0.0;
    setText(ttfUpRate, panelText("%.2f%%", rate));
    if (sprUpRate) sprUpRate->setScaleX(fullRateScale * barShare(rate, 100.0));
    setNumber(ttfBackBadge, h.demoteBadges);
    setNumber(ttfBackPrestige, h.demotePrestige);
}

void RebirthLayer::refreshBadgeCount() {
    // The label's tag is the badge's item id, so the layout decides which item is counted.
    if (!ttfBadge) return;
    setNumber(ttfBadge, Player::getInstance()->getItemCountWithId(ttfBadge->getTag()));
}

void RebirthLayer::onUpgrade() { PracticeRequests::get()->sendRebirth(heroId); }

void RebirthLayer::onUpgradeAuto() { PracticeRequests::get()->sendRebirthAuto(heroId); }

void RebirthLayer::onDemotion() {
    // The screen goes off first and the tip on afterwards: the tip lies inside the screen, so the
    // later call has to be the one for the tip.
    switchTouches(screen(), false);
    if (!layerDemotionTip) return;
    layerDemotionTip->setVisible(true);
    TouchSwitch::setAcceptTouch(layerDemotionTip, true, true);
}

void RebirthLayer::onDemotionConfirm() {
    if (layerDemotionTip) layerDemotionTip->setVisible(false);
    // Uses the hero of the last displayInfo call. The refund labels are not touched here.
    PracticeRequests::get()->sendRebirthDown(heroId);
    switchTouches(screen(), true);
}

void RebirthLayer::onDemotionCancel() {
    if (layerDemotionTip) layerDemotionTip->setVisible(false);
    switchTouches(screen(), true);
}

void RebirthLayer::onAdd(engine::Node* sender) {
    switchTouches(screen(), false);
    if (layerBuyTip) {
        layerBuyTip->setVisible(true);
        TouchSwitch::setAcceptTouch(layerBuyTip, true, true);
    }
    if (m_countBox) m_countBox->setVisible(true);
    // The item id is kept until onAddConfirm, whose callback gets no sender.
    if (sender) buyItemId = sender->getTag();
}

void RebirthLayer::onAddConfirm() {
    const int count = countbox::parse(m_countBox ? m_countBox->getText() : std::string());
    // A count below 1 is refused with a message and the pop-up stays open, so the player can
    // correct the number.
    if (count < 1) {
        FloatingTip::flyTip(this, "请输入正确数量!", kRed, kTipSize);
        return;
    }
    ShopRequests::get()->sendShopBuy(buyItemId, count, kShopTab, kPriceKind);
    closeBuyTip();
}

void RebirthLayer::onAddCancel() { closeBuyTip(); }

// Shared end of confirm and cancel. The keyboard is closed while the box is still shown, and the
// screen's touches return last.
void RebirthLayer::closeBuyTip() {
    if (m_countBox) {
        if (m_countBox->isEditing()) m_countBox->closeKeyboard();
        m_countBox->setVisible(false);
    }
    if (layerBuyTip) layerBuyTip->setVisible(false);
    switchTouches(screen(), true);
}
