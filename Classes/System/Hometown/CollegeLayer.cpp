/*
 * Drives the college panel and its three tabs: the building's state, teaching skills to heroes,
 * and inventing skill books from collected cards. Taps and buttons send requests through
 * CollegeRequests or HometownRequests; the results are read from CollegeInfo by refresh methods
 * such as updateLearnData, getInventInfo and updateInventData. Automatic learning is a loop across
 * these two sides: autoUpgrade sends one attempt, and updateLearnData logs its result and
 * schedules the next until the target level is reached. An invention result is first played as a
 * light running round four slots, and only endRoulette books it into the counts. The selected
 * hero, book and slot are shared by nearly all of this, so a selection has to be made before its
 * request is sent.
 */
#include "System/Hometown/CollegeLayer.h"

#include <algorithm>

#include "Common/CommonDefine.h"
#include "Common/TipsSmall.h"
#include "Config/CityTables.h"
#include "Config/HeroTables.h"
#include "Config/SkillTables.h"
#include "Network/AppServerCollege.h"
#include "Network/AppServerHometown.h"
#include "Platform/FloatingTip.h"
#include "Platform/LabelEffects.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/TapRule.h"
#include "Platform/TouchSwitch.h"
#include "System/Battle/JActor.h"
#include "System/Hometown/HometownModels.h"
#include "System/Player/Player.h"
#include "System/Player/Warrior.h"
#include "engine/Action.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"

namespace {
constexpr engine::Color3B kRed{255, 0, 0};
constexpr engine::Color3B kGreen{0, 255, 0};

CollegeInfo* college() { return CollegeInfo::getInstance(); }

// Parts of the layouts are reached by their position among the children. A null node or an index
// past the end gives null, so calls can be nested without checks in between; reordering children
// in a layout breaks the callers.
engine::Node* nthChild(engine::Node* node, size_t index) {
    if (!node) return nullptr;
    const auto& children = node->getChildren();
    return index < children.size() ? children[index] : nullptr;
}

void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

engine::Node* containerOf(engine::Node* view) {
    auto* v = dynamic_cast<engine::ScrollView*>(view);
    return v ? v->getContainer() : nullptr;
}

const BooksItem* bookRow(int id) {
    ConfigSkillBooks* books = ConfigSkillBooks::getInstance();
    return books ? books->getItem(id) : nullptr;
}

const SkillsItem* skillRow(int skillId, int level) {
    ConfigSkills* skills = ConfigSkills::getInstance();
    return skills ? skills->getItemWithID(skillId, level) : nullptr;
}

// Distance between neighbouring rows of the hero and book lists, halved for the smaller resource
// set.
float pitch() { return configrules::resourceRetina() ? 50.f : 100.f; }

}  // namespace

CollegeLayer* CollegeLayer::create() { return engine::createAutoreleased<CollegeLayer>(); }

CollegeLayer* CollegeLayer::layer() { return readPanel<CollegeLayer>("CollegeLayer", "Build-college.ccbi"); }

engine::Scene* CollegeLayer::scene() {
    // Actions running elsewhere are paused before the new scene is built.
    if (engine::ActionManager* actions = engine::Director::getInstance()->getActionManager()) actions->pauseAllRunningActions();
    engine::Scene* s = engine::Scene::create();
    if (CollegeLayer* l = layer()) {
        // setUp clears this flag, so it has to be set afterwards. If the panel can't be read, the
        // scene is returned empty.
        l->isScene = true;
        l->setKeypadEnabled(true);
        s->addChild(l);
    }
    return s;
}

// onClose already removes the handler; this covers a panel that goes away without it.
CollegeLayer::~CollegeLayer() { engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this); }

std::vector<BuildingPanel::Member> CollegeLayer::members() {
    return {{"sprHead", &sprHead},
            {"sprProfession", &sprProfession},
            {"sprWarriorSkill", &sprWarriorSkill},
            {"sprSkillBooks", &sprSkillBooks},
            {"ttfDes", &ttfDes},
            {"ttfCurrLevel", &ttfCurrLevel},
            {"ttfNeedRes", &ttfNeedRes},
            {"ttfExistRes", &ttfExistRes},
            {"ttfUpTime", &ttfUpTime},
            {"ttfWarriorName", &ttfWarriorName},
            {"ttfSkillsCount", &ttfSkillsCount},
            {"ttfWSkillLevel", &ttfWSkillLevel},
            {"ttfSkillCost", &ttfSkillCost},
            {"ttfSkillsName", &ttfSkillsName},
            {"ttfSkillDes", &ttfSkillDes},
            {"ttfSuccessRate", &ttfSuccessRate},
            {"ttfInventCost", &ttfInventCost},
            {"ttfCDTime", &ttfCDTime},
            {"ttfDebrisCount", &ttfDebrisCount},
            {"ttfPart1Count", &ttfPart1Count},
            {"ttfPart2Count", &ttfPart2Count},
            {"ttfPart3Count", &ttfPart3Count},
            {"ttfBookPro", &ttfBookPro},
            {"svWarriorList", &svWarriorList},
            {"svSkillsList", &svSkillsList},
            {"btnState", &btnState},
            {"btnLearnSkills", &btnLearnSkills},
            {"btnInventSkills", &btnInventSkills},
            {"btnUp", &btnUp},
            {"btnInvent", &m_btnInventNode},
            {"nodeState", &nodeState},
            {"nodeLearnSkills", &nodeLearnSkills},
            {"nodeInventSkills", &nodeInventSkills},
            {"sprHero", &sprHero},
            {"nodeRes", &nodeRes},
            {"nodeSkillInfo", &nodeSkillInfo},
            {"nodeSkillRate", &nodeSkillRate},
            {"sprSkillRate", &sprSkillRate},
            {"ttfSkillRate", &ttfSkillRate},
            {"layerAutoUpgrade", &layerAutoUpgrade},
            {"nodeChooseLevel", &nodeChooseLevel},
            {"svLevelList", &svLevelList},
            {"nodeUpgradeDisplay", &nodeUpgradeDisplay},
            {"svDisplay", &svDisplay},
            {"ttfBookNum", &ttfBookNum}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> CollegeLayer::selectors() {
    return {{"onClose", [this] { onClose(); }},
            {"onUpgrade", [this] { onUpgrade(); }},
            {"onState", [this] { onState(); }},
            {"onLearnSkills", [this] { onLearnSkills(); }},
            {"onInventSkills", [this] { onInventSkills(); }},
            {"onBeginInvent", [this] { onBeginInvent(); }},
            {"onBeginLearn", [this] { onBeginLearn(); }},
            {"onLearnAuto", [this] { onLearnAuto(); }},
            {"onDebris", [this] { onDebris(); }},
            {"onDelete", [this] { onDelete(); }},
            {"onStartUpgrade", [this] { onStartUpgrade(); }},
            {"onStopUpgrade", [this] { onStopUpgrade(); }}};
}

engine::ControlHandler CollegeLayer::resolveSelector(const std::string& name) {
    // The level rows' buttons tell the panel which one was pressed.
    if (engine::ControlHandler handler = selectorFrom(this, name, {SELECTORS(CollegeLayer, onSelect)})) return handler;
    return BuildingPanel::resolveSelector(name);
}

void CollegeLayer::setUp() {
    isScene = false;
    // The layout binds a plain node, so the typed button is taken from it here; it is null if the
    // node is of another type.
    btnInvent = dynamic_cast<engine::Button*>(m_btnInventNode);
    switchTouches(sceneLayer(), false);
    placeAbove();
    CollegeInfo* m = college();
    loadStateData(m->level, m->upgradeCost, m->upgradeTime);
    switchPanel(1);
    if (auto* name = dynamic_cast<LabelEffects*>(ttfWarriorName)) name->setShadow(true);
    Player* p = Player::getInstance();
    p->checkForTutorial(this, {520});
    setTouchEnabled(true);
    if (p->jumpFlag) {
        // Cleared before the jump, so the next opening starts on the building tab again.
        p->jumpFlag = 0;
        onLearnSkills();
    }
}

void CollegeLayer::registerWithTouchDispatcher() {
    // The last argument keeps the panel from swallowing touches, so lists and buttons can still
    // receive the ones it watches.
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, 2, false);
}

// ---- building tab

void CollegeLayer::loadStateData(int level, int cost, int time) {
    fillStatePage({ttfCurrLevel, ttfNeedRes, ttfExistRes, ttfUpTime}, level, cost, time);
    shownCost = cost;
}

void CollegeLayer::updateStateData(float) {
    CollegeInfo* m = college();
    loadStateData(m->level, m->upgradeCost, m->upgradeTime);
    Building::updateScaleAction(ttfCurrLevel);
}

// The resource strip has the icon as child 0 and the amount as child 1. Only the number is written
// here; showSilver also restores the icon, which onDebris changes to gold.
void CollegeLayer::updateSilverCoin() { setNumber(nthChild(nodeRes, 1), Player::getInstance()->silver); }

void CollegeLayer::showSilver() {
    setFrame(nthChild(nodeRes, 0), "icon-silver.png", "current-icon.plist");
    setNumber(nthChild(nodeRes, 1), Player::getInstance()->silver);
}

engine::Node* CollegeLayer::page(int tab) {
    switch (tab) {
        case 1: return nodeState;
        case 2: return nodeLearnSkills;
        case 3: return nodeInventSkills;
        default: return nullptr;
    }
}

// Leaves the old tab before entering the new one, so choosing the current tab again ends with its
// page visible. The button of the open tab is disabled. A number outside 1 to 3 closes the old
// page and opens none.
void CollegeLayer::switchPanel(int tab) {
    // The empty first entry lets the tab number serve as the index.
    engine::Node* buttons[] = {nullptr, btnState, btnLearnSkills, btnInventSkills};
    if (currentTab >= 1 && currentTab <= 3) {
        setEnabled(buttons[currentTab], true);
        show(page(currentTab), false);
    }
    currentTab = tab;
    if (tab < 1 || tab > 3) return;
    setEnabled(buttons[tab], false);
    show(page(tab), true);
}

void CollegeLayer::onState() {
    show(nodeRes, false);
    switchPanel(1);
}

void CollegeLayer::onClose() {
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    closePanel();
}

void CollegeLayer::onUpgrade() {
    CollegeInfo* m = college();
    HometownRequests::get()->sendBuildOrUp(m->ownerId, m->buildId, kBuildingTypeCollege);
}

// ---- learning

void CollegeLayer::onLearnSkills() {
    show(nodeRes, true);
    showSilver();
    loadWarriorListData();
}

// Moves the selection mark between two rows of a list. Rows are found by their tag, which is their
// index, and -1 means there is no such row. markIndex is the mark's place among the row's
// children: 1 for heroes, 2 for books.
void CollegeLayer::markRow(engine::Node* list, int oldRow, int newRow, int markIndex) {
    engine::Node* container = containerOf(list);
    if (!container) return;
    if (oldRow >= 0)
        if (engine::Node* old = container->getChildByTag(oldRow)) show(nthChild(old, static_cast<size_t>(markIndex)), false);
    if (newRow >= 0)
        if (engine::Node* row = container->getChildByTag(newRow)) show(nthChild(row, static_cast<size_t>(markIndex)), true);
}

void CollegeLayer::loadWarriorListData() {
    Player* p = Player::getInstance();
    heroCount = p->heroCount;
    auto* view = dynamic_cast<engine::ScrollView*>(svWarriorList);
    engine::Node* container = engine::Node::create();
    const float step = pitch();
    // The content is at least as wide as the view. With a step of 100 and a view 640 wide, 3
    // heroes give 640 and 8 give 800.
    if (view) container->setContentSize({std::max(view->getViewSize().width, heroCount * step), view->getViewSize().height});
    ConfigHeros* heros = ConfigHeros::getInstance();
    for (int i = 0; i < heroCount; ++i) {
        engine::LoaderLibrary::shared()->registerLoader<CollegeLayer>("CollegeLayer");
        engine::Node* row = engine::LayoutReader::read("charater.ccbi", this);
        if (!row) break;
        if (Warrior* w = p->getCurrWarriorWithIndex(i))
            if (const HerosItem* h = heros ? heros->getItem(w->data.heroId) : nullptr)
                setFrame(nthChild(row, 2), h->head_small, h->plist);
        // In a hero row, child 0 is the area tested for taps, child 1 the selection mark and child
        // 2 the portrait.
        show(nthChild(row, 1), false);
        row->setPosition(step * i, 0);
        container->addChild(row, 1, i);
    }
    container->setAnchorPoint({0, 0});
    container->setPosition(0, 0);
    if (view) {
        view->setContainer(container);
        view->setContainerSize(container->getContentSize());
    }
    switchPanel(2);
    // The rows are new and unmarked, so the old selection is dropped before the first hero is
    // shown; otherwise markRow would treat it as a row to clear.
    selectedRow = -1;
    viewWarriorInfo(0);
}

// Shows the hero of a row and makes it the target of the learning requests. If there is no hero at
// that index, the mark still moves, but the texts and selectedHeroId keep their former values.
void CollegeLayer::viewWarriorInfo(int row) {
    markRow(svWarriorList, selectedRow, row, 1);
    selectedRow = row;
    Warrior* w = Player::getInstance()->getCurrWarriorWithIndex(row);
    if (!w) return;
    const S_WarriorData& d = w->data;
    selectedHeroId = d.heroId;
    setText(ttfWarriorName, d.name);
    if (ttfWarriorName) ttfWarriorName->setColor(ConfigHeros::getInstance()->getHeroColor(d.heroId));
    loadLearnSkills(d.skillId, d.skillLevel);
    const HerosItem* h = ConfigHeros::getInstance()->getItem(d.heroId);
    // The kind of book follows the hero's career in the table; the profession in the hero's own
    // data serves only when the table has no row.
    const int bookKind = h ? h->career : d.profession;
    if (const BooksItem* book = bookRow(bookKind)) {
        setText(ttfBookPro, book->type);
        setFrame(sprProfession, book->pro, book->plistPro);
        setFrame(sprSkillBooks, book->pic, book->plistBook);
        show(sprSkillBooks, true);
    }
    // Null when the table lacks this skill and level; showSkillInfo then opens nothing.
    shownSkill = skillRow(d.skillId, d.skillLevel);
    if (shownSkill) {
        setFrame(sprWarriorSkill, shownSkill->icon, shownSkill->plist);
        show(sprWarriorSkill, true);
    }
    JActor::addHeroStand(this, dynamic_cast<engine::Sprite*>(sprHero), d.heroId, 0, -1);
    // The count asked for is that of the hero's skill-book kind.
    CollegeRequests::get()->sendLearnSkillsCount(bookKind);
}

void CollegeLayer::getSkillBooksCount() { setText(ttfSkillsCount, panelText("%d", college()->skillBookCount)); }

void CollegeLayer::loadLearnSkills(int skillId, int level) {
    if (const SkillsItem* s = skillRow(skillId, level)) setFrame(sprWarriorSkill, s->icon, s->plist);
    setNumber(ttfWSkillLevel, level);
    ConfigSkillUpgrade* upgrades = ConfigSkillUpgrade::getInstance();
    // Cost, chance and books are those of the step to the next level: a skill at level 3 reads row
    // 4. If there is no such row, the skill is at its end, and zero cost with a full bar is shown.
    const SkillUpgradeItem* next = upgrades ? upgrades->getItem(level + 1) : nullptr;
    if (!next) {
        setText(ttfSkillCost, "0");
        if (sprSkillRate) sprSkillRate->setScaleX(1.0f);
        setText(ttfSkillRate, "100%");
        setText(ttfBookNum, "0");
        return;
    }
    setNumber(ttfSkillCost, next->silverNeed);
    // A chance of 0 in the table stands for certain success and is shown as 100%. A value of 35
    // gives a bar scaled to 0.35 and the text 35%.
    const int rate = next->successRate == 0 ? 100 : next->successRate;
    if (sprSkillRate) sprSkillRate->setScaleX(static_cast<float>(rate / 100.0));
    setText(ttfSkillRate, panelText("%d%%", rate));
    setNumber(ttfBookNum, next->skillBookNeed);
}

void CollegeLayer::onBeginLearn() { CollegeRequests::get()->sendLearnSkills(selectedHeroId, true); }

// Opens the chooser for automatic learning with one row for each level above the current one. The
// number of rows in the upgrade table is taken as the highest level.
void CollegeLayer::onLearnAuto() {
    Warrior* w = Player::getInstance()->getCurrWarriorWithIndex(selectedRow);
    if (!w) return;
    ConfigSkillUpgrade* upgrades = ConfigSkillUpgrade::getInstance();
    const int last = upgrades ? upgrades->getCount() : 0;
    const int level = w->data.skillLevel;
    if (level >= last) {
        // Flies over the panel; the button sits in it.
        FloatingTip::flyTip(this, "技能已经是最高级", kRed, 12);
        return;
    }
    auto* view = dynamic_cast<engine::ScrollView*>(svLevelList);
    engine::Node* container = engine::Node::create();
    const float rowPitch = configrules::resourceRetina() ? kLevelRowPitch / 2 : kLevelRowPitch;
    engine::Node* first = nullptr;
    int rows = 0;
    // Raised only while rows are read with this panel as their owner. It is lowered after the
    // loop, so a row that fails to load doesn't leave it set.
    m_bindingRows = true;
    // Built from the highest level down while y grows upwards, so the next level ends on top. With
    // a last level of 10 and a skill at 7, the rows 10, 9 and 8 stand at 0, 1 and 2 pitches.
    for (int L = last; L > level; --L) {
        engine::LoaderLibrary::shared()->registerLoader<CollegeLayer>("CollegeLayer");
        engine::Node* row = engine::LayoutReader::read("option-skillupgrade.ccbi", this);
        if (!row) break;
        engine::Node* box = nthChild(row, 0);
        engine::Node* button = nthChild(box, 0);
        // The tag carries the level, and onSelect reads it back as the target.
        if (button) button->setTag(L);
        show(nthChild(box, 1), false);
        setNumber(nthChild(row, 2), L);
        row->setPosition(0, rowPitch * rows);
        container->addChild(row, 1, L);
        if (!first) first = button;
        ++rows;
    }
    m_bindingRows = false;
    if (view) {
        const engine::Size viewSize = view->getViewSize();
        container->setContentSize({viewSize.width, rowPitch * rows});
        view->setContainer(container);
        view->setContainerSize(container->getContentSize());
        // Aligns the top of the list with the top of the view. With a view 300 high and rows of
        // 400 in total, the container sits at -100.
        container->setPosition(0, viewSize.height - rowPitch * rows);
    }
    // The whole panel goes off first and the two dialog nodes come back on after it; in the
    // opposite order the dialog could be switched off again.
    switchTouches(this, false);
    show(nodeChooseLevel, true);
    show(layerAutoUpgrade, true);
    switchTouches(nodeChooseLevel, true);
    switchTouches(layerAutoUpgrade, true);
    // The panel itself must go on accepting touches, because onTouchEnded closes the chooser on a
    // tap outside it.
    setAcceptTouchFlag(true);
    // The highest level is chosen to begin with. This comes after the container is in the view,
    // since onSelect looks for the rows' marks there.
    if (first) onSelect(first);
}

void CollegeLayer::onSelect(engine::Node* button) {
    if (!button) return;
    // The marks of all rows are cleared first, so one level at a time appears chosen.
    if (engine::Node* container = containerOf(svLevelList))
        for (engine::Node* row : container->getChildren()) show(nthChild(nthChild(row, 0), 1), false);
    targetLevel = button->getTag();
    if (engine::Node* box = button->getParent()) show(nthChild(box, 1), true);
}

void CollegeLayer::onStartUpgrade() {
    // An attempt still waiting is dropped, so a single one is pending.
    unschedule(&CollegeLayer::autoUpgrade);
    scheduleOnce(&CollegeLayer::autoUpgrade, kAutoUpgradeDelay);
    setAcceptTouchFlag(false);
    show(nodeChooseLevel, false);
    if (auto* view = dynamic_cast<engine::ScrollView*>(svDisplay)) {
        // An empty container makes writeLog begin again with its first line at the top.
        view->setContainer(engine::Node::create());
        switchTouches(view, false);
    }
    show(nodeUpgradeDisplay, true);
}

// Sends a single attempt. The next one is scheduled by updateLearnData once the result is in, so
// attempts don't overlap.
void CollegeLayer::autoUpgrade(float) { CollegeRequests::get()->sendLearnSkills(selectedHeroId, true); }

void CollegeLayer::onStopUpgrade() {
    unschedule(&CollegeLayer::autoUpgrade);
    show(nodeUpgradeDisplay, false);
    show(layerAutoUpgrade, false);
    if (engine::Node* container = containerOf(svDisplay)) container->removeAllChildren();
    // With the target at 0, the result of an attempt already sent is shown as a single tip and
    // starts no further one.
    targetLevel = 0;
    attempts = 0;
    switchTouches(this, true);
    // Comes after the panel's touches are back on, so the emptied log stays off.
    if (svDisplay) TouchSwitch::setAcceptTouch(svDisplay, false, false);
}

// Adds a line below the earlier ones. Lines first fill the view from the top; when the next one
// would no longer fit, the older ones move up and the new one goes to the bottom.
void CollegeLayer::writeLog(const std::string& line, const engine::Color3B& color) {
    auto* view = dynamic_cast<engine::ScrollView*>(svDisplay);
    if (!view) return;
    const bool half = configrules::resourceRetina();
    const float linePitch = half ? kLogLinePitch / 2 : kLogLinePitch;
    engine::TextLabel* label = engine::TextLabel::create(line, "Helvetica-Bold", half ? 14.f : 28.f);
    label->setColor(color);
    label->setAnchorPoint({0, 0});
    const engine::Size viewSize = view->getViewSize();
    engine::Node* container = view->getContainer();
    if (!container || container->getChildren().empty()) {
        container = engine::Node::create();
        container->setContentSize(viewSize);
        // Positions count from the bottom, so the first line sits one pitch below the top edge.
        label->setPosition(0, viewSize.height - linePitch);
        container->addChild(label);
        view->setContainer(container);
        view->setContainerSize(viewSize);
        container->setPosition(0, 0);
        return;
    }
    const int n = static_cast<int>(container->getChildren().size());
    if ((n + 1) * linePitch > viewSize.height) {
        int j = 0;
        // With 3 lines present, the oldest moves to 3 pitches, the next to 2 and the last to 1,
        // which frees 0 for the new line.
        for (engine::Node* old : container->getChildren()) old->setPosition(0, linePitch * static_cast<float>(n - j++));
        label->setPosition(0, 0);
        container->addChild(label);
        container->setContentSize({viewSize.width, linePitch * n});
        view->setContainerSize(container->getContentSize());
    } else {
        // In a container 300 high with a pitch of 30, a third line (n = 2) goes to 210.
        label->setPosition(0, container->getContentSize().height - linePitch * (n + 1));
        container->addChild(label);
        TouchSwitch::setAcceptTouch(view, true, false);
    }
    container->setPosition(0, 0);
}

// Takes in the result of one learning attempt, single or automatic: updates the hero, redraws the
// skill, asks for the book count again, then either continues the automatic run or reports the
// result. Without a hero or a skill row it returns early, and no further attempt is scheduled.
void CollegeLayer::updateLearnData(int newLevel, int oldLevel) {
    Warrior* w = Player::getInstance()->getCurrWarriorWithIndex(selectedRow);
    if (!w) return;
    selectedHeroId = w->data.heroId;
    w->data.skillLevel = college()->newSkillLevel;
    shownSkill = skillRow(w->data.skillId, newLevel);
    if (!shownSkill) return;
    setText(ttfWarriorName, w->data.name);
    if (ttfWarriorName) ttfWarriorName->setColor(ConfigHeros::getInstance()->getHeroColor(w->data.heroId));
    loadLearnSkills(w->data.skillId, newLevel);
    updateSilverCoin();
    const HerosItem* h = ConfigHeros::getInstance()->getItem(w->data.heroId);
    CollegeRequests::get()->sendLearnSkillsCount(h ? h->career : w->data.profession);
    unschedule(&CollegeLayer::autoUpgrade);

    std::string result;
    engine::Color3B color = kGreen;
    // From 5 to 5 is a failure without loss, from 5 to 4 a failure that lowers the skill, and from
    // 5 to 6 a success. An old level of 0 takes the success branch.
    if (oldLevel >= newLevel && oldLevel > 0) {
        color = kRed;
        result = oldLevel == newLevel ? "升级失败！技能等级不变" : panelText("升级失败！技能等级降低至%d级", newLevel);
    } else {
        result = panelText("升级成功！技能等级提升至%d级", newLevel);
    }
    // With a target of 8 and a new level of 6, the result goes to the log and another attempt
    // follows. A single attempt has target 0 and goes straight to the tip below.
    if (targetLevel > newLevel) {
        ++attempts;
        writeLog(panelText("第%d次: ", attempts) + result, color);
        scheduleOnce(&CollegeLayer::autoUpgrade, kAutoUpgradeDelay);
        return;
    }
    targetLevel = 0;
    attempts = 0;
    FloatingTip::flyTip(this, result, color, 18);
}

void CollegeLayer::showSkillInfo() {
    if (shownSkill) fillSkillPopup(nodeSkillInfo, *shownSkill);
}

// ---- invention

const char* CollegeLayer::bookType(int bookId) {
    const BooksItem* b = bookRow(bookId);
    return b ? b->type.c_str() : "";
}

// The tags 101 to 103 are the slots of the three card kinds, 104 the slot of the silver refund.
engine::Node* CollegeLayer::slot(int tag) { return nodeInventSkills ? nodeInventSkills->getChildByTag(tag) : nullptr; }

void CollegeLayer::onInventSkills() {
    show(nodeRes, true);
    showSilver();
    loadSkillBooksDate();
    switchPanel(3);
}

void CollegeLayer::loadSkillBooksDate() {
    ConfigSkillBooks* books = ConfigSkillBooks::getInstance();
    bookRows = books ? static_cast<int>(books->getItemMap().size()) : 0;
    auto* view = dynamic_cast<engine::ScrollView*>(svSkillsList);
    engine::Node* container = engine::Node::create();
    const float step = pitch();
    if (view) container->setContentSize({std::max(view->getViewSize().width, bookRows * step), view->getViewSize().height});
    for (int i = 0; i < bookRows; ++i) {
        engine::LoaderLibrary::shared()->registerLoader<CollegeLayer>("CollegeLayer");
        engine::Node* row = engine::LayoutReader::read("item2.ccbi", this);
        if (!row) break;
        // Row i stands for book i + 1, so the book ids are expected to run from 1 without gaps. In
        // a book row, child 1 is the picture and child 2 the mark.
        if (const BooksItem* b = bookRow(i + 1)) setFrame(nthChild(row, 1), b->pro, b->plistPro);
        show(nthChild(row, 2), false);
        row->setPosition(step * i, 0);
        container->addChild(row, 1, i);
    }
    container->setPosition(0, 0);
    if (view) {
        view->setContainer(container);
        view->setContainerSize(container->getContentSize());
    }
    selectedBookRow = -1;
    viewSkillBooksInfo(0);
}

// Selects a book and asks for its figures. The slot chosen for the former book is cleared first,
// so onDelete can't apply that choice to the new book.
void CollegeLayer::viewSkillBooksInfo(int row) {
    markRow(svSkillsList, selectedBookRow, row, 2);
    selectedBookRow = row;
    if (engine::Node* old = slot(selectedSlot)) {
        show(nthChild(old, 2), false);
        show(nthChild(old, 3), false);
    }
    selectedSlot = -1;
    const BooksItem* b = bookRow(row + 1);
    if (!b) return;
    setText(ttfSkillsName, panelText("%s技能书", b->type.c_str()));
    const std::string* pictures[] = {&b->head, &b->body, &b->foot};
    // The slots 101, 102 and 103 get the book's head, body and foot; an empty picture name leaves
    // the slot's picture as it is.
    for (int k = 0; k < 3; ++k)
        if (!pictures[k]->empty()) setFrame(nthChild(slot(101 + k), 1), *pictures[k], b->plistPaper);
    selectedBookId = row + 1;
    CollegeRequests::get()->sendInventSkillsInfo(selectedBookId);
    CollegeRequests::get()->sendPreDebrisSize();
}

// Kinds outside 1 to 3 have no label and are ignored. Kind 2 with 3 cards of 5 needed writes 3 / 5
// to the second label.
void CollegeLayer::drawPart(int kind, int count) {
    engine::Node* labels[] = {ttfPart1Count, ttfPart2Count, ttfPart3Count};
    if (kind >= 1 && kind <= 3) setText(labels[kind - 1], panelText("%d / %d", count, college()->needed));
}

void CollegeLayer::drawDebrisCount() {
    setText(ttfDebrisCount, panelText("%d / %d", college()->held, college()->capacity));
}

void CollegeLayer::drawCost() {
    ConfigMainCity* city = ConfigMainCity::getInstance();
    // The price depends on the player's level, not on the chosen book; without a table row it is
    // 0.
    const MainCityItem* row = city ? city->getItem(Player::getInstance()->level) : nullptr;
    const int cost = row ? row->inventionSilverNeed : 0;
    setNumber(ttfInventCost, cost);
    // Slot 104 shows half the price, rounded down: 125 gives 62. endRoulette reads this label back
    // for its refund message.
    setNumber(nthChild(slot(104), 3), cost / 2);
}

void CollegeLayer::getInventInfo() {
    CollegeInfo* m = college();
    // The panel keeps its own copies of the three counts beside those of the model; endRoulette
    // raises both together.
    countA = m->countA;
    countB = m->countB;
    countC = m->countC;
    drawPart(1, countA);
    drawPart(2, countB);
    drawPart(3, countC);
    setText(ttfSuccessRate, panelText("%d%%", m->inventRate));
    drawCost();
}

void CollegeLayer::setDebrisSize(bool bought) {
    CollegeInfo* m = college();
    // True only while no cooldown has been shown and a book is selected, so this starts the
    // cooldown once; later changes come from endRoulette.
    if (cdShownFor == 0 && cdShownFor != selectedBookId) {
        cdShownFor = selectedBookId;
        getInventCD(m->inventCoolEnd);
    }
    drawDebrisCount();
    if (!bought) return;
    // The capacity already includes the new place here, so 250 is subtracted where onDebris
    // subtracts 245. Buying at capacity 50 costs 5 there, and afterwards 5 * 51 - 250 gives 5 as
    // well. The long long factor keeps the product from overflowing.
    if (engine::Node* layer = sceneLayer())
        FloatingTip::flyTip(layer, panelText("金币 -%lld, 容量 +1", 5LL * m->capacity - 250), kGreen, 18);
    // There is room for another card again, so inventing is allowed.
    setEnabled(btnInvent, true);
}

void CollegeLayer::onDebris() {
    // The strip changes to gold because the extra place is paid for in gold.
    setFrame(nthChild(nodeRes, 0), "icon-gold.png", "current-icon.plist");
    setNumber(nthChild(nodeRes, 1), Player::getInstance()->gold);
    // The sum is done in floating point and narrowed afterwards, since an int product could
    // overflow for a very large capacity.
    const int price = saturatingInt(5.0 * college()->capacity - 245);  // the capacity is the server's figure
    presentTipsSmall(this, 11, [price](TipsSmall* tip) { tip->setTipType(kTipSmallBuyDebrisSize, price); });
}

void CollegeLayer::onDelete() {
    // Slot 102 sends card 2; with slot 104 or no slot selected, 0 is sent.
    int card = 0;
    if (selectedSlot >= 101 && selectedSlot <= 103) card = selectedSlot - 100;
    CollegeRequests::get()->sendDeleteDebris(selectedBookId, card);
}

// Books the removal of one card: the total falls by one here, while the count of its kind is given
// by the caller. The invent button comes back only when there is room.
void CollegeLayer::deleteDebris(int kind, int count) {
    CollegeInfo* m = college();
    m->held -= 1;
    drawDebrisCount();
    drawPart(kind, count);
    if (m->held < m->capacity) setEnabled(btnInvent, true);
}

void CollegeLayer::onBeginInvent() {
    stopAllActions();
    // Stays off while the request and the light run are under way; endRoulette switches it on
    // again.
    setEnabled(btnInvent, false);
    CollegeRequests::get()->sendInventSkills(selectedBookId);
}

// The kinds 1 to 3 end on their card's slot, and anything else on the refund slot 104.
int CollegeLayer::resultSlot(int resultKind) { return resultKind >= 1 && resultKind <= 3 ? 100 + resultKind : 104; }

void CollegeLayer::updateInventData() {
    updateSilverCoin();
    resultNumber = resultSlot(college()->resultKind) - 100;
    // The result 1 to 4 becomes a mark of 23 to 26, which the step number in runAnimationFun has
    // to reach. That makes 20 to 23 moves, so the light makes about five rounds whatever the
    // result.
    stopMark = resultNumber + 22;
    rouletteTicks = 0;
    schedule(&CollegeLayer::runAnimationFun, 0.001f);
}

// One tick of the running light. The wait between moves shrinks by one tick after each move:
// starting from 3, moves come after 3, 2 and 1 ticks and then on every tick. The spin ends on the
// move whose number equals stopMark.
void CollegeLayer::runAnimationFun(float) {
    ++rouletteTicks;
    // Stays 0 on ticks without a move, which can't match a mark of 23 to 26.
    int a = 0;
    if (delayMs <= 1) {
        const int n = lightIndex;
        // Numbers the moves from 4 upwards. For slot 101 the mark is 23, reached with n = 3 and
        // lap = 4, and that move lights index 0, which is slot 101.
        a = n + 4 * lap + 4;
        // Raised eight moves before the end: for mark 23 at number 15.
        if (stopMark == a + 8) stopFlag = true;
        // Six laps give numbers up to 27, so the highest mark, 26, is reached before the count
        // wraps.
        if (n == 3) lap = (lap + 1) % 6;
        if (engine::Node* old = slot(101 + n)) {
            old->setScale(1.0f);
            if (engine::Node* light = nthChild(old, 2)) {
                light->setOpacity(0);
                light->setVisible(false);
            }
        }
        lightIndex = (n + 1) % 4;
        if (engine::Node* lit = slot(101 + lightIndex)) {
            lit->setScale(1.05f);
            if (engine::Node* light = nthChild(lit, 2)) {
                light->setOpacity(255);
                light->setVisible(true);
            }
        }
    }
    if (stopFlag) {
        // From here on the remaining wait is cut short, so the step shrinks on each tick instead
        // of once per move.
        delayMs /= 1000;
        // The light has already moved on to the result's slot at this point, so it can stop there.
        if (a == stopMark) {
            endRoulette();
            return;
        }
    } else {
        delayMs -= 1;
    }
    if (delayMs < 1) {
        stepMs -= 1;
        if (stepMs < 1) {
            stepMs = 1;
            delayMs = 1;
        } else {
            delayMs = stepMs;
        }
    }
}

// Ends the spin: books the invention result into the counts, announces it, and puts the spin's
// state back for the next one. The result is booked this late so that the numbers don't give it
// away while the light is running.
void CollegeLayer::endRoulette() {
    unschedule(&CollegeLayer::runAnimationFun);
    CollegeInfo* m = college();
    if (engine::Node* result = slot(100 + resultNumber)) {
        // The winning slot pulses three times, one second each.
        result->runAction(engine::Repeat::create(
            engine::Sequence::create({engine::ScaleTo::create(0.5f, 1.05f), engine::ScaleTo::create(0.5f, 1.0f)}), 3));
    }
    engine::Node* layer = sceneLayer();
    const char* type = bookType(selectedBookId);
    if (m->inventSuccess) {
        const int kind = m->resultKind;
        if (kind >= 1 && kind <= 3) {
            int* counts[] = {&m->countA, &m->countB, &m->countC};
            int* mine[] = {&countA, &countB, &countC};
            *counts[kind - 1] += m->amount;
            *mine[kind - 1] += m->amount;
            drawPart(kind, *counts[kind - 1]);
            static const char* const kFormats[] = {"获得 %s技能残卷卡A x%d", "获得 %s技能残卷卡B x%d",
                                                   "获得 %s技能残卷卡C x%d"};
            if (layer) FloatingTip::flyTip(layer, panelText(kFormats[kind - 1], type, m->amount), kGreen, 18);
        }
        m->held += m->amount;
        // A book was put together from the cards, so each kind loses the needed number and the
        // total three times that: 5 needed takes 15 from the total. The new cards must have been
        // added before this.
        if (m->combined > 0) {
            if (layer) FloatingTip::flyTip(layer, panelText("%s 残卷足够，自动合成技能书，%s 技能书+1", type, type), kGreen, 18);
            m->countA -= m->needed;
            m->countB -= m->needed;
            m->countC -= m->needed;
            m->held -= 3 * m->needed;
            drawDebrisCount();
            // The panel's own copies are not lowered here; getInventInfo takes them over from the
            // model again.
            CollegeRequests::get()->sendInventSkillsInfo(selectedBookId);
        }
    } else if (layer) {
        auto* label = dynamic_cast<engine::TextLabel*>(nthChild(slot(104), 3));
        // Read before drawCost below writes the label anew, so the message names the refund that
        // was on display during the spin.
        const std::string refund = label ? label->getString() : "0";
        FloatingTip::flyTip(layer, "没有收集残卷, 返还银币" + refund, kGreen, 18);
    }
    setText(ttfSuccessRate, panelText("%d%%", m->inventRate));
    drawCost();
    drawDebrisCount();
    getInventCD(m->inventCoolEnd);
    // The next spin needs this start: without the full wait it would begin at top speed, and with
    // an old lap or stop flag it would miss its mark.
    lightIndex = 0;
    delayMs = kRouletteRest;
    stepMs = kRouletteRest;
    resultNumber = 0;
    lap = 0;
    stopMark = 0;
    stopFlag = false;
    setEnabled(btnInvent, true);
}

void CollegeLayer::getInventCD(int endTime) {
    if (!ttfCDTime) return;
    // The label's tag keeps the end time, in the same seconds as the clock, for inventCoolTime to
    // read.
    ttfCDTime->setTag(endTime);
    const long left = std::max<long>(0, endTime - engine::Clock::seconds());
    // An end time of 0 means no cooldown and shows zero. An end at 1000 with the clock at 940
    // shows 60 seconds.
    setText(ttfCDTime, ctimeString(endTime > 0 ? left : 0, true));
    if (endTime > 0 && left > 0) {
        // Removed before it is added, so a new cooldown doesn't run two timers.
        unschedule(&CollegeLayer::inventCoolTime);
        schedule(&CollegeLayer::inventCoolTime, 1.0f);
    } else {
        unschedule(&CollegeLayer::inventCoolTime);
    }
}

void CollegeLayer::inventCoolTime(float) {
    if (!ttfCDTime || ttfCDTime->getTag() < 1 || !ttfCDTime->isVisible()) {
        unschedule(&CollegeLayer::inventCoolTime);
        return;
    }
    // Worked out from the clock on each tick rather than counted down, so late or missed ticks
    // don't falsify the time.
    const long left = std::max<long>(0, ttfCDTime->getTag() - engine::Clock::seconds());
    setText(ttfCDTime, ctimeString(left, true));
}

// ---- touches

bool CollegeLayer::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

void CollegeLayer::onTouchEnded(engine::Touch* touch) {
    if (!TapRule::isTouchUpEnable(touch)) return;
    // While the level chooser is open, it takes every tap: one inside its box does nothing here,
    // one outside closes it and gives the panel its touches back.
    if (nodeChooseLevel && nodeChooseLevel->isVisible()) {
        if (!NodeHelpers::isTouchInside(nthChild(nodeChooseLevel, 0), touch, false)) {
            show(nodeChooseLevel, false);
            show(layerAutoUpgrade, false);
            switchTouches(this, true);
        }
        return;
    }
    // A tap on the skill picture opens the details, and a tap elsewhere closes them. Neither ends
    // the handling, so the same tap can also select a row or slot.
    if (sprWarriorSkill && NodeHelpers::isVisible(sprWarriorSkill, true) &&
        NodeHelpers::isTouchInside(sprWarriorSkill, touch, false)) {
        showSkillInfo();
    } else if (nodeSkillInfo && nodeSkillInfo->isVisible()) {
        nodeSkillInfo->setVisible(false);
    }
    // The view is tested before its rows, since a row scrolled out of sight could otherwise be hit
    // outside the list.
    if (currentTab == 2 && svWarriorList && NodeHelpers::isTouchInside(svWarriorList, touch, false)) {
        if (engine::Node* container = containerOf(svWarriorList))
            for (engine::Node* row : container->getChildren()) {
                const int tag = row->getTag();
                // Skipping the selected row avoids loading the same hero and sending its request
                // again.
                if (tag == selectedRow || tag >= heroCount) continue;
                if (NodeHelpers::isTouchInside(nthChild(row, 0), touch, false)) {
                    viewWarriorInfo(tag);
                    return;
                }
            }
    }
    if (currentTab != 3) return;
    if (svSkillsList && NodeHelpers::isTouchInside(svSkillsList, touch, false)) {
        if (engine::Node* container = containerOf(svSkillsList))
            for (engine::Node* row : container->getChildren()) {
                const int tag = row->getTag();
                if (tag == selectedBookRow || tag >= bookRows) continue;
                if (NodeHelpers::isTouchInside(nthChild(row, 0), touch, false)) {
                    viewSkillBooksInfo(tag);
                    return;
                }
            }
    }
    // Reached on the invention tab when no book row was chosen. The first slot hit becomes the
    // selected one, its light and its child 3 are shown, and onDelete uses it to name the card.
    for (int tag = 101; tag <= 104; ++tag) {
        if (tag == selectedSlot) continue;
        engine::Node* s = slot(tag);
        if (!s || !NodeHelpers::isTouchInside(nthChild(s, 0), touch, false)) continue;
        if (engine::Node* old = slot(selectedSlot)) {
            show(nthChild(old, 2), false);
            show(nthChild(old, 3), false);
        }
        show(nthChild(s, 2), true);
        show(nthChild(s, 3), true);
        selectedSlot = tag;
        return;
    }
}
