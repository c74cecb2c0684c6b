/*
 * Draws the board of mines and roads inside the war screen and handles the choice of a mine.
 * setMinesInfo redraws from LeagueInfo: drawMine fills one mine, showUpRoadPic shows the roads
 * open to the player, and setOrderEffect marks the ordered mine. A tapped mine becomes
 * selectedMine and fresh mine data is requested, while a touch elsewhere asks the enclosing
 * LeagueWarLayer to close its command panel. The drawing relies on the layout's child order and
 * tags, so both must stay in step with the layout file.
 */
#include "System/League/WarSvLayer.h"

#include <string>

#include "Config/HeroTables.h"
#include "Config/LeagueTables.h"
#include "Network/AppServerBattle.h"
#include "Platform/LabelEffects.h"
#include "Platform/NodeHelpers.h"
#include "Platform/TouchSwitch.h"
#include "System/League/LeagueModels.h"
#include "System/League/LeagueWarLayer.h"
#include "System/Player/Player.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

namespace {

constexpr const char* kLoaderName = "WarSvLayer";
constexpr const char* kLayoutFile = "Union-war01.ccbi";
constexpr const char* kSheet = "union.plist";
constexpr int kFlagTag = 1;
constexpr int kArrowTag = 2;
constexpr int kArrowAction = 1;

LeagueInfo* info() { return LeagueInfo::getInstance(); }
bool validMine(int mine) { return mine >= 1 && mine <= WarSvLayer::kMines; }

void show(engine::Node* node, bool on) {
    if (node) node->setVisible(on);
}

// Looks up a child by position and gives null for a missing parent or an index out of range, so a
// layout with fewer children loses a detail instead of causing a read past the end.
engine::Node* indexed(engine::Node* node, int index) {
    if (!node || index < 0) return nullptr;
    const auto& children = node->getChildren();
    return static_cast<size_t>(index) < children.size() ? children[static_cast<size_t>(index)] : nullptr;
}

void bordered(engine::Node* label) {
    if (auto* l = dynamic_cast<LabelEffects*>(label)) l->setBorder(true);
}

// The road tag of two mines: the smaller number followed by the larger (3 and 1 give 13).
int roadTag(int a, int b) {
    const int low = a < b ? a : b;
    const int high = a < b ? b : a;
    return std::stoi(std::to_string(low) + std::to_string(high));
}

}  // namespace

WarSvLayer* WarSvLayer::create() { return engine::createAutoreleased<WarSvLayer>(); }

WarSvLayer* WarSvLayer::layer() { return readPanel<WarSvLayer>(kLoaderName, kLayoutFile); }

engine::Scene* WarSvLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    WarSvLayer* board = layer();
    if (scene && board) scene->addChild(board);
    return scene;
}

std::vector<BuildingPanel::Member> WarSvLayer::members() { return {{"nodeName", &nodeName}, {"nodeRoad", &nodeRoad}}; }

std::vector<std::pair<const char*, BuildingPanel::Selector>> WarSvLayer::selectors() {
    static const char* const kNames[kMines] = {"onMine01", "onMine02", "onMine03", "onMine04", "onMine05",
                                               "onMine06", "onMine07", "onMine08", "onMine09"};
    std::vector<std::pair<const char*, Selector>> out;
    // The loop index is captured by value, so each handler keeps its own mine: index 0,
    // "onMine01", calls onMine(1).
    for (int i = 0; i < kMines; ++i) out.emplace_back(kNames[i], [this, i] { onMine(i + 1); });
    return out;
}

void WarSvLayer::setUp() {
    setTouchEnabled(true);
    setMinesInfo();
    setOrderEffect(info()->orderedMine);
}

engine::Node* WarSvLayer::mineNode(int mine) { return validMine(mine) ? getChildByTag(mine) : nullptr; }
// A mine's button is a sibling of its node, and its tag is the mine number plus kButtonOffset.
engine::Node* WarSvLayer::mineButton(int mine) { return validMine(mine) ? getChildByTag(mine + kButtonOffset) : nullptr; }

LeagueWarLayer* WarSvLayer::getMainLayer() {
    // The board can be nested inside a scroll view, so the search climbs through the parents and
    // stops at the nearest war screen. It gives null when the board is shown on its own.
    for (engine::Node* n = getParent(); n; n = n->getParent())
        if (auto* war = dynamic_cast<LeagueWarLayer*>(n)) return war;
    return nullptr;
}

void WarSvLayer::setMinesInfo() {
    LeagueInfo* li = info();
    if (auto* war = dynamic_cast<LeagueWarLayer*>(sceneLayer())) war->setCommandCDTime(li->moveCooldown);
    for (const auto& entry : li->mines) drawMine(entry.first);
    // Roads come after the mines and depend on currentMine, not on which mines were drawn.
    showUpRoadPic();
}

// Resets one mine and then shows the parts that fit its owner. The mine must be in the model's
// map, since at() throws otherwise; setMinesInfo meets this by passing the map's own keys.
void WarSvLayer::drawMine(int mine) {
    if (!validMine(mine)) return;  // never an index into the names or a button tag
    LeagueInfo* li = info();
    const S_LeagueMine& m = li->mines.at(mine);
    if (engine::Node* name = indexed(nodeName, mine - 1)) {
        setText(name, m.name);
        bordered(name);
    }
    engine::Node* node = mineNode(mine);
    if (!node) return;
    node->setVisible(true);
    const int count = static_cast<int>(node->getChildren().size());
    // The last four children are left out of the reset: with 20 children this is 15, so 0 to 15
    // are hidden and 16 to 19 keep their state.
    const int lastOwn = count - 5;
    for (int i = 0; i <= lastOwn; ++i) show(indexed(node, i), false);
    // An unowned mine shows its name and the untouched children, with no owner, badge or troops.
    if (m.ownerId <= 0) return;

    // The player's portrait, child 3, marks the mine where the player stands.
    if (li->currentMine == mine) {
        engine::Node* portrait = indexed(node, 3);
        if (ConfigHeros* heroes = ConfigHeros::getInstance())
            if (const HerosItem* h = heroes->getItem(Player::getInstance()->headHeroId))
                setFrame(portrait, h->head_small, h->plist);
        show(portrait, true);
    } else {
        for (int i : {3, 11, 12}) show(indexed(node, i), false);
    }
    const bool own = m.ownerId == li->warLeagueId;
    // Stops at 4 so that the portrait at 3 keeps the state just chosen. These parts belong to
    // mines of the player's alliance; child 0 is their opposite and marks other owners.
    for (int i = lastOwn; i >= 4; --i) show(indexed(node, i), own);
    show(indexed(node, 0), !own);

    engine::Node* ownerName = indexed(node, 2);
    setText(ownerName, m.ownerName);
    bordered(ownerName);
    show(ownerName, true);
    engine::Node* badge = indexed(node, 1);
    if (ConfigLeagueLevel* levels = ConfigLeagueLevel::getInstance())
        setFrame(badge, levels->getLeagueIcon(m.ownerBadgeLevel), kSheet);
    show(badge, true);

    // Troops, silver and the fill bar are filled in for the alliance's own mines only.
    if (!own) return;
    engine::Node* troops = indexed(node, 5);
    setNumber(troops, m.troops);
    show(troops, true);
    engine::Node* silver = indexed(node, 10);
    setNumber(silver, m.silver);
    show(silver, true);
    // A mine without capacity has no meaningful share: its bar stays hidden.
    engine::Node* bar = indexed(node, 7);
    if (bar && m.silverMax > 0) {
        // The division is done in double to keep the fraction: 250 of 1000 scales the bar to 0.25.
        // The limits below hold it between empty and full, so 1200 of 1000 gives 1.
        double share = static_cast<double>(m.silver) / m.silverMax;
        if (share < 0) share = 0;
        if (share > 1) share = 1;
        bar->setScaleX(static_cast<float>(share));
        bar->setVisible(true);
    } else {
        // The loop over the alliance's parts may have shown the bar already, so it has to be
        // hidden explicitly.
        show(bar, false);
    }
}

void WarSvLayer::showUpRoadPic() {
    if (!nodeRoad) return;
    for (engine::Node* road : nodeRoad->getChildren()) road->setVisible(false);
    const int m = info()->currentMine;
    // A player who stands on no mine sees a fixed set of four roads.
    if (m <= 0) {
        for (int tag : {12, 13, 24, 34}) show(nodeRoad->getChildByTag(tag), true);
        return;
    }
    ConfigLWRoad* roads = ConfigLWRoad::getInstance();
    if (!roads) return;
    for (const auto& entry : roads->getItemMap()) {
        const int key = entry.first;
        // Road keys are the start times 100 plus the target. From mine 3, the keys 301 to 399
        // pass, and 301 gives target 1, whose picture has tag 13 in both directions.
        if (key <= m * 100 || key >= m * 100 + 100) continue;
        const int to = key - m * 100;
        if (!validMine(to)) continue;
        show(nodeRoad->getChildByTag(roadTag(m, to)), true);
    }
}

// Moves the order mark to another mine. The previous one, kept in markedMine, is cleared first, so
// two mines are not marked at once; zero or a negative number only clears.
void WarSvLayer::setOrderEffect(int mine) {
    if (engine::Node* old = mineNode(markedMine)) {
        show(old->getChildByTag(kFlagTag), false);
        if (engine::Node* arrow = old->getChildByTag(kArrowTag)) {
            arrow->stopAllActions();
            arrow->setVisible(false);
        }
    }
    if (mine <= 0) return;
    markedMine = mine;
    engine::Node* node = mineNode(mine);
    if (!node) return;
    engine::Node* flag = node->getChildByTag(kFlagTag);
    show(flag, true);
    engine::Node* arrow = node->getChildByTag(kArrowTag);
    if (!arrow) return;
    arrow->stopAllActions();
    arrow->setVisible(true);
    // Where there is a flag, the arrow restarts from the flag's place and not from the height at
    // which a stopped movement left it.
    const engine::Point start = flag ? flag->getPosition() : arrow->getPosition();
    arrow->setPosition(start);
    engine::Action* bob = engine::RepeatForever::create(engine::Sequence::create(
        {engine::MoveTo::create(kArrowTime, {start.x, start.y + kArrowRise}), engine::MoveTo::create(kArrowTime, start)}));
    bob->setTag(kArrowAction);
    arrow->runAction(bob);
}

void WarSvLayer::updateMovedSuccess(int) {
    if (engine::Node* view = getParent()) switchTouches(view, true);
    // The new position is not written here; the board asks for the mine data again.
    BattleRequests::get()->sendLeagueWarMineInfo();
}

// Adds summoned troops to both the model and the visible label without a redraw. It works on
// selectedMine, so the selection must still be the mine that was reinforced.
void WarSvLayer::updateSummuAdded(int amount) {
    LeagueInfo* li = info();
    auto it = li->mines.find(li->selectedMine);
    if (it == li->mines.end()) return;
    it->second.troops += amount;
    // Child 5 is the troop label that drawMine fills. Its own text is the base, so 120 plus 10
    // shows 130, and a text without a number counts as 0.
    if (engine::Node* troops = indexed(mineNode(li->selectedMine), 5)) {
        std::string text;
        troops->nodeText(text);
        setNumber(troops, static_cast<long long>(std::atoll(text.c_str())) + amount);
    }
}

void WarSvLayer::switchMineFocus(int mine) {
    if (!validMine(mine)) return;
    LeagueInfo* li = info();
    if (LeagueWarLayer* war = getMainLayer()) war->displayLoading(LeagueWarLayer::kLoadingSeconds, true, engine::Point());
    li->commandPending = true;
    // The old button is enabled before selectedMine is overwritten, as that field is what finds
    // it. Choosing the same mine again ends with its button disabled, as for a new one.
    setEnabled(mineButton(li->selectedMine), true);
    li->selectedMine = mine;
    setEnabled(mineButton(mine), false);
}

void WarSvLayer::onMine(int mine) {
    if (!validMine(mine)) return;
    switchMineFocus(mine);
    // The focus is switched first, so selectedMine already names the new mine when the reply
    // arrives.
    BattleRequests::get()->sendLeagueWarMineInfo();
}

void WarSvLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

bool WarSvLayer::onTouchBegan(engine::Touch*) { return true; }

void WarSvLayer::onTouchEnded(engine::Touch* touch) {
    const int selected = info()->selectedMine;
    if (!validMine(selected)) return;
    engine::Node* button = mineButton(selected);
    // A touch that ends on the selected mine keeps the panel; one that ends elsewhere passes the
    // button on, so that it is enabled again if the panel closes.
    if (button && NodeHelpers::isTouchInside(button, touch, true)) return;
    if (LeagueWarLayer* war = getMainLayer()) war->toHideCommandNode(button);
}
