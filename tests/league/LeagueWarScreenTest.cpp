// The alliance-war screen on the scripted game server: entering through the mine reply, the command
// panel for every kind of mine, the commands at the peer, the clocks, the reward area, silver, the
// top three, the buff, the drawer, chat and the way home.
#include <climits>

#include "LeagueWarFixture.h"

#include "Common/CommonDefine.h"
#include "Config/CampaignTables.h"
#include "System/Charts/ChartsLayer.h"
#include "System/Chat/ChatLayer.h"
#include "System/Hometown/HometownScene.h"
#include "engine/Log.h"

#include <algorithm>
#include <map>
#include "support/PlayerView.h"

namespace {

using namespace leaguewartest;

// Adds nothing to the fixture and serves to group the tests. They share one pattern: enter the war
// screen with enter() or enterWith(), push replies by message number with reply(), then read the
// layer's nodes and the requests the peer has received.
class LeagueWarScreen : public LeagueWarTest {};

// The press alone does not bring the screen up: the 42602 reply starts the scene change, so the
// layer is looked up after that reply and one further frame.
TEST_F(LeagueWarScreen, TheMineReplyOutsideTheWarOpensTheScreen) {
    awaitReady();
    ASSERT_TRUE(player::press("onLeagueWar"));
    // The scene changes on a frame after the reply's (the delivery may have stepped past it).
    reply(42602, minesBody({}));
    harness::step();
    LeagueWarLayer* w = war();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getTag(), 921);
    EXPECT_EQ(Player::getInstance()->gameState, kGameStateLeagueWar);
    // No 42603 reply has come yet, and the claim button stays off until one reports a waiting
    // count above zero.
    EXPECT_FALSE(enabled(w->btnGetProp)) << "no props waiting";
    EXPECT_FALSE(visible(w->nodeRankList));
    EXPECT_FALSE(visible(w->nodeCDTime));
    ASSERT_NE(w->getSvContainer(), nullptr) << "the board is read with the screen";
    // Dispatch runs again: a later reply reaches the new screen.
    reply(42616, BodyBuilder().i32(4));
    EXPECT_EQ(LeagueInfo::getInstance()->failedCount, 4);
}

// The failure count is stored in LeagueInfo by the 42616 reply, read by the screen entered
// afterwards and set back to 0 there. Each failure is worth 20 percent: 2 gives 40 and 3 gives 60.
// INT32_MAX gives 2147483647 * 20 = 42949672940, which needs more than 32 bits, and a negative
// count counts as no buff.
TEST_F(LeagueWarScreen, TheBuffShowsOnceAfterTheDelay) {
    struct Case {
        int32_t failed;
        bool shown;
        // Compared when shown is true, so the hidden rows leave it empty.
        const char* text;
    } cases[] = {{0, false, ""},
                 {2, true, "全属性+40%"},
                 {3, true, "全属性+60%"},
                 // The server's count at the limits of an int: the percent is not wrapped.
                 {INT32_MAX, true, "全属性+42949672940%"},
                 {INT32_MIN, false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failed);
        // Sent before entering, because the screen takes the count over from LeagueInfo.
        reply(42616, BodyBuilder().i32(c.failed));
        LeagueWarLayer* w = enter();
        ASSERT_NE(w, nullptr);
        // Long enough for the delayed buff to be up; the test does not pin the exact delay.
        harness::advance(2.0);
        EXPECT_EQ(visible(w->nodeBuff), c.shown);
        if (c.shown) {
            EXPECT_EQ(text(w->nodeBuff->getChildByTag(1)), c.text);
            EXPECT_FALSE(visible(w->nodeBuff->getChildByTag(2)));
            ASSERT_TRUE(player::pressIn(w->nodeBuff, "onBuffTip"));
            // Child 3 is the explanation that the press on the buff opens.
            EXPECT_TRUE(visible(w->nodeBuff->getChildByTag(3)));
        }
        // Checked for the hidden rows too: the count is used up even when it gives no buff, as
        // with INT32_MIN.
        EXPECT_EQ(LeagueInfo::getInstance()->failedCount, 0);
        // Home and back in: the count was used up.
        ASSERT_NO_FATAL_FAILURE(leave());
        ASSERT_NE(enter(), nullptr);
        harness::advance(2.0);
        // Looked up again through war(), since w belongs to the screen that was left.
        EXPECT_FALSE(visible(war()->nodeBuff));
        ASSERT_NO_FATAL_FAILURE(leave());
    }
}

// The command panel for one tapped mine.
struct S_PanelCase {
    // Names the row in a failure message through SCOPED_TRACE.
    const char* what;
    // The player's alliance in the war. With 0 the order button stays off even when orderRight is
    // 1, as the first row shows.
    int32_t warLeague;
    // The mine the player stands on, where the roads start; 0 means none, and the table has roads
    // from 0 as well.
    int32_t current;
    int32_t mine;
    // 1 switches the order and cancel buttons on, provided the player's alliance is in the war.
    int32_t orderRight;
    // The rally mine, 0 for none. When it is the tapped mine, cancel takes the place of order.
    int32_t ordered;
    // enabled / shown of attack, move, summon, order, cancel; check is always on.
    bool attackOn, attackShown, moveOn, moveShown, summonOn, orderOn, orderShown, cancelShown;
};

// Each row enters the screen anew, taps one mine and answers the tap's request. Who owns the mine
// and whether a road leads there decide the buttons. For example, from 3 to enemy mine 4 there is
// a road, so attack is on and move is hidden; from 4 to own mine 1 there is none, so neither is
// on.
TEST_F(LeagueWarScreen, CommandPanelForEveryKindOfMine) {
    // Roads from the table: 0 -> 2, 3; 1 -> 2, 3; 3 -> 1, 4, 6.
    const S_PanelCase cases[] = {
        {"no alliance: check only", 0, 3, 4, 1, 0, false, true, false, true, false, false, true, false},
        {"own mine: summon, move shown off", kOwnLeague, 3, 3, 0, 0, false, true, false, true, true, false, true, false},
        {"own alliance's mine with a road: move", kOwnLeague, 3, 1, 0, 0, false, false, true, true, false, false, true,
         false},
        {"own alliance's mine without a road: nothing", kOwnLeague, 4, 1, 0, 0, false, true, false, true, false, false,
         true, false},
        {"enemy mine with a road: attack", kOwnLeague, 3, 4, 0, 0, true, true, false, false, false, false, true, false},
        {"on no mine: the roads from 0", kOwnLeague, 0, 3, 0, 0, false, false, true, true, false, false, true, false},
        {"order right: order and cancel on", kOwnLeague, 3, 4, 1, 0, true, true, false, false, false, true, true, false},
        {"the ordered mine shows cancel", kOwnLeague, 3, 4, 1, 4, true, true, false, false, false, true, false, true},
    };
    for (const S_PanelCase& c : cases) {
        SCOPED_TRACE(c.what);
        S_MinesReply r;
        r.warLeagueId = c.warLeague;
        r.currentMine = c.current;
        r.orderRight = c.orderRight;
        r.orderedMine = c.ordered;
        r.mines = nineMines();
        LeagueWarLayer* w = enterWith(r);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(tapMine(c.mine));
        EXPECT_TRUE(LeagueInfo::getInstance()->commandPending) << "set before the request leaves";
        // The tap's own request is answered with the same board. This reply lowers the pending
        // flag, and the panel is read after it, so its buttons rest on the board just received.
        reply(42602, minesBody(r));
        EXPECT_FALSE(LeagueInfo::getInstance()->commandPending);
        EXPECT_TRUE(visible(w->nodeCommand));
        EXPECT_TRUE(enabled(w->btnCheck));
        // Attack and move follow one rule in all the rows: the one that is on hides the other, and
        // when neither is on both are shown switched off.
        EXPECT_EQ(enabled(w->btnAttack), c.attackOn);
        EXPECT_EQ(visible(w->btnAttack), c.attackShown);
        EXPECT_EQ(enabled(w->btnMove), c.moveOn);
        EXPECT_EQ(visible(w->btnMove), c.moveShown);
        EXPECT_EQ(enabled(w->btnSummu), c.summonOn);
        EXPECT_EQ(enabled(w->btnOrder), c.orderOn);
        // Cancel is switched on by the same right as order, even in rows where it is not shown.
        EXPECT_EQ(enabled(w->btnCancelOrder), c.orderOn);
        // Order and cancel are never shown together: in every row exactly one of the two is
        // visible.
        EXPECT_EQ(visible(w->btnOrder), c.orderShown);
        EXPECT_EQ(visible(w->btnCancelOrder), c.cancelShown);
        // The next row needs a screen built from its own reply, so this one is left first.
        ASSERT_NO_FATAL_FAILURE(leave());
    }
}

// A mine without an owner is treated like an enemy's: with a road to it, attack is on and move is
// hidden.
TEST_F(LeagueWarScreen, AnEmptyMineWithARoadCanBeAttacked) {
    S_MinesReply r;
    r.currentMine = 5;
    r.mines = nineMines();  // 8 belongs to nobody; the table leads 5 -> 8
    LeagueWarLayer* w = enterWith(r);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(tapMine(8));
    reply(42602, minesBody(r));
    EXPECT_TRUE(enabled(w->btnAttack));
    EXPECT_TRUE(visible(w->btnAttack));
    EXPECT_FALSE(visible(w->btnMove));
}

// All rows run on one screen, and before each the board is answered again with that row's rally
// mine. Attack and move share request 22605, which carries just the mine's number; cancelling is
// the order request 22613 with mine 0.
TEST_F(LeagueWarScreen, CommandsReachThePeer) {
    S_MinesReply r;
    r.currentMine = 3;
    r.orderRight = 1;
    r.mines = nineMines();
    LeagueWarLayer* w = enterWith(r);
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* what;
        int mine;
        int32_t ordered;  // the rally mine the board's reply names
        const char* button;
        // Message number and exact body of every request the press must send. Check sends two,
        // 22606 and 22607, both with the mine, page values 1 and 20.
        std::vector<std::pair<uint16_t, Bytes>> expected;
    } cases[] = {
        {"attack", 4, 0, "onAttack", {{22605, BodyBuilder().i32(4).bytes()}}},
        {"move", 1, 0, "onMove", {{22605, BodyBuilder().i32(1).bytes()}}},
        {"order", 6, 0, "onOrder", {{22613, BodyBuilder().i32(6).bytes()}}},
        {"cancel the order", 6, 6, "onCancelOrder", {{22613, BodyBuilder().i32(0).bytes()}}},
        {"check",
         4,
         0,
         "onCheck",
         {{22606, BodyBuilder().i32(4).i32(1).i32(20).bytes()}, {22607, BodyBuilder().i32(4).i32(1).i32(20).bytes()}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        r.orderedMine = c.ordered;
        ASSERT_TRUE(tapMine(c.mine));
        reply(42602, minesBody(r));
        std::map<uint16_t, size_t> before;
        // Counted per number beforehand, because attack and move both send 22605 and the earlier
        // request must not pass for the later one.
        for (const auto& e : c.expected) before[e.first] = count(e.first);
        Battle::getInstance()->battleType = kBattleTypeReplay;
        ASSERT_TRUE(player::pressIn(w->nodeCommand, c.button));
        EXPECT_FALSE(LeagueInfo::getInstance()->commandPending);
        // The loading indicator stays up until an answer or its time-out; the row ends by running
        // into the time-out.
        EXPECT_TRUE(w->isLoadingShown());
        for (const auto& e : c.expected) {
            const std::vector<Bytes> bodies = requests(e.first);
            ASSERT_EQ(bodies.size(), before[e.first] + 1);
            EXPECT_EQ(bodies.back(), e.second);
        }
        // Unanswered: the player waits out the loading, then touches the board elsewhere.
        stepSeconds(LeagueWarLayer::kLoadingSeconds + 0.1);
        // The touch on an empty spot leaves the board ready for the next tap. Order and cancel
        // both tap mine 6, so its button has to work a second time.
        player::tap(engine::Point(900, 300));
    }
}

TEST_F(LeagueWarScreen, AttackPreparesTheLeagueWarBattle) {
    S_MinesReply r;
    LeagueWarLayer* w = commandPanelOf(4, r);
    ASSERT_NE(w, nullptr);
    Battle* battle = Battle::getInstance();
    // Raised by hand, so that finding it lowered after the press proves the battle was reset
    // before it was set up.
    battle->replay = true;
    ASSERT_TRUE(player::pressIn(w->nodeCommand, "onAttack"));
    EXPECT_EQ(battle->battleType, kBattleTypeLeagueWar);
    EXPECT_FALSE(battle->replay) << "reset first";
    EXPECT_EQ(battle->battleMusic, "war.mp3");
    // Background and sheet are compared with the table's row, so a change of the artwork in the
    // table does not break the test.
    EXPECT_EQ(battle->background, ConfigPVPBattle::getInstance()->getItem(4)->background);
    EXPECT_EQ(battle->backgroundSheet, ConfigPVPBattle::getInstance()->getItem(4)->plist);
    // The panel closes on the press itself; no reply has been sent.
    EXPECT_FALSE(visible(w->nodeCommand));
}

// The selected option maps to a troop count: option 2 is chosen with onSelect02 and sends mine 3
// with 10 troops. The player stands on mine 3, which is what switches the summon button on.
TEST_F(LeagueWarScreen, SummonOptionsSendOneTenFifty) {
    S_MinesReply r;
    r.currentMine = 3;
    r.mines = nineMines();
    LeagueWarLayer* w = enterWith(r);
    ASSERT_NE(w, nullptr);
    for (auto [option, troops] : {std::pair{1, 1}, std::pair{2, 10}, std::pair{3, 50}}) {
        SCOPED_TRACE(option);
        ASSERT_TRUE(tapMine(3));
        reply(42602, minesBody(r));
        ASSERT_TRUE(player::pressIn(w->nodeCommand, "onSummu"));
        EXPECT_TRUE(visible(w->nodeSummu));
        EXPECT_FALSE(visible(w->nodeCommand));
        // Every opening starts at option 1. The second and third passes prove it, as the pass
        // before left another option or the same box behind.
        EXPECT_EQ(w->summonOption, 1);
        const std::string select = "onSelect0" + std::to_string(option);
        ASSERT_TRUE(player::pressIn(w->nodeSummu, select));
        // The children tagged 1 to 3 mark the choice, and just the chosen one may be visible.
        for (int tag = 1; tag <= 3; ++tag) EXPECT_EQ(visible(w->nodeSummu->getChildByTag(tag)), tag == option);
        ASSERT_TRUE(player::pressIn(w->nodeSummu, "onTipSummu"));
        // The last request is taken, since those of the earlier passes are still in the list.
        EXPECT_EQ(requests(22612).back(), BodyBuilder().i32(3).i32(troops).bytes());
        ASSERT_TRUE(player::pressIn(w->nodeSummu, "onCancel"));
        EXPECT_FALSE(visible(w->nodeSummu));
    }
}

// Two of the three buttons depend on the state: silver needs a sum on the player's own mines and
// the prop button a waiting prop, so both are supplied before the presses.
TEST_F(LeagueWarScreen, PropSilverAndHelpButtonsSendTheirRequests) {
    S_MinesReply r;
    r.mines = nineMines();  // silver on the own mines
    LeagueWarLayer* w = enterWith(r);
    ASSERT_NE(w, nullptr);
    reply(42603, BodyBuilder().i32(3).i32(8).i32(2));  // two props waiting
    for (const char* button : {"onGetProp", "onGetSilver", "onHelper"}) ASSERT_TRUE(player::pressIn(w, button)) << button;
    // Comparing with a list of one empty body checks two things at once: the request was sent
    // exactly once, and it carries no data.
    EXPECT_EQ(requests(22604), std::vector<Bytes>{Bytes{}});
    EXPECT_EQ(requests(22611), std::vector<Bytes>{Bytes{}});
    EXPECT_EQ(requests(22614), std::vector<Bytes>{Bytes{}});
}

// The first value of the reply picks the caption, 1 for the end of the war and 0 for its start,
// and the second is the seconds left. 3725 is 3600 + 2 * 60 + 5, shown as 1:02:05.
TEST_F(LeagueWarScreen, WarClockCountsDownAndStops) {
    LeagueWarLayer* w = enter();
    ASSERT_NE(w, nullptr);
    // The war-info reply inside the war sets the clock.
    reply(42601, warInfo(1, 3725, 0, 0));
    EXPECT_EQ(text(w->ttfState), "后盟战结束");
    EXPECT_EQ(text(w->ttfStartTime), "1:02:05");
    // A little over one second, so that the one-second tick has surely run.
    harness::advance(1.01);
    EXPECT_EQ(text(w->ttfStartTime), ctimeString(3724, true));

    reply(42601, warInfo(0, 2, 0, 0));
    EXPECT_EQ(text(w->ttfState), "后盟战开启");
    const size_t mineRequests = count(22602);
    // Well past the two seconds given, to show that the clock halts at 00:00 and does not run on
    // below zero.
    harness::advance(5.0);
    EXPECT_EQ(text(w->ttfStartTime), "00:00");
    EXPECT_EQ(count(22602), mineRequests) << "nothing is asked at 0";

    reply(42601, warInfo(0, 0, 0, 0));
    EXPECT_EQ(text(w->ttfStartTime), "00:00") << "no new countdown";
    // A negative time is treated like 0; the two seconds that follow would reveal a countdown
    // started from it.
    reply(42601, warInfo(0, -30, 0, 0));
    harness::advance(2.0);
    EXPECT_EQ(text(w->ttfStartTime), "00:00");
}

// Each 42602 reply carries the seconds left. 2 is shown at once, 1 after 1.01 seconds, and after
// 2.01 in total the node hides.
TEST_F(LeagueWarScreen, CoolDownClockHidesAtZero) {
    // The board sets it from every mine reply.
    S_MinesReply r;
    LeagueWarLayer* w = enterWith(r);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(visible(w->nodeCDTime));
    r.cooldown = 2;
    reply(42602, minesBody(r));
    EXPECT_TRUE(visible(w->nodeCDTime));
    EXPECT_EQ(text(w->nodeCDTime->getChildByTag(1)), ctimeString(2, true));
    harness::advance(1.01);
    EXPECT_EQ(text(w->nodeCDTime->getChildByTag(1)), ctimeString(1, true));
    harness::advance(1.0);
    EXPECT_FALSE(visible(w->nodeCDTime));
    // A new cool-down after the node was hidden must start the clock again.
    r.cooldown = 30;
    reply(42602, minesBody(r));
    EXPECT_TRUE(visible(w->nodeCDTime));
}

TEST_F(LeagueWarScreen, SilverVictoriesAndTopThree) {
    S_MinesReply r;
    r.mines = nineMines();  // own mines 1..3 hold 100 + 200 + 300
    LeagueWarLayer* w = enterWith(r);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(text(w->ttfGetSilver), "600");
    EXPECT_TRUE(enabled(w->btnGetSilver));
    // Of these three mines only number 1 is the player's, and it holds nothing: the enemy's 900
    // and the unowned 50 must not enter the sum.
    r.mines = {{1, kOwnLeague, 0}, {4, kEnemyLeague, 900}, {7, 0, 50}};
    reply(42602, minesBody(r));
    EXPECT_EQ(text(w->ttfGetSilver), "0");
    EXPECT_FALSE(enabled(w->btnGetSilver));
    // Outside the war nobody's mines are not the player's.
    r.warLeagueId = 0;
    // The unowned mine 7 has owner 0, the same number as the player's alliance now, so comparing
    // the two alone would count its 50.
    reply(42602, minesBody(r));
    EXPECT_EQ(text(w->ttfGetSilver), "0");

    // The three values are victories, their total and the props waiting; the last one switches the
    // claim button.
    reply(42603, BodyBuilder().i32(3).i32(8).i32(0));
    EXPECT_EQ(text(w->ttfVictory), "3/8");
    EXPECT_FALSE(enabled(w->btnGetProp));
    reply(42603, BodyBuilder().i32(3).i32(8).i32(2));
    EXPECT_EQ(text(w->ttfPropNum), "2");
    EXPECT_TRUE(enabled(w->btnGetProp));

    // The wins board's reply inside the war: the own place 7, four rows.
    BodyBuilder top;
    top.i32(7).i32(0).i32(0).i32(0).str("").i32(0).str("").i32(0).i32(4).i32(4);
    // Row p has 100 - p wins, so the first shows 99 and the third 97. The fourth row lies beyond
    // the three the drawer has labels for.
    for (int place : {1, 2, 3, 4}) top.i32(place).i32(100 - place).i32(0).i32(place).str("第" + std::to_string(place)).i32(0).str("");
    reply(42609, top);
    // The reply came while the drawer was closed, so its values must be there once it opens.
    ASSERT_TRUE(player::pressIn(w, "onRankList"));
    EXPECT_EQ(text(w->ttfFirstPName), "第1");
    EXPECT_EQ(text(w->firstWinCount), "99");
    EXPECT_EQ(text(w->ttfSecPName), "第2");
    EXPECT_EQ(text(w->thirdWinCount), "97");
    EXPECT_EQ(text(w->ttfOwnRank), "7");
}

// The list and its button move together, 220 down and back. Their places are read before the first
// press, and the end must match them exactly, or repeated use would let the drawer wander.
TEST_F(LeagueWarScreen, DrawerSlidesBothWays) {
    LeagueWarLayer* w = enter();
    ASSERT_NE(w, nullptr);
    const engine::Point list = w->nodeRankList->getPosition();
    const engine::Point button = w->btnRankList->getPosition();
    ASSERT_TRUE(player::pressIn(w, "onRankList"));
    EXPECT_TRUE(visible(w->nodeRankList));
    harness::advance(0.35);
    EXPECT_FLOAT_EQ(w->nodeRankList->getPosition().y, list.y - 220);
    EXPECT_FLOAT_EQ(w->btnRankList->getPosition().y, button.y - 220);
    ASSERT_TRUE(player::pressIn(w, "onRankList"));
    harness::advance(0.35);
    // Hidden after closing; the list is back at its starting height as well, ready for the next
    // opening.
    EXPECT_FALSE(visible(w->nodeRankList));
    EXPECT_FLOAT_EQ(w->nodeRankList->getPosition().y, list.y);
    EXPECT_FLOAT_EQ(w->btnRankList->getPosition().y, button.y);
}

TEST_F(LeagueWarScreen, RankingChatAndTheWayHome) {
    LeagueWarLayer* w = enter();
    ASSERT_NE(w, nullptr);
    // Emptied so that the count of handler lines below covers this test's taps alone.
    engine::LogRecorder::clear();
    ASSERT_TRUE(player::pressIn(w, "onRankList"));
    engine::Control* more = player::button("onRankMore");
    ASSERT_NE(more, nullptr);
    // Kept before the first tap, as the second must land on the same spot once the board covers
    // the button.
    const engine::Point at = harness::worldCenter(more);
    player::tap(at);
    player::tap(at);  // again where the button was, the board now over it
    const std::vector<std::string> lines = engine::LogRecorder::logLines();
    // The handler writes one line per run, so a single line shows that the second tap did not
    // reach the button.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "onRankMore........"), 1);
    auto charts = harness::allByType<ChartsLayer>(w);
    ASSERT_EQ(charts.size(), 1u) << "once";
    EXPECT_EQ(charts[0]->getTag(), 1063);
    EXPECT_EQ(charts[0]->getZOrder(), 10);
    EXPECT_EQ(charts[0]->currentBoard, 4);

    // Its rows unanswered, the board's loading ends by its time-out; then its own close button.
    stepSeconds(LeagueWarLayer::kLoadingSeconds + 0.1);
    ASSERT_TRUE(player::pressIn(charts[0], "onClose"));
    EXPECT_TRUE(harness::allByType<ChartsLayer>(w).empty());
    ASSERT_TRUE(player::pressIn(w, "onChat"));
    auto* chat = dynamic_cast<ChatLayer*>(w->getChildByTag(1019));
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->getZOrder(), 12);
    // The flag stands for the open chat: raised with the layer and lowered by the chat's own close
    // button.
    EXPECT_TRUE(w->chatOpen);
    ASSERT_TRUE(player::press("onClose"));
    EXPECT_FALSE(w->chatOpen);

    ASSERT_NO_FATAL_FAILURE(leave());
    EXPECT_EQ(war(), nullptr);
}

}  // namespace

namespace {

using namespace leaguewartest;

// Touch handling around the command panel, on the same fixture.
class LeagueWarTouches : public LeagueWarTest {};

// A touch that ends inside the panel raises keepCommandPanel, which spares the panel once and is
// then cleared. If it stayed raised, the following touch elsewhere would not close the panel.
TEST_F(LeagueWarTouches, ATouchEndInsideTheCommandPanelKeepsItOnce) {
    S_MinesReply r;
    LeagueWarLayer* w = commandPanelOf(4, r);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(visible(w->nodeCommand));
    // A corner of the panel, clear of its buttons.
    const engine::Point corner = w->nodeCommand->convertToWorldSpace({5, 5});
    player::tap(corner);
    EXPECT_TRUE(visible(w->nodeCommand)) << "kept";
    EXPECT_FALSE(w->keepCommandPanel) << "used up";
    // Elsewhere on the board: closed, the mine's button back on.
    player::tap(engine::Point(900, 300));
    EXPECT_FALSE(visible(w->nodeCommand));
    // The tapped mine's button must work again once the panel is closed, or the same mine could
    // not be chosen twice.
    EXPECT_TRUE(enabled(board()->mineButton(4)));
    EXPECT_FALSE(LeagueInfo::getInstance()->commandPending);
}

}  // namespace
