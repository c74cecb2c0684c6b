/*
 * Drives the arena panel, from filling its labels out of the player model to sending the requests
 * its buttons trigger. The ranking and tier pages are built when updateRanking or updateView is
 * handed their rows. shownGroup links the pieces: updateInfo sets it to the player's group,
 * updateRanking to the group displayed, and the page arrows step from it. Reward cells carry their
 * id as the tag of child 0, written by fillRewardCell and read back by cellUnder when a tap ends.
 */
#include "System/Hometown/ArenaLayer.h"

#include <algorithm>

#include "Common/CommonDefine.h"
#include "Config/CampaignTables.h"
#include "Config/HeroTables.h"
#include "Config/ItemTables.h"
#include "Network/AppServerArena.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TapRule.h"
#include "Platform/TouchSwitch.h"
#include "System/Battle/Battle.h"
#include "System/Hometown/HometownModels.h"
#include "System/Player/Player.h"
#include "System/Warrior/InfoTips.h"
#include "engine/Action.h"
#include "engine/BitmapLabel.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"

namespace {

constexpr float kRankingSeconds = 10.f;
constexpr float kMatchSeconds = 30.f;
// Both the reward node and a tier row hold their cells as children 0 to 3. In a tier row child 4
// is the rank label, so raising this number without changing the layout would treat that label as
// a cell.
constexpr int kCells = 4;
constexpr int kEquipmentType = 88;

// Children are addressed by their place in the layout, so reordering a layout breaks the callers.
// A null node or an index past the end gives null, which lets cellUnder ask for a cell's child
// before knowing that the cell exists.
engine::Node* nth(engine::Node* node, size_t i) {
    return node && i < node->childrenCount() ? node->childAt(i) : nullptr;
}

void picture(engine::Node* sprite, const std::string& name, const std::string& sheet, bool ownSize) {
    if (auto* s = dynamic_cast<SpriteFrameHelpers*>(sprite)) s->setDisplayFrame(name.c_str(), sheet.c_str(), ownSize);
}

void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// A label's box grown by `extra` points in height and moved down by `down`.
void growLabel(engine::Node* label, float extra, float down) {
    if (!label) return;
    engine::Size size = label->getContentSize();
    size.height += extra;
    if (auto* l = dynamic_cast<engine::TextLabel*>(label)) l->setDimensions(size);
    else label->setContentSize(size);
    label->setPositionY(label->getPositionY() - down);
}

// The motion of the panels sliding in from above.
engine::Action* slideIn() {
    // Drops to 30 below the resting place, springs to 20 above, then 5 below, and settles, 0.4
    // seconds in all. The last stop has to be exactly (0, 0), because onTouchEnded compares the
    // view's position with it to decide whether the view is open.
    return engine::Sequence::create({engine::MoveTo::create(0.2f, {0, -30}), engine::MoveTo::create(0.1f, {0, 20}),
                                     engine::MoveTo::create(0.05f, {0, -5}), engine::MoveTo::create(0.05f, {0, 0})});
}

}  // namespace

ArenaLayer* ArenaLayer::create() { return engine::createAutoreleased<ArenaLayer>(); }

ArenaLayer* ArenaLayer::layer() { return readPanel<ArenaLayer>("ArenaLayer", "Build-arena.ccbi"); }

ArenaLayer::~ArenaLayer() { engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this); }

std::vector<BuildingPanel::Member> ArenaLayer::members() {
    return {{"nodeArena", &nodeArena},     {"nodeRanking", &nodeRanking},   {"btnArena", &btnArena},
            {"btnRanking", &btnRanking},   {"sprHead", &sprHead},           {"ttfName", &ttfName},
            {"ttfCount", &ttfCount},       {"ttfAmount", &ttfAmount},       {"ttfAddCost", &ttfAddCost},
            {"ttfIntegral", &ttfIntegral}, {"ttfGroup", &ttfGroup},         {"ttfRanking", &ttfRanking},
            {"ttfWinCount", &ttfWinCount}, {"nodeReward", &nodeReward},     {"btnGetReward", &btnGetReward},
            {"ttfRwardTime", &ttfRwardTime}, {"ttfRGroup", &ttfRGroup},     {"svRList", &svRList},
            {"svView", &svView},           {"nodeView", &nodeView},         {"ttfViewTitle", &ttfViewTitle},
            {"nodeAddTip", &nodeAddTip},   {"nodeItem", &nodeItem},         {"nodeEquip", &nodeEquip},
            {"nodeInfo", &nodeInfo},       {"sprPIcon", &sprPIcon},         {"bmfMaxGem1", &bmfMaxGem1}};
}

std::vector<std::pair<const char*, BuildingPanel::Selector>> ArenaLayer::selectors() {
    return {{"onClose", [this] { onClose(); }},
            {"onArena", [this] { onArena(); }},
            {"onRanking", [this] { onRanking(); }},
            {"onAdd", [this] { onAdd(); }},
            {"onMatch", [this] { onMatch(); }},
            {"onViewReward", [this] { onViewReward(); }},
            {"onViewDetail", [this] { onViewDetail(); }},
            {"onGetReward", [this] { onGetReward(); }},
            {"onCloseView", [this] { onCloseView(); }},
            // The arrow's tag picks the direction: bound with its sender below.
            {"onRankingPage", [this] { onRankingPage(nullptr); }},
            {"onAddConfirm", [this] { onAddConfirm(); }},
            {"onAddCancel", [this] { onAddCancel(); }}};
}

void ArenaLayer::setUp() {
    setPosition(0, getContentSize().height);
    onArena();
    growLabel(nth(nodeArena, 18), 100.f, 20.f);
    // The arrows tell which way they page.
    if (nodeRanking) {
        for (int tag : {1, 2}) {
            if (auto* arrow = dynamic_cast<engine::Control*>(nodeRanking->getChildByTag(tag))) {
                // The handler from selectors() passes a null sender, with which onRankingPage does
                // nothing. It is dropped and replaced by one that passes the arrow, whose tag 1 or
                // 2 gives the direction.
                arrow->removeAllHandlers();
                arrow->addHandler([this](engine::Object* sender, unsigned) { onRankingPage(sender); },
                                  engine::kControlEventTouchUpInside);
            }
        }
    }
    setTouchEnabled(true);
}

// The two forms move different nodes: without viewOnly the whole panel goes through
// BuildingPanel::display, with it only nodeView moves. A missing nodeView makes the second form do
// nothing, so touches are not switched off for a view that cannot appear.
void ArenaLayer::display(bool show, bool viewOnly) {
    if (!viewOnly) {
        BuildingPanel::display(show);
        return;
    }
    if (!nodeView) return;
    nodeView->stopAllActions();
    const float height = getContentSize().height;
    if (show) {
        // The order counts: the panel is switched off first, then the panel itself and the view
        // are switched back on, so that the controls behind the view do not react.
        TouchSwitch::setAcceptTouch(this, false, true);
        TouchSwitch::setAcceptTouch(this, true, false);
        TouchSwitch::setAcceptTouch(nodeView, true, true);
        nodeView->setPosition(0, height);
        nodeView->runAction(slideIn());
        return;
    }
    nodeView->runAction(engine::Sequence::create(
        {engine::MoveTo::create(0.1f, {0, -20}), engine::MoveTo::create(0.2f, {0, height})}));
    // Runs as soon as the slide out is started, so the panel answers again during its 0.3 seconds.
    TouchSwitch::setAcceptTouch(this, true, true);
}

void ArenaLayer::onClose() {
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    display(false, false);
}

void ArenaLayer::onArena() {
    // The refresh runs even when the arena page is already showing; only the page swap below is
    // skipped then. It also puts shownGroup back to the player's own group, so the next ranking
    // request starts there.
    updateInfo();
    if (nodeArena && !nodeArena->isVisible()) {
        show(nodeRanking, false);
        setEnabled(btnRanking, true);
        show(nodeArena, true);
        setEnabled(btnArena, false);
    }
}

// The hero table is asked first and the item table only when it has no such id, so an id in both
// is shown as a hero. An empty icon name leaves picture and frame as they were, but the count, the
// tag and the visibility are still set.
void ArenaLayer::fillRewardCell(engine::Node* cell, int32_t id, int32_t count) {
    if (!cell) return;
    std::string icon, plist;
    int grade = 0;
    ConfigHeros* heroes = ConfigHeros::getInstance();
    if (const HerosItem* hero = heroes ? heroes->getItem(id) : nullptr) {
        icon = hero->head_small;
        plist = hero->plist;
        grade = hero->color;
    } else {
        const S_ItemInfo item = ConfigAll::getItemInfo(id);
        icon = item.icon;
        plist = item.plist;
        grade = item.color;
    }
    if (!icon.empty()) {
        picture(nth(cell, 1), icon, plist, false);
        engine::Node* frame = nth(cell, 2);
        // Grades 0 and 1 hide the frame, and the upper bound keeps the index inside
        // kQualityFrames.
        if (grade >= 2 && grade < kQualityCount) {
            picture(frame, kQualityFrames[grade], "current02.plist", false);
            show(frame, true);
        } else {
            show(frame, false);
        }
    }
    setNumber(nth(cell, 4), count);
    // The id travels with the cell: cellUnder returns this tag on a tap, and a tag below 1 marks
    // the cell as empty.
    if (engine::Node* carrier = nth(cell, 0)) carrier->setTag(id);
    cell->setVisible(true);
}

void ArenaLayer::updateInfo() {
    Player* p = Player::getInstance();
    setText(ttfName, p->name);
    setNumber(ttfCount, p->arenaFigures[kArenaChallenges]);
    setNumber(ttfAmount, p->arenaFigures[kArenaAmount]);
    setNumber(ttfAddCost, p->arenaFigures[kArenaAddCost]);
    ConfigHeros* heroes = ConfigHeros::getInstance();
    if (const HerosItem* head = heroes ? heroes->getItem(p->headHeroId) : nullptr)
        picture(sprHead, head->head_small, head->plist, false);
    setNumber(ttfIntegral, p->arenaFigures[kArenaScore]);
    shownGroup = p->arenaFigures[kArenaGroup];
    setText(ttfGroup, ArenaInfo::getInstance()->groupName(shownGroup));
    setNumber(ttfRanking, p->arenaFigures[kArenaRank]);
    setNumber(ttfWinCount, p->arenaFigures[kArenaWins]);
    if (p->arenaPairCount <= 0) {
        show(nodeReward, false);
        return;
    }
    show(nodeReward, true);
    for (int i = 0; i < kCells; ++i) {
        engine::Node* cell = nth(nodeReward, static_cast<size_t>(i));
        if (!cell) continue;
        // With two pairs, cells 0 and 1 are filled and cells 2 and 3 are hidden with tag -1, so
        // that an id left from an earlier refresh cannot be tapped.
        if (i < p->arenaPairCount) {
            const auto& pair = p->arenaPairs[static_cast<size_t>(i)];
            fillRewardCell(cell, pair[0], pair[1]);
        } else {
            if (engine::Node* carrier = nth(cell, 0)) carrier->setTag(-1);
            cell->setVisible(false);
        }
    }
    setEnabled(btnGetReward, p->arenaRewardState == 1);
    // updateInfo runs again on each return to the arena page, so the old count is stopped before a
    // new one starts. With less than 1 second left no timer runs, and the button keeps the state
    // given by arenaRewardState.
    unschedule(&ArenaLayer::rewardTick);
    countingDown = false;
    const int32_t seconds = p->arenaFigures[kArenaRewardSeconds];
    if (seconds >= 1) {
        rewardSeconds = seconds;
        setText(ttfRwardTime, ctimeString(seconds, true));
        schedule(&ArenaLayer::rewardTick, 1.0f);
        countingDown = true;
    }
}

// Counts locally, one call per second: from 2, the first call shows 1 and the second enables the
// claim button and stops the timer.
void ArenaLayer::rewardTick(float) {
    --rewardSeconds;
    if (rewardSeconds <= 0) {
        rewardSeconds = 0;
        setEnabled(btnGetReward, true);
        unschedule(&ArenaLayer::rewardTick);
        countingDown = false;
        return;
    }
    setText(ttfRwardTime, ctimeString(rewardSeconds, true));
}

// Only asks; the page stays as it is until updateRanking is called with the rows, which also ends
// the loading display started here.
void ArenaLayer::onRanking() {
    displayLoading(kRankingSeconds, true, engine::Point());
    ArenaRequests::get()->sendArenaRanking(shownGroup);
}

void ArenaLayer::onRankingPage(engine::Object* sender) {
    auto* arrow = dynamic_cast<engine::Node*>(sender);
    if (!arrow) return;
    ArenaInfo* groups = ArenaInfo::getInstance();
    // Tag 1 steps back and tag 2 steps forward from the group on display. shownGroup itself
    // changes in updateRanking, so until then it still names the group on screen.
    const int32_t group = arrow->getTag() < 2 ? groups->preGroup(shownGroup) : groups->nextGroup(shownGroup);
    // The arrows are hidden where there is no neighbour; a stray press asks for nothing.
    if (group < 0) return;
    displayLoading(kRankingSeconds, true, engine::Point());
    ArenaRequests::get()->sendArenaRanking(group);
}

void ArenaLayer::updateRanking(int32_t group, const std::vector<S_ArenaRanking>& entries, int n) {
    ArenaInfo* groups = ArenaInfo::getInstance();
    shownGroup = group;
    setText(ttfRGroup, groups->groupName(group));
    if (nodeRanking) {
        show(nodeRanking->getChildByTag(1), groups->preGroup(group) >= 0);
        show(nodeRanking->getChildByTag(2), groups->nextGroup(group) >= 0);
    }
    // Keeps the loop inside entries: a count of 10 with 6 rows becomes 6, and a negative one
    // becomes 0.
    n = std::clamp(n, 0, static_cast<int>(entries.size()));
    if (auto* sv = dynamic_cast<engine::ScrollView*>(svRList)) {
        const float step = PlatformServices::resourceRetina() ? kRankingRowHeight / 2 : kRankingRowHeight;
        const float height = step * static_cast<float>(n);
        engine::Node* container = engine::Node::create();
        container->setContentSize(engine::Size(sv->getViewSize().width, height));
        for (int i = 0; i < n; ++i) {
            engine::Node* row = engine::LayoutReader::read("option-arena.ccbi");
            if (!row) continue;
            const S_ArenaRanking& e = entries[static_cast<size_t>(i)];
            // Positions count up from the bottom, so the first entry gets the highest one: with
            // three rows of 48 they are 96, 48 and 0. A row whose layout fails to load leaves its
            // slot blank.
            row->setPosition(0, static_cast<float>(n - 1 - i) * step);
            for (int medal = 1; medal <= 3; ++medal) show(nth(row, static_cast<size_t>(medal)), e.place == medal);
            engine::Node* number = nth(row, 4);
            show(number, e.place > 3);
            if (e.place > 3) setNumber(number, e.place);
            setText(nth(row, 5), e.name);
            setNumber(nth(row, 6), e.score);
            container->addChild(row);
        }
        sv->setContainer(container);
        // Puts the top of the content at the top of the view. In a view 200 high, 144 of rows
        // start at 56 and 480 of rows at -280, leaving the rest below to be scrolled to.
        container->setPosition(0, sv->getViewSize().height - height);
        sv->updateInset();
    }
    if (nodeRanking && !nodeRanking->isVisible()) {
        show(nodeArena, false);
        setEnabled(btnArena, true);
        show(nodeRanking, true);
        setEnabled(btnRanking, false);
    }
    hideLoading(0);
}

void ArenaLayer::onViewDetail() { updateView(true); }

void ArenaLayer::onViewReward() { ArenaRequests::get()->sendArenaViewReward(); }

void ArenaLayer::updateView(bool rules, const std::vector<S_ArenaReward>& tiers, int n) {
    auto* sv = dynamic_cast<engine::ScrollView*>(svView);
    setText(ttfViewTitle, rules ? "竞技场规则" : "竞技场奖励");
    // The title's tag records which content is loaded: onTouchEnded looks for reward cells in the
    // view only when it is 1.
    if (ttfViewTitle) ttfViewTitle->setTag(rules ? 0 : 1);
    if (sv) {
        engine::Node* container = nullptr;
        float height = 0;
        if (rules) {
            container = engine::LayoutReader::read("option-arena2.ccbi");
            if (container) {
                growLabel(nth(container, 0), 100.f, 100.f);
                height = container->getContentSize().height;
            }
        } else {
            n = std::clamp(n, 0, static_cast<int>(tiers.size()));
            const float step = PlatformServices::resourceRetina() ? kTierRowHeight / 2 : kTierRowHeight;
            height = step * static_cast<float>(n);
            container = engine::Node::create();
            container->setContentSize(engine::Size(sv->getViewSize().width, height));
            for (int i = 0; i < n; ++i) {
                engine::Node* row = engine::LayoutReader::read("option-arena1.ccbi");
                if (!row) continue;
                const S_ArenaReward& tier = tiers[static_cast<size_t>(i)];
                row->setPosition(0, height - step * static_cast<float>(i + 1));
                const int k = std::clamp(tier.count, 0, S_ArenaReward::kPairs);
                for (int c = 0; c < kCells; ++c) {
                    engine::Node* cell = nth(row, static_cast<size_t>(c));
                    if (c < k) {
                        fillRewardCell(cell, tier.pairs[static_cast<size_t>(c)].id, tier.pairs[static_cast<size_t>(c)].count);
                    } else if (cell) {
                        if (engine::Node* carrier = nth(cell, 0)) carrier->setTag(-1);
                        cell->setVisible(false);
                    }
                }
                // A tier covering a single rank prints it alone, as 1, and a wider one as a range,
                // such as 4~10.
                setText(nth(row, 4), tier.firstRank == tier.lastRank
                                             ? std::to_string(tier.firstRank)
                                             : std::to_string(tier.firstRank) + "~" + std::to_string(tier.lastRank));
                container->addChild(row);
            }
        }
        if (container) {
            sv->setContainer(container);
            container->setPosition(0, sv->getViewSize().height - height);
            sv->updateInset();
        }
    }
    display(true, true);
}

void ArenaLayer::onCloseView() { display(false, true); }

void ArenaLayer::onAdd() {
    // The panel is switched off and then the tip switched on, so the buttons behind the tip do not
    // react until confirming or cancelling restores the panel.
    TouchSwitch::setAcceptTouch(this, false, true);
    show(nodeAddTip, true);
    if (nodeAddTip) TouchSwitch::setAcceptTouch(nodeAddTip, true, true);
}

void ArenaLayer::onAddConfirm() {
    ArenaRequests::get()->sendArenaAdd();
    show(nodeAddTip, false);
    TouchSwitch::setAcceptTouch(this, true, true);
}

void ArenaLayer::onAddCancel() {
    show(nodeAddTip, false);
    TouchSwitch::setAcceptTouch(this, true, true);
}

void ArenaLayer::onGetReward() { ArenaRequests::get()->sendArenaGetReward(); }

void ArenaLayer::onMatch() {
    Battle* battle = Battle::getInstance();
    // Comes before the assignments so that it cannot undo them. If the table has no row 1, music
    // and background stay as reset() left them.
    battle->reset();
    battle->battleType = kBattleTypeArena;
    ConfigSFB* table = ConfigSFB::getInstance();
    if (const LevelItem* row = table ? table->getItem(1) : nullptr) {
        battle->battleMusic = row->battle_sound;
        battle->background = row->scene;
        battle->backgroundSheet = row->plistBg;
    }
    displayLoading(kMatchSeconds, true, engine::Point());
    ArenaRequests::get()->sendArenaMatch();
}

void ArenaLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, 2, false);
}

// Takes the touch wherever it lands on a visible panel, which lets onTouchEnded close a pop-up by
// a tap outside it.
bool ArenaLayer::onTouchBegan(engine::Touch*) { return isVisible(); }

bool ArenaLayer::popupShown() const {
    for (engine::Node* n : {nodeItem, nodeEquip, nodeInfo})
        if (n && n->isVisible()) return true;
    return false;
}

void ArenaLayer::hidePopups() {
    for (engine::Node* n : {nodeItem, nodeEquip, nodeInfo}) show(n, false);
}

int32_t ArenaLayer::cellUnder(engine::Node* cells, engine::Touch* touch) {
    for (int c = 0; c < kCells; ++c) {
        engine::Node* cell = nth(cells, static_cast<size_t>(c));
        engine::Node* carrier = nth(cell, 0);
        // The carrier can be found only if the cell is not null, so testing it first also covers
        // the use of cell. Hidden cells and tags below 1 are passed over.
        if (!carrier || !cell->isVisible() || !carrier->isVisible() || carrier->getTag() < 1) continue;
        if (NodeHelpers::isTouchInside(carrier, touch, false)) return carrier->getTag();
    }
    return 0;
}

void ArenaLayer::onTouchEnded(engine::Touch* touch) {
    if (!TapRule::isTouchUpEnable(touch)) return;
    // A tap with a pop-up open only closes it; opening another takes a second tap.
    if (popupShown()) {
        hidePopups();
        return;
    }
    int32_t id = 0;
    if (nodeView && nodeView->getPosition() == engine::Point(0, 0)) {
        if (!ttfViewTitle || ttfViewTitle->getTag() < 1) return;
        auto* sv = dynamic_cast<engine::ScrollView*>(svView);
        engine::Node* container = sv ? sv->getContainer() : nullptr;
        if (!container) return;
        const auto& rows = container->getChildren();
        for (auto it = rows.rbegin(); it != rows.rend() && !id; ++it) id = cellUnder(*it, touch);
    } else {
        id = cellUnder(nodeReward, touch);
    }
    if (id >= 1) showReward(id);
}

void ArenaLayer::showReward(int32_t id) {
    ConfigItem* items = ConfigItem::getInstance();
    const CItem* row = items ? items->getItem(id) : nullptr;
    // An id missing from the item table is treated as a hero's, since fillRewardCell accepts ids
    // from both tables.
    if (!row) {
        InfoTips::displayWarriorInfo(nodeInfo, id);
        return;
    }
    if (row->type == kEquipmentType) {
        InfoTips::showEquipmentInfo(nodeEquip, id);
        picture(sprPIcon, row->icon, row->plist, false);
        if (auto* holes = dynamic_cast<engine::BitmapLabel*>(bmfMaxGem1)) holes->setString(std::to_string(row->holeCount));
        return;
    }
    if (!nodeItem) return;
    engine::Node* name = nodeItem->getChildByTag(0);
    setText(name, row->name);
    if (name && row->color >= 0 && row->color < kQualityCount) name->setColor(kQualityColors[row->color]);
    picture(nodeItem->getChildByTag(1), row->icon, row->plist, true);
    setNumber(nodeItem->getChildByTag(2), row->price);
    setNumber(nth(nodeItem->getChildByTag(4), 1), row->level);
    setText(nodeItem->getChildByTag(5), row->des);
    nodeItem->setVisible(true);
}
