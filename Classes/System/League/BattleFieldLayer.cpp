/*
 * Shows a league war site's battles and armies as two tabs of scrolling rows, built from the lists
 * in the shared LeagueInfo. Opening the panel or switching tabs rebuilds the rows from what the
 * model holds at that time. Dragging a list past its end marks a page turn, and the release sends
 * the request for that page; a tap on a battle's play button starts its replay instead. Closing
 * empties the model's lists and totals and gives touches back to the parent.
 */
#include "System/League/BattleFieldLayer.h"

#include <algorithm>
#include <string>

#include "Common/CommonDefine.h"
#include "Common/Tips.h"
#include "Config/LeagueTables.h"
#include "Network/AppServerLeagueWar.h"
#include "Network/AppServerMail.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/TapRule.h"
#include "System/Battle/Battle.h"
#include "System/League/LeagueModels.h"
#include "System/League/LeagueWarLayer.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"
#include "engine/Touch.h"

namespace {

constexpr const char* kLoaderName = "BattleFieldLayer";
constexpr const char* kLayoutFile = "Union-war02.ccbi";
constexpr const char* kBattleRowFile = "option-unionwar02a.ccbi";
constexpr const char* kArmyRowFile = "option-unionwar02b.ccbi";
constexpr const char* kSheet = "union.plist";

LeagueInfo* info() { return LeagueInfo::getInstance(); }

void show(engine::Node* node, bool on) {
    if (node) node->setVisible(on);
}
bool shown(const engine::Node* node) { return node && node->isVisible(); }
engine::Node* tagged(engine::Node* node, int tag) { return node ? node->getChildByTag(tag) : nullptr; }

float retinaHalf(float points) { return PlatformServices::resourceRetina() ? points / 2 : points; }

// A fresh container for a list of `rows` rows of `rowHeight`, its top at the view's top; the
// content height comes back.
engine::Node* freshContainer(engine::ScrollView* view, size_t rows, float rowHeight, float& contentHeight) {
    // Rows are placed downward from the content's top, so a long list needs a negative offset: a
    // view 400 high with 10 rows of 60 gives a content of 600 at y = -200. With 3 rows the content
    // is stretched to 400 and y is 0, which keeps the rows at the top.
    const engine::Size size = view->getViewSize();
    contentHeight = std::max(size.height, static_cast<float>(rows) * rowHeight);
    engine::Node* container = engine::Node::create();
    container->setContentSize({size.width, contentHeight});
    container->setAnchorPoint({0, 0});
    view->setContainer(container);
    container->setPosition({0, size.height - contentHeight});
    view->updateInset();
    return container;
}

}  // namespace

BattleFieldLayer* BattleFieldLayer::create() { return engine::createAutoreleased<BattleFieldLayer>(); }

BattleFieldLayer* BattleFieldLayer::layer() { return readPanel<BattleFieldLayer>(kLoaderName, kLayoutFile); }

engine::Scene* BattleFieldLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    BattleFieldLayer* panel = layer();
    if (scene && panel) {
        // As a scene the parent is no LeagueWarLayer, so onSummu does nothing in this form.
        panel->isScene = true;
        scene->addChild(panel);
    }
    return scene;
}

std::vector<BuildingPanel::Member> BattleFieldLayer::members() {
    return {{"nodeBattle", &nodeBattle}, {"nodeArmy", &nodeArmy}, {"svBattle", &svBattle},
            {"svArmy", &svArmy},         {"btnBattle", &btnBattle}, {"btnArmy", &btnArmy},
            {"btnSummu", &btnSummu},     {"ttfArmyCount", &ttfArmyCount}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> BattleFieldLayer::selectors() {
    return {{"onClose", [this] { onClose(); }},
            {"onBattle", [this] { onBattle(); }},
            {"onArmy", [this] { onArmy(); }},
            {"onSummu", [this] { onSummu(); }}};
}

void BattleFieldLayer::setUp() {
    setTouchEnabled(true);
    onBattle();
}

// The shown tab's own button is disabled, so it can't be pressed again while its list is up.
// onArmy is the mirror of this.
void BattleFieldLayer::onBattle() {
    setEnabled(btnArmy, true);
    setEnabled(btnBattle, false);
    loadSrollView();
    show(nodeBattle, true);
    show(nodeArmy, false);
}

void BattleFieldLayer::onArmy() {
    setEnabled(btnArmy, false);
    setEnabled(btnBattle, true);
    show(nodeBattle, false);
    show(nodeArmy, true);
    loadSvArmy();
}

// The three texts go to children 2, 3 and 4 in the order given. Without the level table only the
// badge is left as it is.
void BattleFieldLayer::fillSide(engine::Node* side, int badgeLevel, const std::string& a, const std::string& b,
                                const std::string& c) {
    if (!side) return;
    if (ConfigLeagueLevel* levels = ConfigLeagueLevel::getInstance())
        setFrame(side->getChildByTag(1), levels->getLeagueIcon(badgeLevel), kSheet);
    setText(side->getChildByTag(2), a);
    setText(side->getChildByTag(3), b);
    setText(side->getChildByTag(4), c);
}

void BattleFieldLayer::loadSrollView() {
    auto* view = dynamic_cast<engine::ScrollView*>(svBattle);
    if (!view) return;
    const auto& battles = info()->battles;
    if (battles.empty()) {
        // Hiding the old container is enough to clear the list, because the next load with entries
        // puts a new, visible one in its place.
        if (view->getContainer()) view->getContainer()->setVisible(false);
        return;
    }
    const float rowHeight = retinaHalf(kBattleRow);
    float height = 0;
    engine::Node* container = freshContainer(view, battles.size(), rowHeight, height);
    float y = height - rowHeight;
    for (const auto& entry : battles) {
        const S_LeagueBattleField& b = entry.second;
        engine::Node* row = engine::LayoutReader::read(kBattleRowFile);
        if (!row) break;
        // The tag carries the battle's id to onTouchEnded, which hands it to playTheBattle.
        row->setTag(b.battleId);
        row->setPosition({0, y});
        show(row->getChildByTag(0), b.result == 1);
        show(row->getChildByTag(1), b.result != 1);
        setText(row->getChildByTag(2), ctimeString(b.seconds, true));
        // The second text is passed first, so it fills child 2 and the first text fills child 3;
        // both sides use this order.
        fillSide(row->getChildByTag(3), b.leftBadgeLevel, b.leftText2, b.leftText1, b.leftText3);
        fillSide(row->getChildByTag(4), b.rightBadgeLevel, b.rightText2, b.rightText1, b.rightText3);
        container->addChild(row);
        y -= rowHeight;
    }
}

void BattleFieldLayer::loadSvArmy() {
    auto* view = dynamic_cast<engine::ScrollView*>(svArmy);
    if (!view) return;
    const auto& armies = info()->armies;
    if (armies.empty()) {
        if (view->getContainer()) view->getContainer()->setVisible(false);
        return;
    }
    const float rowHeight = retinaHalf(kArmyRow);
    float height = 0;
    engine::Node* container = freshContainer(view, armies.size(), rowHeight, height);
    float y = height - rowHeight;
    int index = 0;
    for (const auto& entry : armies) {
        const S_LeagueArmy& a = entry.second;
        engine::Node* row = engine::LayoutReader::read(kArmyRowFile);
        if (!row) break;
        row->setPosition({0, y});
        // Rows alternate between two child nodes: index 0 shows child 2, index 1 shows child 1,
        // and so on.
        const bool even = index % 2 == 0;
        show(row->getChildByTag(1), !even);
        show(row->getChildByTag(2), even);
        setText(row->getChildByTag(4), a.name);
        setText(row->getChildByTag(5), panelText("%i", a.figure));
        setText(row->getChildByTag(6), ctimeString(a.seconds, true));
        container->addChild(row);
        y -= rowHeight;
        ++index;
    }
}

void BattleFieldLayer::updateHuanArmy() {
    LeagueInfo* li = info();
    // The button works only while the selected mine is also the current one.
    setEnabled(btnSummu, li->currentMine == li->selectedMine);
    setText(ttfArmyCount, panelText("%i", li->armyCount));
}

void BattleFieldLayer::onSummu() {
    auto* war = dynamic_cast<LeagueWarLayer*>(getParent());
    if (!war) return;
    // The war layer's touches are switched off before its tip opens.
    switchTouches(war, false);
    war->showSummuTip();
}

void BattleFieldLayer::playTheBattle(int battleId) {
    // The search compares the stored battleId, not the map's key. An id that isn't in the list
    // leaves the battle state untouched.
    for (const auto& entry : info()->battles) {
        const S_LeagueBattleField& b = entry.second;
        if (b.battleId != battleId) continue;
        Battle* battle = Battle::getInstance();
        // The reset comes first so that it can't wipe the type and replay flag set after it; all
        // of this is in place before the report is requested.
        battle->reset();
        battle->battleType = kBattleTypeLeagueWar;
        battle->replay = true;
        copyPVPBattleScene(LeagueWarLayer::kPVPRowLeagueWar);
        MailRequests::get()->sendWarEmail(b.battleId, b.reportKey);
        return;
    }
}

void BattleFieldLayer::onClose() {
    setTouchEnabled(false);
    // The parent is fetched before the removal, after which it could no longer be reached from
    // here.
    engine::Node* parent = getParent();
    LeagueInfo* li = info();
    li->battleTotal = 0;
    li->armyTotal = 0;
    li->armyCount = 0;
    // LeagueInfo outlives this panel, and setUp fills the battle tab from it at once, so entries
    // left here would appear the next time the panel opens.
    li->battles.clear();
    li->armies.clear();
    if (parent) switchTouches(parent, true);
    removeFromParentAndCleanup(true);
}

// ---------------------------------------------------------------- touches and paging

void BattleFieldLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

bool BattleFieldLayer::onTouchBegan(engine::Touch*) { return true; }

// Pages count from 0. The container's y is 0 at the list's end and h - content at its top, so
// going beyond either by kDragMargin asks for the next or previous page. For 25 entries and a page
// size of 10, pages 0 and 1 have a next page (10 and 20 are below 25), while page 2 has none (30).
void BattleFieldLayer::pageChances(engine::Node* node, int page, int total, bool& next, bool& previous) {
    next = previous = false;
    auto* view = dynamic_cast<engine::ScrollView*>(node);
    engine::Node* container = view ? view->getContainer() : nullptr;
    if (!container || container->getChildren().empty()) return;
    const float y = container->getPositionY();
    const float h = view->getViewSize().height;
    const float content = container->getContentSize().height;
    next = y > kDragMargin && page * kPageSize + kPageSize < total;
    previous = y < h - (content + kDragMargin) && page > 0;
}

void BattleFieldLayer::onTouchMoved(engine::Touch*) {
    LeagueInfo* li = info();
    bool next = false, previous = false;
    if (shown(nodeBattle)) {
        auto* view = dynamic_cast<engine::ScrollView*>(svBattle);
        if (!view || !view->isDragging()) return;
        pageChances(svBattle, battlePage, li->battleTotal, next, previous);
        // Set anew on each move of a drag, so pulling the list back within the margin before
        // letting go withdraws the page turn.
        battlePageWanted = next || previous;
    } else if (shown(nodeArmy)) {
        auto* view = dynamic_cast<engine::ScrollView*>(svArmy);
        if (!view || !view->isDragging()) return;
        pageChances(svArmy, armyPage, li->armyTotal, next, previous);
        armyPageWanted = next || previous;
    }
}

void BattleFieldLayer::onTouchEnded(engine::Touch* touch) {
    LeagueInfo* li = info();
    bool next = false, previous = false;
    if (battlePageWanted) {
        // The position is judged again at release. If neither direction holds any more, the page
        // stays and the same one is requested again.
        pageChances(svBattle, battlePage, li->battleTotal, next, previous);
        if (next) ++battlePage;
        else if (previous) --battlePage;
        battlePageWanted = false;
        // The request counts pages from 1, so battlePage 2 is sent as 3. Returning here keeps the
        // release that ends a drag from also starting a replay.
        LeagueWarRequests::get()->sendLeagueWarCheck(li->selectedMine, battlePage + 1, kPageSize);
        return;
    }
    if (armyPageWanted) {
        pageChances(svArmy, armyPage, li->armyTotal, next, previous);
        if (next) ++armyPage;
        else if (previous) --armyPage;
        armyPageWanted = false;
        LeagueWarRequests::get()->sendLeagueWarArmy(li->selectedMine, armyPage + 1, kPageSize);
        return;
    }
    if (!shown(nodeBattle) || !TapRule::isTouchUpEnable(touch)) return;
    auto* view = dynamic_cast<engine::ScrollView*>(svBattle);
    // Rows outside the visible part still have positions, so the touch must first lie within the
    // list before their play buttons are tested.
    if (!view || !NodeHelpers::isTouchInside(svBattle, touch, true) || !view->getContainer()) return;
    for (engine::Node* row : view->getContainer()->getChildren()) {
        engine::Node* play = tagged(row, kPlayTag);
        if (play && NodeHelpers::isTouchInside(play, touch, true)) {
            playTheBattle(row->getTag());
            return;
        }
    }
}
