/*
 * Runs the practice panel, where a hero's attributes are trained in groups of four and each result
 * is then kept or dropped. The chosen type selects the four rows, and the chosen mode sets the
 * cost and the reachable limits. The pending array links the steps: while any shown attribute has
 * a nonzero entry, the rows show results and the save buttons replace the practice buttons. Saving
 * and cancelling both zero those entries and send a request, so the panel returns to its normal
 * view at the next redraw.
 */
#include "System/Warrior/PracticeLayer.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "Common/CommonDefine.h"
#include "Config/ItemTables.h"
#include "Config/SkillTables.h"
#include "Network/AppServerPractice.h"
#include "Platform/LoadingIndicator.h"
#include "Platform/SelectorTable.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TouchSwitch.h"
#include "Protocol/Warrior/WarriorData.h"
#include "System/Player/Player.h"
#include "System/Player/Warrior.h"
#include "System/Warrior/PrctModeChoose.h"
#include "System/Warrior/RebirthLayer.h"
#include "System/Warrior/WarriorInfo.h"

namespace {

constexpr engine::Color3B kYellow{255, 255, 0};
constexpr engine::Color3B kRed{255, 0, 0};
constexpr engine::Color3B kGreen{0, 255, 0};

// Gives null for a null parent or a missing child, so nested lookups such as the cost icon's need
// no checks between them.
engine::Node* nth(engine::Node* node, size_t i) {
    return node && node->childrenCount() > i ? node->childAt(i) : nullptr;
}

void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

const PrctModeItem* modeRow(int mode) {
    ConfigPrctMode* table = ConfigPrctMode::getInstance();
    return table ? table->getItem(mode) : nullptr;
}

// The hero's value and cap of an attribute 1 .. 8.
void valueAndCap(const S_WarriorData& h, int attribute, int32_t& value, int32_t& cap) {
    // An attribute outside the eight gives 0 for both outputs, so they are set on every path.
    switch (attribute) {
        case kMainAttributeHealth: value = h.health, cap = h.maxHealth; break;
        case kMainAttributeAttack: value = h.attack, cap = h.capAttack; break;
        case kMainAttributeDefense: value = h.defense, cap = h.capDefense; break;
        case kMainAttributeSpell: value = h.spell, cap = h.capSpell; break;
        case kMainAttributeResistance: value = h.resistance, cap = h.capResistance; break;
        case kMainAttributeCrit: value = h.crit, cap = h.capCrit; break;
        case kMainAttributeHit: value = h.hit, cap = h.capHit; break;
        case kMainAttributeDodge: value = h.dodge, cap = h.capDodge; break;
        default: value = cap = 0; break;
    }
}

}  // namespace

PracticeLayer* PracticeLayer::create() { return engine::createAutoreleased<PracticeLayer>(); }

PracticeLayer* PracticeLayer::layer() {
    // The chooser's class is registered before the panel is read, because chooser() finds it as a
    // child by tag and casts it to that class.
    engine::LoaderLibrary::shared()->registerLoader<PrctModeChoose>("PrctModeChoose");
    return readPanel<PracticeLayer>("PracticeLayer", kLayoutFile);
}

std::vector<BuildingPanel::Member> PracticeLayer::members() {
    return {{"nodeBoard", &nodeBoard}, {"nodePrctBtn", &nodePrctBtn}, {"nodeSaveBtn", &nodeSaveBtn}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> PracticeLayer::selectors() {
    return {{"onCostMode", [this] { onCostMode(); }},
            {"onPractice", [this] { onPractice(); }},
            {"onPrctSave", [this] { onPrctSave(); }},
            {"onPrctCancel", [this] { onPrctCancel(); }}};
}

// This handler needs the sender's tag, which the parameterless lambdas of selectors() do not
// receive, so it is resolved before the base class is asked.
engine::ControlHandler PracticeLayer::resolveSelector(const std::string& name) {
    // A type button's tag is its type.
    if (engine::ControlHandler handler = selectorFrom(this, name, {SELECTORS(PracticeLayer, onSwitchPractice)}))
        return handler;
    return BuildingPanel::resolveSelector(name);
}

void PracticeLayer::setUp() {
    if (engine::Node* c = chooser()) c->setVisible(false);
    setPracticeMode(1);
}

PrctModeChoose* PracticeLayer::chooser() const {
    return dynamic_cast<PrctModeChoose*>(const_cast<PracticeLayer*>(this)->getChildByTag(kTagPrctModeChoose));
}

engine::Node* PracticeLayer::typeButton(int type) { return type >= 1 ? getChildByTag(type) : nullptr; }

// Any other type gives an empty list, which makes displayPracticeInfo return at once and leaves
// practiceReplace nothing to clear.
std::vector<int> PracticeLayer::attributesOf(int type) {
    if (type == kPracticeTypeBattle)
        return {kMainAttributeAttack, kMainAttributeDefense, kMainAttributeSpell, kMainAttributeResistance};
    if (type == kPracticeTypeSkill) return {kMainAttributeHealth, kMainAttributeHit, kMainAttributeDodge, kMainAttributeCrit};
    return {};
}

// The product is formed in 64 bits and rounded toward zero: 250 at 33 percent is 8250 / 100 = 82.
// The clamp matters for percentages above 100, where the result could exceed an int32_t.
int32_t PracticeLayer::reachableLimit(int32_t maximum, int32_t limitPercent) {
    const long long product = static_cast<long long>(maximum) * limitPercent / 100;
    return static_cast<int32_t>(std::clamp<long long>(product, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
}

void PracticeLayer::setPracticeType(int type) {
    // The old type's button is enabled again before practiceType is overwritten, since that field
    // is the only record of which button was disabled.
    setEnabled(typeButton(practiceType), true);
    practiceType = type;
    // A type below 1 only clears the selection; the board keeps its rows and visibility.
    if (type < 1) return;
    setEnabled(typeButton(type), false);
    displayPracticeInfo(false);
    show(nodeBoard, true);
}

// The mode is stored even when the table has no row for it; cost and icon then stay as they were.
// The redraw at the end is needed because each row's limit depends on the mode.
void PracticeLayer::setPracticeMode(int mode) {
    practiceMode = mode;
    if (const PrctModeItem* row = modeRow(mode)) {
        engine::Node* cost = nth(nodePrctBtn, 1);
        setText(nth(cost, 2), panelText("%i", row->costValue));
        if (auto* icon = dynamic_cast<SpriteFrameHelpers*>(nth(cost, 3))) {
            const S_ItemInfo info = ConfigAll::getItemInfo(row->costType);
            if (info.valid) icon->setDisplayFrame(info.icon.c_str(), info.plist.c_str(), true);
            icon->setScale(kCostIconScale);
        }
    }
    displayPracticeInfo(false);
}

void PracticeLayer::displayPracticeInfo(bool) {
    const std::vector<int> rows = attributesOf(practiceType);
    if (rows.empty()) return;
    setText(nth(nodeBoard, 0), practiceType == kPracticeTypeBattle ? "战斗修行" : "技巧修行");
    bool anyPending = false;
    // A single nonzero result puts all four rows into the result view, so an attribute that came
    // out at 0 is shown as a result too.
    for (int attribute : rows) anyPending = anyPending || pending[static_cast<size_t>(attribute)] != 0;
    // Rows start at child 1 of the board because child 0 is the title.
    for (size_t i = 0; i < rows.size(); ++i) setPracticeItem(static_cast<int>(i) + 1, rows[i], anyPending);
    show(nodePrctBtn, !anyPending);
    show(nodeSaveBtn, anyPending);
}

void PracticeLayer::setPracticeItem(int rowIndex, int attribute, bool isPending) {
    if (attribute < kMainAttributeHealth || attribute > kMainAttributeDodge) return;
    Player::WarriorMap heroes = Player::getInstance()->getAllWarrior();
    auto it = heroes.find(Player::getInstance()->currentHeroId);
    if (it == heroes.end() || !it->second) return;
    const S_WarriorData& h = it->second->data;
    engine::Node* row = nth(nodeBoard, static_cast<size_t>(rowIndex));
    if (!row) return;
    // The hero's practice arrays start at 0 while pending is indexed by the attribute itself:
    // attribute 1 uses practice[0] but pending[1].
    const size_t slot = static_cast<size_t>(attribute - 1);
    setText(row->getChildByTag(kName), kAttributeNames[attribute]);
    int32_t value = 0, cap = 0;
    valueAndCap(h, attribute, value, cap);
    int32_t limit = h.practiceMax[slot];
    // Without a mode row the full practice maximum is shown as the limit.
    if (const PrctModeItem* mode = modeRow(practiceMode)) limit = reachableLimit(limit, mode->limit);
    if (engine::Node* bar = row->getChildByTag(kBar)) bar->setScaleX(barScale(value, cap));
    setText(row->getChildByTag(kValue), panelText("%i", value));
    setText(row->getChildByTag(kLimit), panelText("%i", limit));
    engine::Node* change = row->getChildByTag(kChange);
    engine::Node* loss = row->getChildByTag(kLoss);
    engine::Node* gain = row->getChildByTag(kGain);
    const int32_t result = pending[static_cast<size_t>(attribute)];
    // With nothing pending the row shows the practice gained so far in yellow. Otherwise a result
    // of -5 reads "- 5" in red with the loss mark, and 0 or more reads "+ 0" or higher in green
    // with the gain mark. Both marks are set in every branch, so none is left over from an earlier
    // draw.
    if (!isPending) {
        setText(change, panelText("+ %i", h.practice[slot]));
        if (change) change->setColor(kYellow);
        show(loss, false);
        show(gain, false);
    } else if (result < 0) {
        // The pattern supplies the minus sign, so the absolute value is passed. Widening first
        // keeps the lowest int32_t valid, as its absolute value does not fit in 32 bits.
        setText(change, panelText("- %lld", std::llabs(static_cast<long long>(result))));
        if (change) change->setColor(kRed);
        show(loss, true);
        show(gain, false);
    } else {
        setText(change, panelText("+ %i", result));
        if (change) change->setColor(kGreen);
        show(gain, true);
        show(loss, false);
    }
}

void PracticeLayer::clearPending() { pending = {}; }

// Only the current type's four results are cleared; those of the other type stay pending. The
// request carries the same type, so practiceType must not change before this call.
void PracticeLayer::practiceReplace(int requestId) {
    for (int attribute : attributesOf(practiceType)) pending[static_cast<size_t>(attribute)] = 0;
    PracticeRequests::get()->sendPracticeReplace(requestId, Player::getInstance()->currentHeroId, practiceType);
}

void PracticeLayer::onSwitchPractice(engine::Node* sender) {
    if (sender) setPracticeType(sender->getTag());
}

void PracticeLayer::onCostMode() {
    PrctModeChoose* c = chooser();
    if (!c) return;
    c->setSelectMode(practiceMode);
    // Touches go off for the parent, or for the panel when it has none, before the chooser's go
    // on. The chooser is a child of the panel, so the reverse order could switch it off again.
    switchTouches(getParent() ? getParent() : this, false);
    TouchSwitch::setAcceptTouch(c, true, true);
    c->setVisible(true);
}

void PracticeLayer::onPractice() {
    // The loading screen goes up before the request is sent; a parent without one does not stop
    // the request.
    if (LoadingIndicator* screen = LoadingIndicator::of(getParent())) screen->displayLoading(kLoadingSeconds, true, engine::Point());
    PracticeRequests::get()->sendPractice(Player::getInstance()->currentHeroId, practiceType, practiceMode);
}

void PracticeLayer::onPrctSave() { practiceReplace(20214); }

// The redraw follows the clearing, so the practice buttons return at once without waiting for a
// reply. onPrctSave clears the same entries but does not redraw here.
void PracticeLayer::onPrctCancel() {
    practiceReplace(20219);
    displayPracticeInfo(false);
}
