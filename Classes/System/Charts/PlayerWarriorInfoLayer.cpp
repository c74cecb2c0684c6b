/*
 * Fills and runs a read-only pop-up with another player's hero. Two independent paths feed it:
 * setWarriorState writes the card from the hero record and remembers the skill row, while
 * buildPieces turns wire records into a part map that setWarriorInfo takes over and draws. Taps
 * then read that kept state, so showSkillInfo and showEquiInfo need no further request. onClose
 * drops the pieces, hands touches back to the leaderboard layer or the parent, and detaches the
 * panel last.
 */
#include "System/Charts/PlayerWarriorInfoLayer.h"

#include <algorithm>

#include "Config/HeroTables.h"
#include "Config/ItemTables.h"
#include "Config/SkillTables.h"
#include "Network/ResponseHelpers.h"
#include "Platform/FloatingTip.h"
#include "Platform/NodeHelpers.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TapRule.h"
#include "Platform/TouchSwitch.h"
#include "Protocol/Warrior/WarriorData.h"
#include "System/Battle/JActor.h"
#include "System/Charts/ChartsLayer.h"
#include "System/Player/Item.h"
#include "System/Player/Warrior.h"
#include "System/Warrior/InfoTips.h"
#include "System/Warrior/WarriorInfo.h"
#include "engine/Director.h"
#include "engine/Sprite.h"

namespace {
constexpr engine::Color3B kRed{255, 0, 0};
constexpr size_t kTouchArea = 0, kIcon = 1, kSelection = 2;

// Gives null for a missing node as well as for an index past the last child, so a result can be
// passed on or tested without checking the slot's layout first.
engine::Node* nth(engine::Node* node, size_t i) { return node && i < node->childrenCount() ? node->childAt(i) : nullptr; }
// The cast goes sideways from the node to its frame helper; a null node or one of another class
// fails the cast and keeps its picture.
void ownSize(engine::Node* sprite, const std::string& frame, const std::string& sheet) {
    if (auto* s = dynamic_cast<SpriteFrameHelpers*>(sprite)) s->setDisplayFrame(frame.c_str(), sheet.c_str(), true);
}
}  // namespace

PlayerWarriorInfoLayer* PlayerWarriorInfoLayer::create() { return engine::createAutoreleased<PlayerWarriorInfoLayer>(); }

PlayerWarriorInfoLayer* PlayerWarriorInfoLayer::layer() {
    return readPanel<PlayerWarriorInfoLayer>("PlayerWarriorInfoLayer", "chartsnode.ccbi");
}

// onClose removes the handler too. This covers a panel destroyed without onClose, for instance
// along with its scene, which would otherwise leave the dispatcher with a dangling pointer.
PlayerWarriorInfoLayer::~PlayerWarriorInfoLayer() {
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
}

std::vector<BuildingPanel::Member> PlayerWarriorInfoLayer::members() {
    return {{"nodeWarriorInfo", &nodeWarriorInfo},         {"nodeWarriorState", &nodeWarriorState},
            {"ttfWarriorStrength", &ttfWarriorStrength},   {"ttfWarriorAttack", &ttfWarriorAttack},
            {"ttfWarriorSpell", &ttfWarriorSpell},         {"ttfWarriorDefense", &ttfWarriorDefense},
            {"ttfWarriorResistance", &ttfWarriorResistance}, {"ttfWarriorHit", &ttfWarriorHit},
            {"ttfWarriorCrit", &ttfWarriorCrit},           {"ttfWarriorDodge", &ttfWarriorDodge},
            {"ttfWarriorSpeed", &ttfWarriorSpeed},         {"sprWarriorAttack", &sprWarriorAttack},
            {"sprWarriorSpell", &sprWarriorSpell},         {"sprWarriorDefense", &sprWarriorDefense},
            {"sprWarriorResistance", &sprWarriorResistance}, {"sprWarriorHit", &sprWarriorHit},
            {"sprWarriorCrit", &sprWarriorCrit},           {"sprWarriorDodge", &sprWarriorDodge},
            {"sprWarriorSpeed", &sprWarriorSpeed},         {"sprWarriorSkill", &sprWarriorSkill},
            {"ttfSikllLevel", &ttfSikllLevel},             {"nodeSkillInfo", &nodeSkillInfo},
            {"ttfWarriorName", &ttfWarriorName},           {"ttfWarriorLv", &ttfWarriorLv},
            {"ttfWarriorPotential", &ttfWarriorPotential}, {"ttfWarriorHP", &ttfWarriorHP},
            {"sprWarriorHP", &sprWarriorHP},               {"ttfWarriorEXP", &ttfWarriorEXP},
            {"sprWarriorEXP", &sprWarriorEXP},             {"sprWarriorType", &sprWarriorType},
            {"sprHero", &sprHero},                         {"nodeEquiInfo", &nodeEquiInfo},
            {"sprPIcon", &sprPIcon},                       {"bmfMaxGem", &bmfMaxGem}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> PlayerWarriorInfoLayer::selectors() {
    return {{"onClose", [this] { onClose(); }}};
}

void PlayerWarriorInfoLayer::setUp() { setTouchEnabled(true); }

float PlayerWarriorInfoLayer::changeImageScale(long long value, long long cap) { return barScale(value, cap); }

// Touches the card alone, never m_pieces or the slots, which is why it may run before or after
// setWarriorInfo. The loading state is left as it is here; setWarriorInfo ends it.
void PlayerWarriorInfoLayer::setWarriorState(const S_WarriorData* record) {
    if (!record) return;
    // A hero id below 1 raises the tip, and the card is still filled from the same record.
    if (record->heroId < 1)
        if (engine::Node* s = sceneLayer()) FloatingTip::flyTip(s, "勇者ID <= 0", kRed, 12.f);
    setText(ttfWarriorStrength, panelText("%.0f", static_cast<double>(record->power)));
    // Label, bar, value and cap of one attribute stay together in a row, so an attribute added
    // later needs one more line here and no change to the loop.
    const struct {
        engine::Node* label;
        engine::Node* bar;
        int32_t value;
        int32_t cap;
    } rows[] = {{ttfWarriorAttack, sprWarriorAttack, record->attack, record->capAttack},
                {ttfWarriorSpell, sprWarriorSpell, record->spell, record->capSpell},
                {ttfWarriorDefense, sprWarriorDefense, record->defense, record->capDefense},
                {ttfWarriorResistance, sprWarriorResistance, record->resistance, record->capResistance},
                {ttfWarriorHit, sprWarriorHit, record->hit, record->capHit},
                {ttfWarriorCrit, sprWarriorCrit, record->crit, record->capCrit},
                {ttfWarriorDodge, sprWarriorDodge, record->dodge, record->capDodge},
                {ttfWarriorSpeed, sprWarriorSpeed, record->speed, record->capSpeed}};
    for (const auto& r : rows) {
        setNumber(r.label, r.value);
        if (r.bar) r.bar->setScaleX(changeImageScale(r.value, r.cap));
    }
    ConfigSkills* skills = ConfigSkills::getInstance();
    // The skill becomes null for an id of 0 or less or without the skill table. It is assigned on
    // every call, so a second record cannot leave the tooltip with the previous hero's skill.
    skill = skills && record->skillId > 0 ? skills->getItemWithID(record->skillId, record->skillLevel) : nullptr;
    if (skill && sprWarriorSkill) {
        ownSize(sprWarriorSkill, skill->icon, skill->plist);
        // onTouchEnded takes taps on the skill picture only while it is visible, so showing it
        // here is also what makes its tooltip reachable.
        sprWarriorSkill->setVisible(true);
    }
    setNumber(ttfSikllLevel, record->skillLevel);
    ConfigSkillBooks* books = ConfigSkillBooks::getInstance();
    if (const BooksItem* book = books ? books->getItem(record->profession) : nullptr)
        ownSize(sprWarriorType, book->pro, book->plistPro);
    JActor::addHeroStand(this, dynamic_cast<engine::Sprite*>(sprHero), record->heroId, 0, -1);
    setText(ttfWarriorName, record->name);
    if (ttfWarriorName && ConfigHeros::getInstance())
        ttfWarriorName->setColor(ConfigHeros::getInstance()->getHeroColor(record->heroId));
    setNumber(ttfWarriorLv, record->level);
    setText(ttfWarriorPotential, panelText("%.1f", static_cast<double>(record->potential)));
    setText(ttfWarriorHP, panelText("%d/%d", record->health, record->maxHealth));
    setText(ttfWarriorEXP, panelText("%d/%d", record->exp, record->nextExp));
    // Health and experience bars use the same scale as the attributes, with the maximum or the
    // next level's need as the cap; a cap of 0 gives an empty bar.
    if (sprWarriorHP) sprWarriorHP->setScaleX(changeImageScale(record->health, record->maxHealth));
    if (sprWarriorEXP) sprWarriorEXP->setScaleX(changeImageScale(record->exp, record->nextExp));
}

PlayerWarriorInfoLayer::Pieces PlayerWarriorInfoLayer::buildPieces(const std::vector<S_PlayerWarriorPiece>& wire) {
    Pieces out;
    ConfigItem* items = ConfigItem::getInstance();
    for (const S_PlayerWarriorPiece& w : wire) {
        // The part comes first on the wire; a piece off the six parts has no slot to go to.
        if (w.part < Warrior::kFirstPart || w.part > Warrior::kLastPart) continue;
        // Without the item table no piece passes, and the result is an empty map rather than
        // pieces that lack a table row.
        if (w.count <= 0 || !items || !items->getItem(w.itemId)) continue;
        // The count comes from the wire and is used as an iterator offset below. Clamping keeps
        // the copied range between 0 and kGems entries: -1 copies none, and kGems + 3 copies
        // kGems.
        const int gems = std::clamp(w.gemCount, 0, S_PlayerWarriorPiece::kGems);
        auto piece = std::make_unique<Equipment>(w.part, w.itemId, w.count, w.level, gems,
                                                 std::vector<int32_t>(w.gems.begin(), w.gems.begin() + gems));
        piece->part = w.part;
        out[w.part] = std::move(piece);
    }
    return out;
}

// Takes ownership of the map; the pieces of an earlier call are destroyed by the move. The slots
// are children of nodeWarriorInfo tagged with their part number.
void PlayerWarriorInfoLayer::setWarriorInfo(Pieces pieces) {
    m_pieces = std::move(pieces);
    for (int part = Warrior::kFirstPart; part <= Warrior::kLastPart; ++part) {
        engine::Node* slot = nodeWarriorInfo ? nodeWarriorInfo->getChildByTag(part) : nullptr;
        if (!slot) continue;
        auto it = m_pieces.find(part);
        // A part without a piece is drawn with null instead of being skipped, so a slot filled by
        // an earlier call does not keep its old picture.
        WarriorInfo::drawSlot(slot, it != m_pieces.end() ? it->second.get() : nullptr);
    }
    hideLoading(0);
}

// The equipment tooltip is hidden so that the two tooltips do not stand open together.
void PlayerWarriorInfoLayer::showSkillInfo() {
    InfoTips::showSkillInfo(nodeSkillInfo, skill);
    if (nodeEquiInfo) nodeEquiInfo->setVisible(false);
}

// An empty part returns before anything is touched, leaving the tooltip as it was. The map keeps
// ownership; the tooltip gets a plain pointer.
void PlayerWarriorInfoLayer::showEquiInfo(int part) {
    auto it = m_pieces.find(part);
    if (it == m_pieces.end()) return;
    InfoTips::showEquiInfo(nodeEquiInfo, it->second.get(), sprPIcon, bmfMaxGem);
}

void PlayerWarriorInfoLayer::onClose() {
    m_pieces.clear();
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    engine::Node* layer = response::runningLayer();
    engine::Node* charts = layer ? layer->getChildByTag(kTagChartsLayer) : nullptr;
    // The leaderboard is looked up by tag in the running layer; if it is not there, the panel's
    // own parent gets the touches back. This has to come before removeFromParent, after which
    // getParent no longer gives that parent.
    if (engine::Node* back = charts ? charts : getParent()) TouchSwitch::setAcceptTouch(back, true, true);
    removeFromParent();
}

void PlayerWarriorInfoLayer::onLoadingTimeout(float elapsed) {
    // Only a positive time counts as a timeout. The panel then accepts touches again, so the
    // player can close it although no reply came.
    if (elapsed <= 0) return;
    TouchSwitch::setAcceptTouch(this, true, true);
    if (engine::Node* s = sceneLayer()) FloatingTip::flyTip(s, "请检查网络，稍后再试", kRed, 20.f);
}

void PlayerWarriorInfoLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, 2, false);
}

// Claims a touch anywhere on the screen, not just on the panel's pictures, because a tap beside
// them has to reach onTouchEnded to close a tooltip.
bool PlayerWarriorInfoLayer::onTouchBegan(engine::Touch*) {
    return NodeHelpers::isVisible(this, true) && isAcceptTouch();
}

void PlayerWarriorInfoLayer::onTouchEnded(engine::Touch* touch) {
    // The order of the tests decides what a tap means: the skill picture first, then closing an
    // open skill tooltip, which uses up the tap, and the slots last.
    if (!TapRule::isTouchUpEnable(touch)) return;
    if (sprWarriorSkill && sprWarriorSkill->isVisible() && NodeHelpers::isTouchInside(sprWarriorSkill, touch, false)) {
        showSkillInfo();
        return;
    }
    if (nodeSkillInfo && nodeSkillInfo->isVisible()) {
        nodeSkillInfo->setVisible(false);
        return;
    }
    for (int part = Warrior::kFirstPart; part <= Warrior::kLastPart; ++part) {
        engine::Node* slot = nodeWarriorInfo ? nodeWarriorInfo->getChildByTag(part) : nullptr;
        if (!slot) continue;
        if (!NodeHelpers::isTouchInside(nth(slot, kTouchArea), touch, false)) {
            // Each slot that is missed hides the equipment tooltip, so a tap outside all slots
            // closes it. For a tap on part 3, parts 1 and 2 hide the old tooltip, then part 3 is
            // selected, opens its own, and the return ends the loop.
            if (nodeEquiInfo && nodeEquiInfo->isVisible()) nodeEquiInfo->setVisible(false);
            continue;
        }
        // The old frame is hidden before the new one is shown; the other way round, a second tap
        // on the same slot would switch its frame off.
        if (engine::Node* previous = nodeWarriorInfo->getChildByTag(selectedSlot))
            if (engine::Node* frame = nth(previous, kSelection)) frame->setVisible(false);
        selectedSlot = part;
        if (engine::Node* frame = nth(slot, kSelection)) frame->setVisible(true);
        engine::Node* icon = nth(slot, kIcon);
        // The touch area selects the slot, while the tooltip also needs a hit on a visible icon.
        // An empty slot can therefore be selected without opening anything.
        if (icon && icon->isVisible() && NodeHelpers::isTouchInside(icon, touch, false)) showEquiInfo(part);
        return;
    }
}
