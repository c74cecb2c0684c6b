/*
 * Fills an attributes panel from a hero record and raises a floating tip when the same hero's
 * power differs from the last load. The node and button tables from members() and selectors() tie
 * the layout to this class; loadWarriorState then writes the labels, bars and skill icon and keeps
 * the hero, power and skill key. Those kept values drive what follows: the next load compares with
 * lastPower, and a tap on the skill icon looks the skill row up again by its key.
 */
#include "System/Warrior/WarriorState.h"

#include "Config/SkillTables.h"
#include "Platform/FloatingTip.h"
#include "Platform/NodeHelpers.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TapRule.h"
#include "Protocol/Warrior/WarriorData.h"
#include "System/Warrior/InfoTips.h"
#include "System/Warrior/WarriorAssistant.h"
#include "System/Warrior/WarriorInfo.h"
#include "System/Warrior/WarriorInfoLayer.h"
#include "engine/Director.h"

namespace {
constexpr engine::Color3B kRed{255, 0, 0};
constexpr engine::Color3B kGreen{0, 255, 0};

// Gives null for an id or level of zero or less and when the table is missing, so the cleared key
// 0, 0 means no row.
const SkillsItem* skillRow(int id, int level) {
    if (id <= 0 || level <= 0) return nullptr;
    ConfigSkills* t = ConfigSkills::getInstance();
    return t ? t->getItemWithID(id, level) : nullptr;
}
}  // namespace

WarriorState* WarriorState::create() { return engine::createAutoreleased<WarriorState>(); }

// Undoes registerWithTouchDispatcher, so the dispatcher does not keep an entry for a destroyed
// panel.
WarriorState::~WarriorState() { engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this); }

// The string is the name to bind and the address is the field it fills. A new node field needs an
// entry here or it stays null.
std::vector<BuildingPanel::Member> WarriorState::members() {
    return {{"ttfWarriorStrength", &ttfWarriorStrength},     {"ttfWarriorAttack", &ttfWarriorAttack},
            {"ttfWarriorSpell", &ttfWarriorSpell},           {"ttfWarriorDefense", &ttfWarriorDefense},
            {"ttfWarriorResistance", &ttfWarriorResistance}, {"ttfWarriorHit", &ttfWarriorHit},
            {"ttfWarriorCrit", &ttfWarriorCrit},             {"ttfWarriorDodge", &ttfWarriorDodge},
            {"ttfWarriorSpeed", &ttfWarriorSpeed},           {"sprWarriorAttack", &sprWarriorAttack},
            {"sprWarriorSpell", &sprWarriorSpell},           {"sprWarriorDefense", &sprWarriorDefense},
            {"sprWarriorResistance", &sprWarriorResistance}, {"sprWarriorHit", &sprWarriorHit},
            {"sprWarriorCrit", &sprWarriorCrit},             {"sprWarriorDodge", &sprWarriorDodge},
            {"sprWarriorSpeed", &sprWarriorSpeed},           {"sprWarriorSkill", &sprWarriorSkill},
            {"ttfSikllLevel", &ttfSikllLevel},               {"nodeSkillInfo", &nodeSkillInfo}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> WarriorState::selectors() {
    return {{"onPractice", [this] { onPractice(); }},
            {"onRebirth", [this] { onRebirth(); }},
            {"onAssistant", [this] { onAssistant(); }}};
}

void WarriorState::setUp() { setTouchEnabled(true); }

void WarriorState::loadWarriorState(const S_WarriorData& record) {
    // Another hero's power is no base for a comparison: zero fails both before > 0 tests below, so
    // switching heroes raises no tip.
    if (record.heroId != heroId) lastPower = 0;
    heroId = record.heroId;

    const float before = lastPower;
    const float now = record.power;
    std::string tip;
    engine::Color3B colour = kGreen;
    if (before > 0 && now < before) {
        const double d = static_cast<double>(before - now);
        // A change of 1 or less keeps two decimals, since %.0f could show it as 0: 100.5 to 100.25
        // gives -0.25, while 120 to 100 gives -20.
        tip = d > 1 ? panelText("战斗力 -%.0f", d) : panelText("战斗力 -%.2f", d);
        colour = kRed;
    } else if (before > 0 && now > before) {
        const double d = static_cast<double>(now - before);
        tip = d > 1 ? panelText("战斗力 +%.0f", d) : panelText("战斗力 +%.2f", d);
    }
    if (!tip.empty()) {
        // Without a scene layer the tip is dropped for good, because lastPower still moves on
        // below.
        if (engine::Node* layer = sceneLayer())
            FloatingTip::flyTip(layer, tip, colour, NodeHelpers::getCenter(layer), kTipSize, tipDelay);
    }
    // Three loads in quick succession use delays of 0, 0.5 and 1 s. The step is added even when a
    // load raised no tip.
    tipDelay += kTipStep;
    // Cancelling first restarts the countdown, so the delay falls back to 0 only once 0.5 s have
    // passed without another load.
    unschedule(&WarriorState::resetTipDelay);
    scheduleOnce(&WarriorState::resetTipDelay, kTipStep);

    lastPower = now;
    setText(ttfWarriorStrength, panelText("%.0f", static_cast<double>(now)));
    // Ties an attribute's label and bar to its value and cap; a mismatched entry would show one
    // attribute's number under another.
    const struct {
        engine::Node* label;
        engine::Node* bar;
        int32_t value;
        int32_t cap;
    } rows[] = {{ttfWarriorAttack, sprWarriorAttack, record.attack, record.capAttack},
                {ttfWarriorSpell, sprWarriorSpell, record.spell, record.capSpell},
                {ttfWarriorDefense, sprWarriorDefense, record.defense, record.capDefense},
                {ttfWarriorResistance, sprWarriorResistance, record.resistance, record.capResistance},
                {ttfWarriorHit, sprWarriorHit, record.hit, record.capHit},
                {ttfWarriorCrit, sprWarriorCrit, record.crit, record.capCrit},
                {ttfWarriorDodge, sprWarriorDodge, record.dodge, record.capDodge},
                {ttfWarriorSpeed, sprWarriorSpeed, record.speed, record.capSpeed}};
    for (const auto& r : rows) {
        setNumber(r.label, r.value);
        if (r.bar) r.bar->setScaleX(barScale(r.value, r.cap));
    }

    const SkillsItem* skill = skillRow(record.skillId, record.skillLevel);
    // The key is kept only when the row exists, so a later tap cannot ask for a skill the table
    // does not have.
    skillId = skill ? record.skillId : 0;
    skillLevel = skill ? record.skillLevel : 0;
    if (skill && sprWarriorSkill) {
        if (auto* s = dynamic_cast<SpriteFrameHelpers*>(sprWarriorSkill))
            s->setDisplayFrame(skill->icon.c_str(), skill->plist.c_str(), false);
        sprWarriorSkill->setVisible(true);
    }
    setNumber(ttfSikllLevel, record.skillLevel);
}

void WarriorState::resetTipDelay(float) { tipDelay = 0; }

void WarriorState::showSkillInfo() { InfoTips::showSkillInfo(nodeSkillInfo, skillRow(skillId, skillLevel)); }

void WarriorState::onAssistant() {
    if (!getParent()) return;
    // The assistant is looked up among this panel's siblings by tag; if it is absent or of another
    // type, the cast gives null and the button does nothing.
    if (auto* tip = dynamic_cast<WarriorAssistant*>(getParent()->getChildByTag(kTagWarriorAssistant))) tip->showTip();
}

void WarriorState::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, 2, false);
}

bool WarriorState::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

void WarriorState::onTouchEnded(engine::Touch* touch) {
    if (!TapRule::isTouchUpEnable(touch)) return;
    // The icon is tested first, so tapping it while the skill panel is open shows the panel again;
    // an accepted tap elsewhere closes it.
    if (sprWarriorSkill && sprWarriorSkill->isVisible() && NodeHelpers::isTouchInside(sprWarriorSkill, touch, false)) {
        showSkillInfo();
    } else if (nodeSkillInfo && nodeSkillInfo->isVisible()) {
        nodeSkillInfo->setVisible(false);
    }
}
