// The exploration screen and its reward bag on the shipped layouts, over a real connection to the
// scripted game server: tiers and prices, the ring, draws and runs, the free try's countdown, the
// pop-ups, the bag's pages and takes.
#include <algorithm>
#include <ctime>
#include <functional>

#include "ShopFixture.h"
#include "support/RealHome.h"
#include "support/PlayerView.h"
#include "Platform/ButtonTouchRule.h"
#include "Platform/FloatingTip.h"
#include "Platform/PlatformServices.h"
#include "Protocol/Adventure/AdventureMessages.h"
#include "System/Adventure/AdvPackageLayer.h"
#include "System/Adventure/Adventure.h"
#include "System/Adventure/AdventureCells.h"
#include "System/Adventure/AdventureLayer.h"
#include "System/Warrior/WarriorInfoLayer.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "engine/Value.h"

namespace logintest {
namespace {

using namespace adventure_cell;

// Null and nodes that are not controls count as disabled, so a false result alone doesn't prove
// that the button exists.
bool enabled(engine::Node* n) {
    auto* c = dynamic_cast<engine::Control*>(n);
    return c && c->isEnabled();
}

std::string text(engine::Node* n) { return player::shownText(n); }

class ExplorationTest : public ShopFixture {
protected:
    // The packet object is a singleton that outlives a test, so take ids left waiting by an
    // earlier test would otherwise be paired with this test's replies. The tables are written
    // before a screen is opened, since the ring and the prices come from them.
    void SetUp() override {
        ShopFixture::SetUp();
        PacketGetPackageItems::getInstance()->sentIds.clear();
        // Tier 15: a full ring whose cell 0 holds an item, cell 1 a hero, cell 2 five potions;
        // tier 35 has priced rows only.
        std::vector<std::string> rows;
        // Gives the ids 1500 to 1515, one for each cell index, so id minus 1500 is the cell. Row 3
        // gets item 100007, whose kind 7 and attribute 6 are needed for the icon check on the
        // ring.
        for (int i = 0; i < 16; ++i) {
            const int prize = i == 1 ? 10002 : (i == 3 ? 100007 : 100001);
            // Count is the number of tries a price applies to: row 0 sells one try for 40 gold and
            // row 1 thirty tries for 900. The other rows have count 0 and set no price.
            const int count = i == 0 ? 1 : (i == 1 ? 30 : 0);
            const int gold = i == 0 ? 40 : (i == 1 ? 900 : 0);
            rows.push_back("<id>" + std::to_string(1500 + i) + "</id><level>15</level><count>" + std::to_string(count) +
                           "</count><type>" + std::to_string(prize) + "</type><number>" + std::to_string(i == 2 ? 5 : 1) +
                           "</number><info>第" + std::to_string(i) + "项</info><gold>" + std::to_string(gold) + "</gold>");
        }
        rows.push_back("<id>3500</id><level>35</level><count>1</count><type>100001</type><number>1</number><info>x</info><gold>70</gold>");
        rows.push_back("<id>3501</id><level>35</level><count>30</count><type>100001</type><number>1</number><info>y</info><gold>1900</gold>");
        writeTable("explore_c.xml", "explore", rows);
        writeTable("prop_c.xml", "prop",
                   {"<id>100007</id><name>将魂</name><des>d7</des><plist>p</plist><icon>i7.png</icon><level>3</level><type>7</type><quality>3</quality><attr>6</attr>",
                    "<id>100001</id><name>药水</name><des>d1</des><plist>p</plist><icon>i1.png</icon><level>1</level><type>1</type><quality>1</quality>"});
    }

    // The level is set before the layer is created, because the screen takes its tier from it. The
    // default of 20 gives tier 15, the tier with the full ring. Returns null if the layer could
    // not be created.
    AdventureLayer* open(int level = 20) {
        Player::getInstance()->level = static_cast<decltype(Player::getInstance()->level)>(level);
        PlatformLayer* host = home();  // runs the scene first: that drains the autorelease pool
        AdventureLayer* screen = AdventureLayer::layer();
        if (screen) host->addChild(screen, 10, AdventureLayer::kTag);
        harness::step();
        return screen;
    }
    // The exploration the way a player opens it: on the real home scene with its HUD and menu bar,
    // the menu bar's grid opened by its toggle and its exploration entry (function 13) pressed.
    AdventureLayer* openFromMenuBar(int level = 20) {
        // Returns null as soon as a stage fails, so callers assert the result. The level is set
        // after the home scene is up and before the entry is pressed, since pressing it creates
        // the screen.
        homecity::S_HomeScreen screen;
        if (!realhome::open(screen, {13})) return nullptr;
        m_home = screen.home;
        Player::getInstance()->level = static_cast<decltype(Player::getInstance()->level)>(level);
        if (!realhome::pressMenuEntry(screen.bar, "onAdventure")) return nullptr;
        return dynamic_cast<AdventureLayer*>(m_home->getChildByTag(AdventureLayer::kTag));
    }
    // The parent's tag is the number of tries: 0 for the free try, 1 or 30 for the paid ones. The
    // button is that node's child 0, and the price label of the paid ones is child 2.
    static engine::Node* tryButton(AdventureLayer* s, int parentTag) { return child(s->getChildByTag(parentTag), 0); }
    // Body of 41804: the number of ids, the ids, then the seconds until the next free try.
    // draw({1501, 1500}) sends 2, 1501, 1500, 600. The last id is the one the run stops on.
    void draw(const std::vector<int32_t>& ids, int seconds = 600) {
        deliver([&] {
            BodyBuilder b;
            b.i32(static_cast<int32_t>(ids.size()));
            for (int32_t id : ids) b.i32(id);
            push(m_game, 41804, b.i32(seconds), gameHandle());
        });
    }
    // Steps until the run ended (bounded).
    static void finishRun(AdventureLayer* s) {
        for (int i = 0; i < 400 && s->running; ++i) harness::step();
    }
};

TEST_F(ExplorationTest, TheTierFollowsTheLevel) {
    struct Case {
        int level, tier;
        std::vector<int> visible;
    };
    // The levels sit on the edges of the tiers: 14 is below the first, 15 opens it, 34 still
    // belongs to it and 35 opens the next. Tiers already passed stay visible, so level 85 shows
    // four buttons.
    for (const Case& c : std::vector<Case>{{14, 0, {}}, {15, 15, {15}}, {34, 15, {15}}, {35, 35, {15, 35}}, {85, 85, {15, 35, 65, 85}}}) {
        SCOPED_TRACE(c.level);
        AdventureLayer* s = open(c.level);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->tier, c.tier);
        for (int t : {15, 35, 65, 85}) {
            const bool shown = std::find(c.visible.begin(), c.visible.end(), t) != c.visible.end();
            EXPECT_EQ(player::shown(s->getChildByTag(t)), shown) << t;
        }
        if (c.tier) {
            // The button of the current tier is off, as that tier is already chosen.
            EXPECT_FALSE(enabled(s->getChildByTag(c.tier)));
        } else {
            // Below level 15 there is no tier and so no price row: the price falls back to 0.
            EXPECT_EQ(s->priceOne, 0);
            EXPECT_EQ(text(child(s->getChildByTag(1), 2)), "0");
        }
        // Each pass opens a new screen on the home layer, so the old one has to be closed first.
        ASSERT_TRUE(player::press("onClose"));
        stepSeconds(0.5);
    }
    AdventureLayer* s = open(20);
    EXPECT_EQ(text(s->ttfLevel), "15");
    // The labels show the gold of the tier's rows with count 1 and count 30.
    EXPECT_EQ(text(child(s->getChildByTag(1), 2)), "40");
    EXPECT_EQ(text(child(s->getChildByTag(30), 2)), "900");
    EXPECT_EQ(text(s->ttfGold), "500");
}

TEST_F(ExplorationTest, TheRingShowsTheTiersRowsWithTheRandomCellInTheMiddle) {
    AdventureLayer* s = open(20);
    // Cell 8 is 16 / 2, the middle. It takes the place of row 1508 instead of pushing the later
    // rows along, so row 1515 is still on cell 15.
    ASSERT_EQ(s->cellCount(), 16);
    engine::Node* random = s->cellAt(8);
    EXPECT_EQ(child(random, kTouchArea)->getTag(), 0);
    // The icon carries its picture's name and its sheet in one string, separated by a bar, which
    // lets the test check the picture without comparing pixels.
    auto* note = dynamic_cast<engine::String*>(child(random, kIcon)->getUserObject());
    ASSERT_NE(note, nullptr);
    EXPECT_STREQ(note->getCString(), "icon-random.png|item-icon.plist");
    EXPECT_EQ(child(s->cellAt(0), kTouchArea)->getTag(), 1);   // the item's kind
    EXPECT_EQ(child(s->cellAt(0), kHighlight)->getTag(), 1500); // the row id
    EXPECT_EQ(child(s->cellAt(1), kTouchArea)->getTag(), 89);  // a hero
    EXPECT_EQ(child(s->cellAt(1), kIcon)->getTag(), 10002);
    EXPECT_EQ(child(s->cellAt(3), kIcon)->getTag(), 6);        // kind 7 shows its attribute value
    EXPECT_TRUE(player::shown(child(s->cellAt(3), kMark)));
    // The count label is for numbers above 1: cell 0 holds one item and hides it, cell 2 holds
    // five and shows it.
    EXPECT_FALSE(player::shown(child(s->cellAt(0), kCount)));
    EXPECT_TRUE(player::shown(child(s->cellAt(2), kCount)));
    EXPECT_EQ(text(child(s->cellAt(2), kCount)), "5");
}

TEST_F(ExplorationTest, ADrawNeedsTheGoldAndSendsTierAndTries) {
    AdventureLayer* s = open(20);
    clearSent();
    // One short of the price of 40, so the tap must end in the tip with nothing sent. Exactly 40
    // is enough further down.
    Player::getInstance()->gold = 39;
    ASSERT_TRUE(player::tap(tryButton(s, 1)));
    EXPECT_EQ(tipsOn(home()), (std::vector<std::string>{"金币不足"}));
    EXPECT_TRUE(sent().empty());

    Player::getInstance()->gold = 40;
    s->changeBtnState(100);  // a countdown runs
    ASSERT_TRUE(player::tap(tryButton(s, 1)));
    EXPECT_EQ(sent(), (Sent{{21804, BodyBuilder().i32(15).i32(1).bytes()}}));
    // One request locks the three try buttons and the screen's touches, so that no second draw can
    // start before the answer.
    EXPECT_FALSE(enabled(tryButton(s, 1)));
    EXPECT_FALSE(enabled(tryButton(s, 30)));
    EXPECT_FALSE(enabled(tryButton(s, 0)));
    EXPECT_FALSE(s->isAcceptTouch());

    stepSeconds(10.1);  // left unanswered: the time-out gives the touches back

    // Set to 1 so that the check at the end can see the free try clear it.
    Player::getInstance()->adventureTipFlag = 1;
    s->changeBtnState(0);
    stepSeconds(1.0);  // the countdown's next tick frees the button
    ASSERT_TRUE(player::tap(tryButton(s, 0)));
    // The free try is sent as 0 tries. The earlier paid request isn't listed again although
    // clearSent wasn't called in between, so reading sent() also empties it.
    EXPECT_EQ(sent(), (Sent{{21804, BodyBuilder().i32(15).i32(0).bytes()}}));
    EXPECT_EQ(Player::getInstance()->adventureTipFlag, 0);
}

// A run makes two full rounds of the 16 cells and then goes on to the won one: 2 * 16 + 0 = 32, 2
// * 16 + 15 = 47. Id 9999 has no row, so its run ends on the random cell, 2 * 16 + 8 = 40.
TEST_F(ExplorationTest, ARunStopsOnTheWonCell) {
    struct Case {
        int32_t won;
        int moves, cell;
    };
    for (const Case& c : std::vector<Case>{{1500, 32, 0}, {1515, 47, 15}, {9999, 40, 8}}) {
        SCOPED_TRACE(c.won);
        AdventureLayer* s = open(20);
        ASSERT_TRUE(player::tap(tryButton(s, 1)));
        // 1501 comes first to show that the last id, not the first, decides where the run stops.
        draw({1501, c.won});
        EXPECT_EQ(Adventure::getInstance()->lostItemsId(), c.won);
        finishRun(s);
        ASSERT_FALSE(s->running);
        EXPECT_EQ(s->firstMoveStep, 11);
        EXPECT_EQ(s->runMoves, c.moves);
        EXPECT_EQ(s->selectedCell, c.cell);
        // The tap above switched touches and buttons off; the end of the run has to give them
        // back, except for the free try, which waits for its countdown.
        EXPECT_TRUE(s->isAcceptTouch());
        EXPECT_TRUE(enabled(tryButton(s, 1)));
        EXPECT_TRUE(enabled(tryButton(s, 30)));
        EXPECT_FALSE(enabled(tryButton(s, 0)));  // the reply's 600 s run
        ASSERT_TRUE(player::press("onClose"));
        stepSeconds(0.5);
        // The model is a singleton, so ids drawn in this pass would otherwise still be there in
        // the next one.
        Adventure::getInstance()->reset();
    }
}

TEST_F(ExplorationTest, TheEndOfARunFliesTheIconToTheBagAndWritesTheResults) {
    AdventureLayer* s = open(20);
    // The run stops on cell 0 because of 1500, while both ids get a result line in the order they
    // were drawn.
    draw({1502, 1500});
    finishRun(s);
    // The won cell's icon flies to the bag button's picture in 1 s and hides.
    engine::Sprite* flying = nullptr;
    // The flying icon is found by its z-order of 1 among the screen's own sprites, so another
    // sprite added there with that z-order could be picked instead.
    for (engine::Node* n : s->getChildren())
        if (auto* sp = dynamic_cast<engine::Sprite*>(n); sp && n->getZOrder() == 1) flying = sp;
    ASSERT_NE(flying, nullptr);
    // A little more than the flight's 1 s, so that the action is over when it is checked.
    harness::advance(1.05);
    EXPECT_FALSE(player::shown(flying));
    EXPECT_FLOAT_EQ(flying->getPosition().x, s->sprPackage->getPosition().x);
    // Results, newest at the bottom; an id without a row ends the text.
    engine::Node* container = s->svList->getContainer();
    ASSERT_EQ(container->childrenCount(), 2u);
    EXPECT_EQ(text(container->childAt(0)), "第2项");
    EXPECT_EQ(text(container->childAt(1)), "第0项");
    EXPECT_GT(container->childAt(0)->getPosition().y, container->childAt(1)->getPosition().y);
    Adventure::getInstance()->addAllItemsId(4242);
    // 1501 has a row but stands behind 4242, which has none, so it is not written. The list is
    // rebuilt rather than extended and again holds the lines of 1502 and 1500.
    Adventure::getInstance()->addAllItemsId(1501);
    s->printAdvResult(Adventure::getInstance()->getAllItemsId());
    EXPECT_EQ(s->svList->getContainer()->childrenCount(), 2u);
}

TEST_F(ExplorationTest, AWideResultLineTakesSeveralLines) {
    AdventureLayer* s = open(20);
    writeTable("explore_c.xml", "explore",
               {"<id>1</id><level>15</level><count>0</count><type>1</type><number>1</number><info>" + std::string(200, 'w') +
                "</info><gold>0</gold>"});
    // Tables already loaded stay in the registry. Dropping them makes printAdvResult read the file
    // written just now; without this, id 1 would have no row.
    configregistry::destroyAll();
    s->printAdvResult({1});
    engine::Node* label = s->svList->getContainer()->childAt(0);
    const float view = s->svList->getViewSize().width;
    // A label without a set width gives the text's length on one line. Dividing by the view's
    // width, cutting off the fraction and adding 1 gives the line count: a text 2.5 views long
    // takes 2 + 1 = 3 lines.
    auto* probe = engine::TextLabel::create(std::string(200, 'w'), "Thonburi", 20);
    const int lines = static_cast<int>(probe->getContentSize().width / view) + 1;
    EXPECT_FLOAT_EQ(label->getContentSize().width, view);
    EXPECT_FLOAT_EQ(label->getContentSize().height, probe->getContentSize().height * static_cast<float>(lines));
}

TEST_F(ExplorationTest, TheFreeTryCountsDownThenPulses) {
    AdventureLayer* s = open(20);
    // 3661 s is one hour, one minute and one second, so each field of the clock text is seen. The
    // text is set on arrival, before the first tick.
    deliver([&] { push(m_game, 41805, BodyBuilder().i32(3661), gameHandle()); });
    auto* free = dynamic_cast<engine::Button*>(tryButton(s, 0));
    ASSERT_NE(free, nullptr);
    EXPECT_FALSE(free->isEnabled());
    EXPECT_EQ(free->titleForState(engine::kControlStateDisabled), "1:01:01");
    harness::advance(1.0);
    EXPECT_EQ(free->titleForState(engine::kControlStateDisabled), "1:01:00");
    // The last second takes two ticks: the first one shows 00:00 with the button still off, the
    // next one enables it and restores the title.
    s->changeBtnState(1);
    harness::advance(1.0);
    EXPECT_EQ(free->titleForState(engine::kControlStateDisabled), "00:00");
    EXPECT_FALSE(free->isEnabled());
    harness::advance(1.0);
    EXPECT_TRUE(free->isEnabled());
    EXPECT_EQ(free->titleForState(engine::kControlStateNormal), "免费探险");
    // The pulse: 1.1 over 0.2 s, then 0.9 over 0.2 s.
    s->changeBtnState(0);
    harness::advance(0.2);
    // The tolerance allows for the frame steps not landing exactly on the end of each half of the
    // pulse.
    EXPECT_NEAR(free->getScale(), 1.1f, 0.03f);
    harness::advance(0.2);
    EXPECT_NEAR(free->getScale(), 0.9f, 0.03f);
}

TEST_F(ExplorationTest, RingTapsOpenThePopUpOfThePrizeKind) {
    AdventureLayer* s = open(20);
    const float h = engine::Director::getInstance()->getWinSize().height;
    struct Case {
        int cell;
        // A pointer to member, so that each row can name the panel it expects before it is read
        // from the screen.
        engine::Node* AdventureLayer::*shown;
    };
    for (const Case& c : std::vector<Case>{{1, &AdventureLayer::nodeWarriorInfo}, {0, &AdventureLayer::nodeItemInfo}}) {
        harness::tap(child(s->cellAt(c.cell), kTouchArea));
        EXPECT_TRUE(player::shown(s->*c.shown)) << c.cell;
        EXPECT_EQ(s->selectedCell, c.cell);
        EXPECT_TRUE(player::shown(child(s->cellAt(c.cell), kHighlight)));
    }
    // Placement: near the top the tooltip hangs from its top-left corner.
    engine::Node* tip = s->nodeItemInfo;
    // x is 100 + 80 = 180 in both placements. At 600 the tooltip would not fit above, so its
    // top-left corner goes to the window height minus 600; at 100 its bottom-left corner goes to
    // 100 + 80 = 180.
    s->displayInfoPos(engine::Point(100, 600), engine::Size(200, 160), tip, 80);
    EXPECT_EQ(tip->getAnchorPoint(), engine::Point(0, 1));
    EXPECT_EQ(tip->getPosition(), engine::Point(180, h - 600));
    s->displayInfoPos(engine::Point(100, 100), engine::Size(200, 160), tip, 80);
    EXPECT_EQ(tip->getAnchorPoint(), engine::Point(0, 0));
    EXPECT_EQ(tip->getPosition(), engine::Point(180, 180));
    // The random cell and a miss hide them.
    harness::tap(child(s->cellAt(8), kTouchArea));
    // The random cell stands for no particular prize, so tapping it has nothing to show and closes
    // what was open.
    EXPECT_FALSE(player::shown(s->nodeItemInfo));
    EXPECT_FALSE(player::shown(s->nodeWarriorInfo));
}

TEST_F(ExplorationTest, ClosingMidRunStopsTheRunAndGivesTheTouchesBack) {
    // The reference keeps the screen alive after closing removes it from its parent; the checks on
    // s below would otherwise read a destroyed object.
    engine::Ref<AdventureLayer> s(openFromMenuBar(20));
    ASSERT_NE(s.get(), nullptr);
    // The home layer takes no touches while the screen lies over it, and only the close gives them
    // back, even when a run is still going.
    EXPECT_FALSE(home()->isAcceptTouch());
    draw({1500});
    ASSERT_TRUE(s->running);
    ASSERT_TRUE(player::press("onClose"));
    // A step left scheduled would go on moving the highlight of a screen that has been closed.
    EXPECT_FALSE(s->isScheduled(&AdventureLayer::runStep));
    EXPECT_EQ(s->getParent(), nullptr);
    EXPECT_TRUE(home()->isAcceptTouch());
}

TEST_F(ExplorationTest, ALoadingTimeOutGivesTheTouchesBackWithATip) {
    AdventureLayer* s = open(20);
    // The single draw switches the screen's touches off while its request goes unanswered.
    ASSERT_TRUE(player::tap(tryButton(s, 1)));
    ASSERT_FALSE(s->isAcceptTouch());
    EXPECT_TRUE(s->isLoadingShown());
    // Slightly longer than the 10 s time-out, so that it has fired for certain.
    stepSeconds(10.1);  // the draw's loading time-out
    EXPECT_TRUE(s->isAcceptTouch());
    EXPECT_EQ(tipsOn(s), (std::vector<std::string>{"请检查网络，稍后再试"}));
    // The screen answers the finger again: its close button closes it.
    engine::Ref<AdventureLayer> keep(s);
    ASSERT_TRUE(player::press("onClose"));
    EXPECT_EQ(s->getParent(), nullptr);
}

TEST_F(ExplorationTest, ARingOfFewCellsStillStops) {
    AdventureLayer* s = open(20);
    while (s->cellCount() > 4) s->nodeItems->childAt(4)->removeFromParent();
    // Cells 0 to 3 are left. 9999 matches none of them, so the run heads for the middle one, 4 / 2
    // = 2, although the random cell itself has been removed.
    draw({9999});
    finishRun(s);
    EXPECT_FALSE(s->running);
    EXPECT_EQ(s->selectedCell, 2);  // the middle cell
    s->nodeItems->removeAllChildren();
    // With no cells there is nothing to step through or divide by, so the reply must end the run
    // itself and hand the touches back.
    draw({1500});
    EXPECT_FALSE(s->running);  // an empty ring ends at once
    EXPECT_TRUE(s->isAcceptTouch());
}

// ---------------------------------------------------------------- the reward bag

BodyBuilder page(int start, int total, int n, int firstEntry = 1) {
    // Body of 41802: start, total and the number of entries, then four integers for each entry:
    // its id, the prize, the amount and the seconds left. Ids count up from firstEntry, so
    // page(50, 120, 50, 51) carries the ids 51 to 100.
    BodyBuilder b;
    b.i32(start).i32(total).i32(n);
    // The amounts repeat as 1, 2, 3, so neighbouring cells differ.
    for (int i = 0; i < n; ++i) b.i32(firstEntry + i).i32(100001).i32(i % 3 + 1).i32(3600);
    return b;
}

class ExplorationBagTest : public ExplorationTest {
protected:
    // The panel belongs to the screen from the moment it opens, hidden until a page arrives, so it
    // can be fetched without pressing the bag button.
    AdvPackageLayer* bag(AdventureLayer* s) { return dynamic_cast<AdvPackageLayer*>(s->getChildByTag(AdventureLayer::kTagBag)); }
    // A finger on the bag's list pulls its container 20 points past the pull mark above its end.
    static void pullPastTheEnd(AdvPackageLayer* b) {
        // Measures from where the container stands now, so it works for any scroll position: with
        // the container at y = -100 the pull is the mark plus 20 plus 100. The list may be scaled,
        // hence the factor that turns list units into finger distance.
        const engine::Point from = harness::worldCenter(b->svList);
        const float by = AdvPackageLayer::kPullMark + 20.f - b->svList->getContainer()->getPositionY();
        player::drag(from, from + engine::Point(0, by * b->svList->getScaleY()));
    }
};

TEST_F(ExplorationBagTest, APageSlidesTheBagInInRowsOfTen) {
    AdventureLayer* s = open(20);
    clearSent();
    ASSERT_TRUE(player::press("onPackage"));
    EXPECT_EQ(sent(), (Sent{{21802, BodyBuilder().i32(0).i32(50).bytes()}}));
    AdvPackageLayer* b = bag(s);
    ASSERT_NE(b, nullptr);
    // Pressing the button only sends the request; the bag stays hidden until the page is there.
    EXPECT_FALSE(player::shown(b));
    deliver([&] { push(m_game, 41802, page(0, 23, 23), gameHandle()); });
    EXPECT_TRUE(b->shown);
    EXPECT_EQ(Adventure::getInstance()->rewardBag.size(), 23u);
    const auto cells = b->cells();
    ASSERT_EQ(cells.size(), 23u);
    // 23 cells in rows of ten make 3 rows of 80 points, so 240. Cell 10 opens the second row at x
    // = 5 and y = 240 - 2 * 80 = 80.
    EXPECT_FLOAT_EQ(b->svList->getContainer()->getContentSize().height, 240.f);
    EXPECT_FLOAT_EQ(cells[10]->getPosition().x, 5.f);
    EXPECT_FLOAT_EQ(cells[10]->getPosition().y, 80.f);
    // Tag 0 is take-all, which needs just a filled bag. Tag 1 is take-one, which waits for a
    // chosen cell.
    EXPECT_TRUE(enabled(b->getChildByTag(0)));
    EXPECT_FALSE(enabled(b->getChildByTag(1)));
    harness::advance(0.45);
    EXPECT_FLOAT_EQ(b->getPosition().y, 0.f);
    EXPECT_EQ(text(b->ttfItemCount), "物品数量:23");
}

TEST_F(ExplorationBagTest, PagesAccumulateAndAPullLoadsTheNext) {
    AdventureLayer* s = open(20);
    AdvPackageLayer* b = bag(s);
    deliver([&] { push(m_game, 41802, page(0, 120, 50), gameHandle()); });
    deliver([&] { push(m_game, 41802, page(50, 120, 50, 51), gameHandle()); });
    const auto cells = b->cells();
    ASSERT_EQ(cells.size(), 100u);
    // The 51st cell opens the sixth row.
    EXPECT_FLOAT_EQ(cells[50]->getPosition().x, 5.f);
    // y grows upwards, so the earlier row has the larger value and one row is 80 points.
    EXPECT_FLOAT_EQ(cells[49]->getPosition().y - cells[50]->getPosition().y, 80.f);
    // The panel counts the cells it has loaded across pages; this number is also the start of the
    // next request, 100 below.
    EXPECT_EQ(b->loaded, 100);
    EXPECT_EQ(Adventure::getInstance()->rewardBag.size(), 50u);  // the model holds the last page
    // A finger pulls the list past its end and lifts: the next page is asked for.
    harness::advance(0.5);  // the bag has slid in
    clearSent();
    pullPastTheEnd(b);
    EXPECT_EQ(sent(), (Sent{{21802, BodyBuilder().i32(100).i32(50).bytes()}}));
    // With every cell loaded the same pull asks for nothing.
    deliver([&] { push(m_game, 41802, page(100, 120, 20), gameHandle()); });
    // 100 + 20 reaches the total of 120, which is what stops further requests.
    ASSERT_EQ(b->loaded, 120);
    clearSent();
    pullPastTheEnd(b);
    EXPECT_TRUE(sent().empty());
}

TEST_F(ExplorationBagTest, AnEmptyPageStillReachesThePanel) {
    AdventureLayer* s = open(20);
    // A leftover entry, so that the check below shows the empty page replacing the model's content
    // and not just adding nothing to it.
    Adventure::getInstance()->rewardBag.push_back({});
    deliver([&] { push(m_game, 41802, page(0, 0, 0), gameHandle()); });
    EXPECT_TRUE(Adventure::getInstance()->rewardBag.empty());
    // The empty page must still open the panel, or pressing the bag button would seem to do
    // nothing.
    EXPECT_TRUE(bag(s)->shown);
    harness::advance(0.45);  // slid in
    EXPECT_EQ(text(bag(s)->ttfItemCount), "物品数量:0");
    EXPECT_FALSE(enabled(bag(s)->getChildByTag(0)));
}

TEST_F(ExplorationBagTest, TappingACellShowsItsTimeAndTakingClearsIt) {
    AdventureLayer* s = open(20);
    AdvPackageLayer* b = bag(s);
    ASSERT_TRUE(player::press("onPackage"));
    deliver([&] { push(m_game, 41802, page(0, 3, 3), gameHandle()); });
    harness::advance(0.5);
    harness::tap(child(b->cells()[1], kTouchArea));
    // Cell 1 holds entry 2, because the ids in the page start at 1. The take request carries this
    // id, not the cell's index.
    EXPECT_EQ(b->selectedId, 2);
    EXPECT_TRUE(enabled(b->getChildByTag(1)));
    EXPECT_EQ(text(b->ttfTime), PlatformServices::localTimeText(engine::Clock::seconds() + 3600));
    EXPECT_TRUE(player::shown(s->nodeItemInfo));
    clearSent();
    ASSERT_EQ(b->getChildByTag(1), player::button("onGet"));
    ASSERT_TRUE(player::touch(b->getChildByTag(1)));  // the take-all's 0.5 s timed from here
    EXPECT_EQ(sent(), (Sent{{21803, BodyBuilder().i32(2).bytes()}}));
    EXPECT_FALSE(enabled(b->getChildByTag(0)));
    harness::advance(0.55);
    EXPECT_TRUE(enabled(b->getChildByTag(0)));  // take-all is back after 0.5 s
    // The reply holds only the number of entries taken, not which ones; the panel uses the id it
    // sent.
    deliver([&] { push(m_game, 41803, BodyBuilder().i32(1), gameHandle()); });
    // A tag of -1 marks a cleared cell. The cell keeps its place in the list, so the indexes of
    // the others don't shift.
    EXPECT_EQ(child(b->cells()[1], kTouchArea)->getTag(), -1);
    // The page brought 3 entries and one was taken; the panel's total and the model must agree.
    EXPECT_EQ(b->total, 2);
    EXPECT_EQ(Adventure::getInstance()->rewardBag.size(), 2u);
    // A cleared cell: take-one off, no tooltip.
    s->hideInfo();
    harness::tap(child(b->cells()[1], kTouchArea));
    EXPECT_FALSE(enabled(b->getChildByTag(1)));
    EXPECT_FALSE(player::shown(s->nodeItemInfo));
}

TEST_F(ExplorationBagTest, TakeRepliesAnswerTheTakesInTheOrderSent) {
    AdventureLayer* s = open(20);
    AdvPackageLayer* b = bag(s);
    deliver([&] { push(m_game, 41802, page(0, 5, 5), gameHandle()); });
    // Sent without going through the buttons, so that two takes are open at once, which the
    // buttons' lock would prevent.
    AppConnect::server()->sendGetPackageItems(2);
    AppConnect::server()->sendGetPackageItems(4);
    // The two replies are identical, so only the order of sending can tell them apart: the first
    // belongs to entry 2 in cell 1, the second to entry 4 in cell 3.
    deliver([&] { push(m_game, 41803, BodyBuilder().i32(1), gameHandle()); });
    deliver([&] { push(m_game, 41803, BodyBuilder().i32(1), gameHandle()); });
    const auto cells = b->cells();
    EXPECT_EQ(child(cells[1], kTouchArea)->getTag(), -1);
    EXPECT_EQ(child(cells[3], kTouchArea)->getTag(), -1);
    EXPECT_EQ(child(cells[0], kTouchArea)->getTag(), 1);
    // Take-all answered with fewer than the cells: that many, take-all stays on; then the rest.
    AppConnect::server()->sendGetPackageItems(0);
    // An id of 0 asks for everything. With 2 taken, the first two cells still filled are cleared:
    // 0 and 2, as 1 is already empty. Cell 4 remains.
    deliver([&] { push(m_game, 41803, BodyBuilder().i32(2), gameHandle()); });
    EXPECT_EQ(child(cells[0], kTouchArea)->getTag(), -1);
    EXPECT_EQ(child(cells[2], kTouchArea)->getTag(), -1);
    EXPECT_EQ(child(cells[4], kTouchArea)->getTag(), 5);
    EXPECT_TRUE(enabled(b->getChildByTag(0)));
    AppConnect::server()->sendGetPackageItems(0);
    // Nine is more than the single entry left, so the clearing has to stop at the end of the cells
    // and the totals at 0.
    deliver([&] { push(m_game, 41803, BodyBuilder().i32(9), gameHandle()); });
    EXPECT_EQ(child(cells[4], kTouchArea)->getTag(), -1);
    EXPECT_FALSE(enabled(b->getChildByTag(0)));
    EXPECT_EQ(b->total, 0);
    EXPECT_EQ(b->loaded, 0);
}

// A take that gets no 41803 (refused, or lost with its connection) must not shift later replies
// onto the wrong cell: the player takes cell 2, then cell 4, and the reply clears cell 4.
TEST_F(ExplorationBagTest, ATakeThatGetsNoReplyLeavesTheNextReplyToItsOwnCell) {
    struct Case {
        const char* what;
        std::function<void()> between;
    };
    // The refusal names the refused request, 21803, after its text, so the take that waits for an
    // answer can be told from other requests. The second case loses the connection instead, and
    // with it the answer.
    const Case cases[] = {
        {"refused", [&] { deliver([&] { push(m_game, 49991, BodyBuilder().str("不行").i32(21803), gameHandle(), 77); }); }},
        {"reconnected",
         [&] {
             // The new connection has another handle. Waiting until it differs and the session has
             // taken it over keeps the next take from going out on the old connection.
             const uint16_t before = gameHandle();
             m_client->reconnect(m_client->host, m_client->port, true);
             ASSERT_TRUE(pumpUntil([&] { return gameHandle() != before && sessionHandle() == gameHandle(); }));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdventureLayer* s = open(20);
        AdvPackageLayer* b = bag(s);
        // The screen's bag button asks for the first page, which slides the bag in.
        harness::tap(harness::byText(s, "奖励背包"));
        deliver([&] { push(m_game, 41802, page(0, 5, 5), gameHandle()); });
        harness::advance(0.5);
        const auto cells = b->cells();
        // Takes a cell index: choosing the cell first is what enables take-one, and entry ids are
        // one higher, so take(3) sends 4.
        auto take = [&](size_t cell) {
            // A button takes no second press within its cool-down.
            harness::advance(ButtonTouchRule::kCoolDown + 0.05);
            harness::tap(child(cells[cell], kTouchArea));
            harness::tap(b->getChildByTag(1));
        };
        clearSent();
        take(1);
        ASSERT_EQ(sent(), (Sent{{21803, BodyBuilder().i32(2).bytes()}}));
        c.between();
        take(3);
        ASSERT_EQ(sent(), (Sent{{21803, BodyBuilder().i32(4).bytes()}}));
        // One answer for two takes. It belongs to the second, so cell 1 must keep its icon and the
        // count drops from 5 to 4.
        deliver([&] { push(m_game, 41803, BodyBuilder().i32(1), gameHandle()); });
        EXPECT_TRUE(harness::visibleChain(child(cells[1], kIcon)));
        EXPECT_FALSE(harness::visibleChain(child(cells[3], kIcon)));
        EXPECT_EQ(player::shownText(b->ttfItemCount), "物品数量:4");
        // The next pass needs a screen and a bag of its own, without the cells cleared in this
        // one.
        s->removeFromParent();
        harness::step();
    }
}

TEST_F(ExplorationBagTest, ThePackageButtonOpensTheHeroScreenOnTheInventory) {
    AdventureLayer* s = open(20);
    AdvPackageLayer* b = bag(s);
    ASSERT_TRUE(player::press("onPackage"));
    deliver([&] { push(m_game, 41802, page(0, 1, 1), gameHandle()); });
    stepSeconds(0.5);
    // Searched inside the bag, because the screen has a button with the same name, the one pressed
    // above to open the bag.
    ASSERT_TRUE(player::pressIn(b, "onPackage"));
    auto* heroes = dynamic_cast<WarriorInfoLayer*>(s->getChildByTag(1002));
    ASSERT_NE(heroes, nullptr);
    EXPECT_EQ(heroes->getZOrder(), 10);
    EXPECT_EQ(heroes->currTab, WarriorInfoLayer::kTabPackage);
    // The bag is put away when the hero screen opens over it.
    EXPECT_FALSE(b->shown);
}

TEST_F(ExplorationBagTest, TheModelTakesByIdOrFromTheFront) {
    Adventure* a = Adventure::getInstance();
    a->rewardBag = {{1, 0, 0, 0}, {2, 0, 0, 0}, {1, 0, 0, 0}, {3, 0, 0, 0}};
    // With an id, the entries carrying that id go, here both of those with id 1, and the count of
    // 5 makes no difference.
    a->delAdvPackageItem(1, 5);
    ASSERT_EQ(a->rewardBag.size(), 2u);
    EXPECT_EQ(a->rewardBag[0].entryId, 2);
    // With id 0 the count says how many go from the front. A negative count must remove nothing.
    a->delAdvPackageItem(0, -3);
    EXPECT_EQ(a->rewardBag.size(), 2u);
    // Entry 2 was at the front, so entry 3 moves up.
    a->delAdvPackageItem(0, 1);
    EXPECT_EQ(a->rewardBag[0].entryId, 3);
    a->delAdvPackageItem(0, 1);
    EXPECT_TRUE(a->rewardBag.empty());
}

}  // namespace
}  // namespace logintest
