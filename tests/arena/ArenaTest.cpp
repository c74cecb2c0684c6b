// The arena on its shipped layouts: the info reply opening and refreshing the panel, the reward
// cells and countdown, the ranking pages with their arrows, the rules and reward view, buying a
// challenge, claiming, the match and the reward pop-ups.
#include "ArenaFixture.h"
#include "support/PlayerView.h"
#include "Config/CampaignTables.h"
#include "Platform/TouchSwitch.h"
#include "System/Battle/Battle.h"
#include "System/Hometown/ArenaLayer.h"
#include "engine/Button.h"
#include "engine/ScrollView.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TextLabel.h"

#include <fstream>

namespace logintest {
namespace {

// Tests the arena panel through a scripted connection: open() scripts the info reply, touches the
// arena's site on the home city and returns the panel that the reply creates. From there each test
// presses buttons, compares the requests that went out with sent(), and pushes server messages
// whose effect it reads from the panel's nodes and from the Player, ArenaInfo and Battle
// singletons. Group names and ranking arrows depend on the group list, so tests that need them
// call pushGroups() before open(). The sender test and the group list test work without the panel.
struct Info {
    // The defaults are picked for the checks: group 7 is the middle of the three that pushGroups()
    // sends, so it has a neighbour on both sides, and 65 seconds reads "01:05". State 0 leaves the
    // claim disabled while the countdown runs, 1 lets it be pressed, and 2 is what the model holds
    // once the reward is claimed.
    int32_t group = 7, score = 1200, wins = 30, rank = 4, amount = 55, challenges = 3, cost = 20, seconds = 65,
            state = 0;
    // Id and amount of each reward: a hero, a prop and an equipment, each with a row in the
    // fixture's tables. Three pairs leave the fourth reward cell empty.
    std::vector<std::pair<int32_t, int32_t>> pairs{{10002, 1}, {100001, 5}, {200001, 1}};
};

// Writes the body of message 43001: nine figures in the order the fields are declared, then the
// number of pairs, then the pairs. The number is taken from the vector, so an empty `pairs` gives
// a valid body ending in 0.
BodyBuilder infoBody(const Info& i) {
    BodyBuilder b;
    b.i32(i.group).i32(i.score).i32(i.wins).i32(i.rank).i32(i.amount).i32(i.challenges).i32(i.cost).i32(i.seconds)
        .i32(i.state).i32(static_cast<int32_t>(i.pairs.size()));
    for (const auto& p : i.pairs) b.i32(p.first).i32(p.second);
    return b;
}

// A null node, or one that is not a Control, counts as disabled. Only a true result therefore
// proves that the button is there.
bool enabled(engine::Node* n) {
    auto* c = dynamic_cast<engine::Control*>(n);
    return c && c->isEnabled();
}

class ArenaTest : public ArenaFixture {
protected:
    // The arena's site touched on the home city, the server answering its request with `info`;
    // the panel once it has slid in, its buttons where a finger finds them.
    ArenaLayer* open(const Info& info = Info()) {
        // The result is null when the city did not open, the site could not be tapped, no panel
        // came, or the node is of another class; callers assert on it before going on.
        return dynamic_cast<ArenaLayer*>(openFromSite(121, 23001, 43001, infoBody(info), kTagArenaLayer));
    }
    // Delivers a ranking page as an unrequested push, so a test can show any group without
    // pressing a button. The third figure of a row is made from its place, 100 * place, so place 1
    // shows "100".
    void ranking(int32_t group, const std::vector<std::pair<int32_t, std::string>>& rows) {
        BodyBuilder b;
        b.i32(group).i32(static_cast<int32_t>(rows.size()));
        for (const auto& r : rows) b.i32(r.first).str(r.second).i32(100 * r.first);
        deliver([&] { push(m_game, 43003, b, gameHandle()); });
    }
    // Cells are found by their child order in nodeReward, which follows the order of the reply's
    // pairs.
    static engine::Node* cell(ArenaLayer* a, size_t i) { return a->nodeReward->childAt(i); }
};

// Each row gives a label, the expected request id, the call and the expected body bytes. An empty
// body means that the request is sent as a header alone. No panel is opened, so only the senders
// themselves are exercised.
TEST_F(ArenaTest, SendersOfTheArenaBossBoardsAndOtherHero) {
    AppServer* s = AppConnect::server();
    expectSenders({
        {"arena ranking", 23002, [s] { return s->sendArenaRanking(7); }, BodyBuilder().i32(7).bytes()},
        {"arena match: header only", 23003, [s] { return s->sendArenaMatch(); }, {}},
        {"arena claim", 23004, [s] { return s->sendArenaGetReward(); }, {}},
        {"arena rewards", 23005, [s] { return s->sendArenaViewReward(); }, {}},
        {"arena buy", 23006, [s] { return s->sendArenaAdd(); }, {}},
        {"boss alliance", 23102, [s] { return s->sendShowBossLeagueInfo(); }, {}},
        {"boss attack", 23103, [s] { return s->sendAttactLeagueBoss(); }, {}},
        {"boss claim", 23104, [s] { return s->sendGetBossRankReward(); }, {}},
        {"boss buy", 23105, [s] { return s->sendBuyBossAttackRes(); }, {}},
        {"board page", 21901, [s] { return s->sendRankingInfo(2, 1, 20); }, BodyBuilder().i32(2).i32(1).i32(20).bytes()},
        {"board reward", 21902, [s] { return s->sendGetRankingGift(3); }, BodyBuilder().i32(3).bytes()},
        {"war wins reward", 22615, [s] { return s->sendLeaguewarWCRewardGet(); }, {}},
        {"other hero", 20212, [s] { return s->sendPlayerWarriorInfo(4711, 10002); },
         BodyBuilder().i32(4711).i32(10002).bytes()},
        {"other hero's pieces", 20609, [s] { return s->sendPlayerWarriorEqui(4711, 10002); },
         BodyBuilder().i32(4711).i32(10002).bytes()},
    });
}

// The default reply is checked figure by figure, then the countdown is run to its end, and last a
// second reply is pushed at the open panel. The group list is pushed first because the reply
// carries only the number 7; the name comes from that list.
TEST_F(ArenaTest, TheInfoReplyOpensThePanelWithItsFiguresAndRewardCells) {
    pushGroups();
    // The site's touch put up the city's loading; the reply took it down.
    ArenaLayer* a = open();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getZOrder(), 10);
    EXPECT_FALSE(home()->isLoadingShown());
    // The slide ends on the origin; the figures are read there.
    EXPECT_EQ(a->getPosition(), engine::Point(0, 0));
    EXPECT_EQ(player::shownText(a->ttfCount), "3");
    EXPECT_EQ(player::shownText(a->ttfAmount), "55");
    EXPECT_EQ(player::shownText(a->ttfAddCost), "20");
    EXPECT_EQ(player::shownText(a->ttfIntegral), "1200");
    EXPECT_EQ(player::shownText(a->ttfRanking), "4");
    EXPECT_EQ(player::shownText(a->ttfWinCount), "30");
    EXPECT_EQ(player::shownText(a->ttfGroup), "白银");
    EXPECT_EQ(player::shownText(a->ttfName), "ann");
    // With three pairs the fourth cell gets no reward and its icon keeps the tag -1, while a
    // filled cell's icon carries the reward's id as its tag.
    EXPECT_EQ(cell(a, 3)->childAt(0)->getTag(), -1);
    EXPECT_EQ(cell(a, 1)->childAt(0)->getTag(), 100001);
    // Child 4 of a cell is the amount, here the 5 of the pair {100001, 5}.
    EXPECT_EQ(player::shownText(cell(a, 1)->childAt(4)), "5");
    EXPECT_FALSE(enabled(a->btnGetReward));
    EXPECT_EQ(player::shownText(a->ttfRwardTime), "01:05");
    // The label at child 18 of the figures grew by 100 and moved down 20.
    EXPECT_EQ(a->nodeArena->childAt(18)->getPositionY(), 220 - 20);
    // Only as many cells are shown as the reply has pairs.
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(player::shown(cell(a, i))) << i;
    EXPECT_FALSE(player::shown(cell(a, 3)));
    // The hero's grade 4 frames its cell; the grade 1 of nobody here would not.
    EXPECT_TRUE(player::shown(cell(a, 0)->childAt(2)));
    // The countdown enables the claim on its 65th second, then stops.
    stepSeconds(60.0);
    // About five of the 65 seconds are left, so the claim must still be closed.
    EXPECT_FALSE(enabled(a->btnGetReward));
    // Takes the text before each step, so after the loop it holds what was shown just before the
    // step that enabled the claim.
    std::string lastShown;
    int more = 0;
    // The limit of 10 ends the loop with a failed check instead of a hang if the button never
    // becomes enabled.
    while (!enabled(a->btnGetReward) && more < 10) {
        lastShown = player::shownText(a->ttfRwardTime);
        stepSeconds(1.0);
        ++more;
    }
    EXPECT_TRUE(enabled(a->btnGetReward));
    EXPECT_EQ(lastShown, "00:01");
    // 65 - 60 leaves five steps; the sixth allows for where in a second the ticks fall.
    EXPECT_LE(more, 6);
    EXPECT_FALSE(a->isScheduled(&ArenaLayer::rewardTick));

    // A second reply refreshes the open panel.
    Info again;
    // Every value set here differs from the first reply, so an old figure left on the panel would
    // show. The empty pair list must hide the whole reward node.
    again.challenges = 9;
    again.seconds = 0;
    again.state = 2;
    again.pairs = {};
    deliver([&] { push(m_game, 43001, infoBody(again), gameHandle()); });
    // The same pointer proves that the reply refreshed the panel in place and did not put a second
    // one on the city.
    EXPECT_EQ(home()->getChildByTag(kTagArenaLayer), a);
    EXPECT_EQ(player::shownText(a->ttfCount), "9");
    EXPECT_FALSE(player::shown(a->nodeReward));
}

// With state 1 and no time left the claim is open from the start and rewardTick is never
// scheduled. The negative value must behave like zero and not start a countdown.
TEST_F(ArenaTest, NoOrNegativeRewardSecondsRunNoCountdown) {
    for (int seconds : {0, -5}) {
        SCOPED_TRACE(seconds);
        Info info;
        info.seconds = seconds;
        info.state = 1;
        ArenaLayer* a = open(info);
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->isScheduled(&ArenaLayer::rewardTick));
        EXPECT_TRUE(enabled(a->btnGetReward));
        ASSERT_TRUE(player::press("onClose"));
        stepSeconds(0.5);
        // The panel must be gone before the second pass. Otherwise the next reply would refresh
        // the old panel, and the test would no longer cover opening with -5.
        ASSERT_EQ(home()->getChildByTag(kTagArenaLayer), nullptr);
    }
}

// Neighbours come from the position in the pushed list 5, 7, 9 and not from the numbers
// themselves.
TEST_F(ArenaTest, RankingArrowsFollowTheGroupList) {
    pushGroups();
    ArenaLayer* a = open();
    ASSERT_NE(a, nullptr);
    struct Case {
        int32_t group;
        bool previous, next;
        const char* name;
    };
    // The first group has no previous one and the last has no next one. Group 8 lies between 7 and
    // 9 but is not in the list, so it gets neither arrow nor name.
    const Case cases[] = {{7, true, true, "白银"}, {5, false, true, "青铜"}, {9, true, false, "黄金"}, {8, false, false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        ranking(c.group, {{1, "x"}});
        // In nodeRanking the child tagged 1 is the arrow to the previous group and the child
        // tagged 2 the arrow to the next.
        EXPECT_EQ(player::shown(a->nodeRanking->getChildByTag(1)), c.previous);
        EXPECT_EQ(player::shown(a->nodeRanking->getChildByTag(2)), c.next);
        EXPECT_EQ(player::shownText(a->ttfRGroup), c.name);
        // The group from the message is kept even when the list does not know it.
        EXPECT_EQ(a->shownGroup, c.group);
    }
}

TEST_F(ArenaTest, RankingRequestsAndRows) {
    pushGroups();
    ArenaLayer* a = open();
    ASSERT_NE(a, nullptr);
    // Drops the requests made while the panel was opening, so the next comparison sees only what
    // the press sends.
    clearSent();
    ASSERT_TRUE(player::press("onRanking"));
    EXPECT_TRUE(a->isLoadingShown());
    // The first page asked for is the player's own group, the 7 from the info reply.
    EXPECT_EQ(sent(), (Sent{{23002, BodyBuilder().i32(7).bytes()}}));

    ranking(7, {{1, "ann"}, {4, "bob"}});
    EXPECT_FALSE(a->isLoadingShown());
    EXPECT_TRUE(player::shown(a->nodeRanking));
    EXPECT_FALSE(player::shown(a->nodeArena));
    EXPECT_FALSE(enabled(a->btnRanking));
    EXPECT_TRUE(enabled(a->btnArena));
    auto* sv = dynamic_cast<engine::ScrollView*>(a->svRList);
    ASSERT_NE(sv, nullptr);
    engine::Node* list = sv->getContainer();
    ASSERT_EQ(list->childrenCount(), 2u);
    // Two rows of 48 each make 96. The first row sits at 48 and the second at 0, since y grows
    // upwards.
    EXPECT_EQ(list->getContentSize().height, 96);
    // Moves the container so that its upper edge meets the top of the view; a list shorter than
    // the view would otherwise start at the bottom.
    EXPECT_EQ(list->getPositionY(), sv->getViewSize().height - 96);
    engine::Node* first = list->childAt(0);
    engine::Node* second = list->childAt(1);
    EXPECT_EQ(first->getPositionY(), 48);
    EXPECT_EQ(second->getPositionY(), 0);
    // Children 1 to 3 are the medals for the first three places. Child 4 is the place as a number,
    // shown from place 4 on, so a row shows one or the other.
    EXPECT_TRUE(player::shown(first->childAt(1)));
    EXPECT_FALSE(player::shown(first->childAt(4)));
    EXPECT_EQ(player::shownText(first->childAt(5)), "ann");
    EXPECT_EQ(player::shownText(first->childAt(6)), "100");
    for (size_t m = 1; m <= 3; ++m) EXPECT_FALSE(player::shown(second->childAt(m))) << m;
    EXPECT_EQ(player::shownText(second->childAt(4)), "4");

    // The previous arrow asks for group 5; with group 7's rows shown again, the next asks for 9.
    clearSent();
    ASSERT_TRUE(player::tap(a->nodeRanking->getChildByTag(1)));
    EXPECT_EQ(sent(), (Sent{{23002, BodyBuilder().i32(5).bytes()}}));
    ranking(7, {{1, "ann"}});
    ASSERT_TRUE(player::tap(a->nodeRanking->getChildByTag(2)));
    // No clearSent() is needed in between: reading sent() also empties it, so the request for
    // group 5 is no longer in the list.
    EXPECT_EQ(sent(), (Sent{{23002, BodyBuilder().i32(9).bytes()}}));
    ranking(9, {{1, "cy"}});
    EXPECT_EQ(player::shownText(a->ttfRGroup), "黄金");

    // Back to the figures.
    ASSERT_TRUE(player::press("onArena"));
    EXPECT_TRUE(player::shown(a->nodeArena));
    EXPECT_FALSE(player::shown(a->nodeRanking));
    // The button of the page being shown is the disabled one, as btnRanking was on the ranking
    // page.
    EXPECT_FALSE(enabled(a->btnArena));
}

// pushGroups() is left out on purpose: the group list is empty, so no group can be found in it and
// the rows must still be shown.
TEST_F(ArenaTest, ARankingOfAGroupTheListLacksShowsNoNameAndNoArrows) {
    ArenaLayer* a = open();
    ASSERT_NE(a, nullptr);
    ranking(42, {{2, "z"}});
    EXPECT_EQ(player::shownText(a->ttfRGroup), "");
    EXPECT_FALSE(player::shown(a->nodeRanking->getChildByTag(1)));
    EXPECT_FALSE(player::shown(a->nodeRanking->getChildByTag(2)));
    // The second medal for place 2.
    engine::Node* row = dynamic_cast<engine::ScrollView*>(a->svRList)->getContainer()->childAt(0);
    EXPECT_TRUE(player::shown(row->childAt(2)));
}

// The rewards and the rules share one view, nodeView. The tag of its title tells which is shown: 1
// for the rewards, 0 for the rules.
TEST_F(ArenaTest, TheRewardViewAndTheRulesSlideOverThePanel) {
    ArenaLayer* a = open();
    ASSERT_NE(a, nullptr);
    clearSent();
    ASSERT_TRUE(player::press("onViewReward"));
    EXPECT_EQ(sent(), (Sent{{23005, {}}}));
    BodyBuilder tiers;
    // Two tiers, each written as first place, last place, number of rewards and then id and amount
    // pairs. The first covers place 1 alone with one reward, the second places 4 to 10 with two.
    tiers.i32(2).i32(1).i32(1).i32(1).i32(100001).i32(3).i32(4).i32(10).i32(2).i32(10002).i32(1).i32(200001).i32(2);
    deliver([&] { push(m_game, 43002, tiers, gameHandle()); });
    EXPECT_EQ(a->ttfViewTitle->getTag(), 1);
    engine::Node* list = dynamic_cast<engine::ScrollView*>(a->svView)->getContainer();
    ASSERT_EQ(list->childrenCount(), 2u);
    // Two tiers of 120 each give 240, the first tier on top.
    EXPECT_EQ(list->getContentSize().height, 240);
    EXPECT_EQ(list->childAt(0)->getPositionY() - list->childAt(1)->getPositionY(), 120);
    // Only the view moves, down to the origin; its title and tiers are read there.
    stepSeconds(0.5);
    EXPECT_EQ(a->nodeView->getPosition(), engine::Point(0, 0));
    EXPECT_EQ(a->getPosition(), engine::Point(0, 0));
    EXPECT_EQ(player::shownText(a->ttfViewTitle), "竞技场奖励");
    // A tier whose first and last place are equal shows one number; the other shows its range,
    // "4~10".
    EXPECT_EQ(player::shownText(list->childAt(0)->childAt(4)), "1");
    EXPECT_EQ(player::shownText(list->childAt(1)->childAt(4)), "4~10");
    EXPECT_TRUE(player::shown(list->childAt(1)->childAt(1)));
    EXPECT_FALSE(player::shown(list->childAt(1)->childAt(2)));

    ASSERT_TRUE(player::press("onCloseView"));
    stepSeconds(0.5);
    // The closed view is parked one panel height up, which is also where the next slide begins.
    EXPECT_EQ(a->nodeView->getPositionY(), a->getContentSize().height);
    // Right at the touch, before a frame has run, the view starts from the panel's height.
    engine::Control* rules = player::button("onViewDetail");
    ASSERT_NE(rules, nullptr);
    EXPECT_TRUE(player::touch(rules));
    EXPECT_EQ(a->nodeView->getPositionY(), a->getContentSize().height);
    EXPECT_EQ(a->ttfViewTitle->getTag(), 0);
    stepSeconds(0.5);
    EXPECT_EQ(a->nodeView->getPosition(), engine::Point(0, 0));
    EXPECT_EQ(player::shownText(a->ttfViewTitle), "竞技场规则");
}

// Buying needs a confirmation and claiming does not. In both cases the figures are checked after
// the server's reply.
TEST_F(ArenaTest, BuyingAndClaiming) {
    Info info;
    // State 1 opens the claim although the reply still names 65 seconds.
    info.state = 1;
    ArenaLayer* a = open(info);
    ASSERT_NE(a, nullptr);
    clearSent();
    ASSERT_TRUE(player::press("onAdd"));
    EXPECT_TRUE(player::shown(a->nodeAddTip));
    ASSERT_TRUE(player::press("onAddCancel"));
    EXPECT_FALSE(player::shown(a->nodeAddTip));
    // Opening the question and cancelling it must not send anything.
    EXPECT_TRUE(sent().empty());
    ASSERT_TRUE(player::press("onAdd"));
    ASSERT_TRUE(player::press("onAddConfirm"));
    EXPECT_FALSE(player::shown(a->nodeAddTip));
    EXPECT_EQ(sent(), (Sent{{23006, {}}}));
    deliver([&] { push(m_game, 43005, BodyBuilder().i32(4), gameHandle()); });
    EXPECT_EQ(player::shownText(a->ttfCount), "4");
    // The new count has to reach the player model as well as the label.
    EXPECT_EQ(Player::getInstance()->arenaFigures[kArenaChallenges], 4);

    EXPECT_TRUE(enabled(a->btnGetReward));
    ASSERT_TRUE(player::press("onGetReward"));
    EXPECT_EQ(sent(), (Sent{{23004, {}}}));
    // The claim's reply has no body, so the client itself moves the state on to 2, which closes
    // the button.
    deliver([&] { push(m_game, 43004, BodyBuilder(), gameHandle()); });
    EXPECT_EQ(Player::getInstance()->arenaRewardState, 2);
    EXPECT_FALSE(enabled(a->btnGetReward));
}

// The battle must be set up at the press, because no reply to the match request is scripted here.
TEST_F(ArenaTest, TheMatchSetsUpTheArenaBattle) {
    ArenaLayer* a = open();
    ASSERT_NE(a, nullptr);
    // Battle is a singleton and may still hold the story file of an earlier fight. An arena match
    // has to empty it.
    Battle::getInstance()->storyFile = "left over";
    clearSent();
    ASSERT_TRUE(player::press("onMatch"));
    Battle* b = Battle::getInstance();
    EXPECT_EQ(b->battleType, kBattleTypeArena);
    EXPECT_TRUE(b->storyFile.empty());
    // The expected music and background are read from scenario row 1, which the fixture writes, so
    // the test follows the table and not a copied literal.
    const LevelItem* row = ConfigSFB::getInstance()->getItem(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(b->battleMusic, row->battle_sound);
    EXPECT_EQ(b->background, row->scene);
    EXPECT_EQ(b->backgroundSheet, row->plistBg);
    EXPECT_TRUE(a->isLoadingShown());
    EXPECT_EQ(sent(), (Sent{{23003, {}}}));
    // Since no answer comes, the loading goes away through its own timeout; 30.1 seconds lies just
    // past it.
    stepSeconds(30.1);
    EXPECT_FALSE(a->isLoadingShown());
}

TEST_F(ArenaTest, ATapOnARewardCellOpensItsPopUpAndTheNextTapHidesIt) {
    ArenaLayer* a = open();
    ASSERT_NE(a, nullptr);
    struct Case {
        size_t cell;
        // A pointer to member lets the table name the pop-up before the panel's fields are read,
        // so one loop serves all three kinds.
        engine::Node* ArenaLayer::*popup;
    };
    // The reward's kind selects the pop-up: the prop in cell 1 opens nodeItem, the equipment in
    // cell 2 nodeEquip and the hero in cell 0 nodeInfo.
    const Case cases[] = {{1, &ArenaLayer::nodeItem}, {2, &ArenaLayer::nodeEquip}, {0, &ArenaLayer::nodeInfo}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_TRUE(player::touch(cell(a, c.cell)->childAt(0)));
        harness::step();
        EXPECT_TRUE(player::shown(a->*c.popup));
        for (engine::Node* other : {a->nodeItem, a->nodeEquip, a->nodeInfo})
            if (other != a->*c.popup) {
                EXPECT_FALSE(player::shown(other));
            }
        // A tap in the corner, away from the cell, must close whichever pop-up is open; the next
        // pass relies on starting with none.
        harness::tap(engine::Point(10, 10));
        harness::step();
        EXPECT_FALSE(a->popupShown());
    }
    // The item tooltip's figures.
    EXPECT_TRUE(player::touch(cell(a, 1)->childAt(0)));
    harness::step();
    // The tooltip's labels are found by tag: 0 is the name, 2 the price and 5 the description of
    // prop 100001.
    EXPECT_EQ(player::shownText(a->nodeItem->getChildByTag(0)), "药水");
    EXPECT_EQ(player::shownText(a->nodeItem->getChildByTag(2)), "50");
    EXPECT_EQ(player::shownText(a->nodeItem->getChildByTag(4)->childAt(1)), "3");
    EXPECT_EQ(player::shownText(a->nodeItem->getChildByTag(5)), "回复体力");
}

// Removal waits for the slide to end, so the half second has to pass before the panel is looked
// up.
TEST_F(ArenaTest, CloseSlidesThePanelOutAndRemovesIt) {
    ArenaLayer* a = open();
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(player::press("onClose"));
    stepSeconds(0.5);
    EXPECT_EQ(home()->getChildByTag(kTagArenaLayer), nullptr);
}

TEST_F(ArenaTest, AMissingMemberRaisesTheBoxAndThePanelStillOpens) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Writes a layout under the panel's own file name with a single member, ttfCount. It has to
    // exist before open() loads the panel.
    std::ofstream(files->getWritablePath() + "Build-arena.ccbi")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<layout version=\"1\"><layer class=\"ArenaLayer\" "
           "size=\"960,640\"><label member=\"ttfCount\" text=\"x\"/></layer></layout>\n";
    // The paths are searched in order, so the list is emptied and the writable folder put first.
    // Were the shipped resources ahead of it, the full layout would be loaded and nothing would be
    // missing.
    files->clearSearchPaths();
    files->addSearchPath(files->getWritablePath());
    files->addSearchPath(GAME_RESOURCES_DIR);
    files->addSearchPath(GAME_PICTURES_DIR);
    ArenaLayer* a = open();
    ASSERT_NE(a, nullptr);
    int boxes = 0;
    // city() clears the recorder once the home city is up, so the boxes counted here come from
    // opening the panel.
    for (const auto& b : engine::LogRecorder::messageBoxes()) boxes += b.title == "Assert error";
    // The number depends on the members the layer binds besides ttfCount, so it has to change with
    // that set.
    EXPECT_EQ(boxes, 26);
    EXPECT_EQ(player::shownText(a->ttfCount), "3");
    // What is missing is skipped. This layout binds no button to either selector, so no finger
    // reaches them: they are called directly.
    a->resolveSelector("onRanking")(nullptr, 0);
    ranking(7, {{1, "x"}});
    a->resolveSelector("onViewDetail")(nullptr, 0);
    stepSeconds(1.0);
}

// The second push replaces the list and does not add to it: group 7 loses its name. -1 stands for
// no neighbour at either end of the list.
TEST_F(ArenaTest, GroupsAreCopiedAndALogOffClearsThem) {
    pushGroups();
    ArenaInfo* groups = ArenaInfo::getInstance();
    ASSERT_EQ(groups->groupCount, 3);
    // A later, longer push rebuilds the message's list: the model keeps its own copy meanwhile.
    BodyBuilder b;
    b.i32(4).i32(1).str("a").i32(2).str("b").i32(3).str("c").i32(4).str("d");
    deliver([&] { push(m_game, 43006, b, gameHandle()); });
    EXPECT_EQ(groups->groupCount, 4);
    EXPECT_EQ(groups->groupName(4), "d");
    EXPECT_EQ(groups->groupName(7), "");
    EXPECT_EQ(groups->nextGroup(4), -1);
    EXPECT_EQ(groups->preGroup(1), -1);
    EXPECT_EQ(groups->preGroup(3), 2);
    // Resetting the player must empty ArenaInfo too, although it is a separate singleton.
    Player::getInstance()->reset();
    EXPECT_EQ(groups->groupCount, 0);
    EXPECT_EQ(groups->groupName(1), "");
}

}  // namespace
}  // namespace logintest
