// The war board, the replies inside the war and the battlefield panel on the scripted game server.
#include "LeagueWarFixture.h"

#include "Common/CommonDefine.h"
#include "System/League/LeagueWarRuleLayer.h"
#include "engine/ScrollView.h"
#include "support/PlayerView.h"

#include <algorithm>

namespace {

using namespace leaguewartest;

// Feeds scripted server replies to the war screen, presses its drawn controls like a player, and
// compares labels, visibility, models and sent requests with the expected ones. A test usually
// enters with a mine reply: the first opens the war screen, and the same reply sent again inside
// the war draws the board. The battlefield tests go on from there by tapping mine 4, answering the
// tap and pressing the check button, so that the battle reply finds a war screen to hang its panel
// on. The models are singletons shared by the screen and the tests, so later steps in a test build
// on the replies before them. Request counts are therefore compared with a count taken shortly
// before the action.
class LeagueWarBoard : public LeagueWarTest {};

TEST_F(LeagueWarBoard, RoadsLeadOnFromThePlayersMine) {
    S_MinesReply r;
    r.mines = nineMines();
    // A table key is the starting mine times 100 plus the target, so 304 leads from 3 to 4. The
    // road pictures are tagged with the smaller mine first, which is why 301 lights up picture 13
    // and not 31.
    r.currentMine = 3;  // keys 301, 304, 306 in the table
    enterWith(r);
    std::vector<int> roads = shownRoads();
    // The roads come back in the order of the board's children, so they are sorted before being
    // compared with a fixed list.
    std::sort(roads.begin(), roads.end());
    EXPECT_EQ(roads, (std::vector<int>{13, 34, 36}));
    r.currentMine = 0;  // whatever the table holds
    reply(42602, minesBody(r));
    roads = shownRoads();
    std::sort(roads.begin(), roads.end());
    // These four do not follow from the rows starting at 0, which lead to mines 2 and 3. Nor are
    // they all the roads leaving the own mines, since 36 (key 306) is absent.
    EXPECT_EQ(roads, (std::vector<int>{12, 13, 24, 34}));
    r.currentMine = 5;  // 506 and 508: the board has a picture for 56 only? no: 58, and none for 56
    reply(42602, minesBody(r));
    roads = shownRoads();
    std::sort(roads.begin(), roads.end());
    EXPECT_EQ(roads, (std::vector<int>{58})) << "a road without a picture shows nothing";
}

TEST_F(LeagueWarBoard, MinesShowOwnerTroopsAndSilver) {
    S_MinesReply r;
    r.currentMine = 1;
    // The fields are id, owner, silver, capacity and troops, and omitted ones take the row's
    // defaults: mine 2 has 5 troops, mine 4 a capacity of 1000. Mine 3 comes last on purpose of
    // the check by number, as rows need not arrive in mine order.
    r.mines = {{1, kOwnLeague, 1000, 1000, 7}, {2, kOwnLeague, 0, 1000}, {4, kEnemyLeague, 300}, {7, 0, 50},
               {3, kOwnLeague, 10, 0}};
    enterWith(r);
    WarSvLayer* b = board();
    ASSERT_NE(b, nullptr);
    // The name labels are indexed from zero, so mine 7 is child 6.
    EXPECT_EQ(text(b->nodeName->getChildren()[0]), "矿1");
    EXPECT_EQ(text(b->nodeName->getChildren()[6]), "矿7");
    // Nobody's mine: its name only.
    for (int i = 0; i <= 10; ++i) EXPECT_FALSE(visible(mineChild(7, i))) << i;
    // Own mine the player stands on: portrait, troops, silver, a full bar.
    EXPECT_TRUE(visible(mineChild(1, 3)));
    EXPECT_EQ(text(mineChild(1, 5)), "7");
    EXPECT_EQ(text(mineChild(1, 10)), "1000");
    EXPECT_TRUE(visible(mineChild(1, 7)));
    // The bar's scale is silver over capacity: 1000 of 1000 gives 1 here, and 0 of 1000 gives 0
    // for mine 2.
    EXPECT_FLOAT_EQ(mineChild(1, 7)->getScaleX(), 1.f);
    EXPECT_FALSE(visible(mineChild(1, 0)));
    // The reply builder makes the owner's name from the league id, so league 12 reads 盟12.
    EXPECT_EQ(text(mineChild(1, 2)), "盟12");
    // Empty bar; no bar without a capacity.
    EXPECT_FLOAT_EQ(mineChild(2, 7)->getScaleX(), 0.f);
    // Mine 2 is also the player's own alliance's, but the player stands on mine 1, so the portrait
    // is not shown here.
    EXPECT_FALSE(visible(mineChild(2, 3)));
    EXPECT_FALSE(visible(mineChild(3, 7)));
    // Enemy: its mark, owner and badge, none of the own decorations.
    EXPECT_TRUE(visible(mineChild(4, 0)));
    EXPECT_TRUE(visible(mineChild(4, 1)));
    EXPECT_TRUE(visible(mineChild(4, 2)));
    EXPECT_FALSE(visible(mineChild(4, 5)));
    EXPECT_FALSE(visible(mineChild(4, 10)));
}

TEST_F(LeagueWarBoard, MinesOutsideOneToNineAreSkipped) {
    S_MinesReply r;
    // Four ids lie outside the range on both sides, and the valid mine 2 comes last, so its name
    // also proves that the bad rows do not stop the reading of the reply.
    r.mines = {{0, kOwnLeague}, {10, kOwnLeague}, {-3, kOwnLeague}, {11, kEnemyLeague}, {2, kOwnLeague}};
    LeagueWarLayer* w = enterWith(r);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(text(board()->nodeName->getChildren()[1]), "矿2");
    EXPECT_TRUE(visible(board()->mineButton(1))) << "button 11 is never drawn as a mine";
    // The layout binds no button to mines 0, 10 or 12: only the board's own calls can name them.
    board()->onMine(10);
    board()->onMine(0);
    // A pending command would mean that the board had accepted mine 10 or 0 and was waiting for a
    // reply.
    EXPECT_FALSE(LeagueInfo::getInstance()->commandPending);
    w->setCommandButton(12);
    EXPECT_FALSE(visible(w->nodeCommand));
}

TEST_F(LeagueWarBoard, TappingAMineMovesTheFocus) {
    S_MinesReply r;
    r.mines = nineMines();
    LeagueWarLayer* w = enterWith(r);
    ASSERT_NE(w, nullptr);
    WarSvLayer* b = board();
    ASSERT_TRUE(tapMine(2));
    // The tap leaves a request open; this reply answers it before the next tap is made.
    reply(42602, minesBody(r));
    player::tap(engine::Point(900, 300));  // elsewhere on the board: the command panel closes
    // Counted after the first tap and its reply, so the difference below belongs to the tap on
    // mine 5 alone.
    const size_t before = count(22602);
    ASSERT_TRUE(tapMine(5));
    // The focused mine's button is disabled, so moving the focus must give button 2 back as well
    // as disable button 5.
    EXPECT_TRUE(enabled(b->mineButton(2)));
    EXPECT_FALSE(enabled(b->mineButton(5)));
    EXPECT_EQ(LeagueInfo::getInstance()->selectedMine, 5);
    EXPECT_TRUE(LeagueInfo::getInstance()->commandPending);
    // No reply has been sent for mine 5 yet, so the loading display is still up.
    EXPECT_TRUE(w->isLoadingShown());
    EXPECT_EQ(count(22602), before + 1);
}

TEST_F(LeagueWarBoard, TheRallyArrowBobsAndStops) {
    S_MinesReply r;
    r.mines = nineMines();
    r.orderedMine = 4;
    enterWith(r);
    WarSvLayer* b = board();
    ASSERT_NE(b, nullptr);
    // Inside a mine's node the flag has tag 1 and the arrow tag 2.
    engine::Node* flag = mineNode(4)->getChildByTag(1);
    engine::Node* arrow = mineNode(4)->getChildByTag(2);
    EXPECT_EQ(b->markedMine, 4);
    EXPECT_TRUE(visible(flag));
    EXPECT_TRUE(visible(arrow));
    // The flag stays put and gives the height from which the arrow's movement is measured.
    const float base = flag->getPosition().y;
    b->setOrderEffect(4);  // the bob starts again from the flag, at a known frame for the timing
    harness::stepDt(0.1, 3);
    // Half a bob: the arrow is 8 above the flag after the first run of steps and level with it
    // again after the second equal run.
    EXPECT_NEAR(arrow->getPosition().y, base + 8, 0.01);
    harness::stepDt(0.1, 3);
    EXPECT_NEAR(arrow->getPosition().y, base, 0.01);
    // The order reply of a cancel.
    reply(42613, BodyBuilder().i32(0));
    EXPECT_FALSE(visible(flag));
    EXPECT_FALSE(visible(arrow));
    // A hidden arrow could still be moving, so its height is compared over time as well as its
    // visibility.
    const engine::Point still = arrow->getPosition();
    harness::advance(0.2);
    EXPECT_EQ(arrow->getPosition().y, still.y) << "no arrow moving";
    // The cancel hides the marks but keeps the mine number, so markedMine alone does not tell
    // whether an order is in force.
    EXPECT_EQ(b->markedMine, 4);
}

// ---------------------------------------------------------------- the replies inside the war

TEST_F(LeagueWarBoard, RepliesInsideTheWar) {
    S_MinesReply r;
    r.mines = nineMines();
    r.currentMine = 4;
    LeagueWarLayer* w = enterWith(r);
    ASSERT_NE(w, nullptr);
    // Tips are looked up from whichever layer is running at the time of the call.
    auto hasTipAnywhere = [&](const std::string& t) { return hasTip(response::runningLayer(), t); };

    // Thrown out of the mine.
    const size_t rewards = count(22603);
    const size_t ranks = count(22609);
    // Loading is put up by hand so that its absence further down shows that the reply took it
    // away.
    w->displayLoading(10, true, engine::Point());
    // Going from mine 4 to 0 is what counts as being thrown out; the reply has no separate field
    // for it.
    r.currentMine = 0;
    reply(42602, minesBody(r));
    EXPECT_TRUE(hasTipAnywhere("你已被其他玩家驱逐出矿区！"));
    auto t = tips(w);
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.back().color, (engine::Color3B{255, 0, 0}));
    EXPECT_EQ(count(22603), rewards + 1);
    EXPECT_EQ(requests(22609).size(), ranks + 1);
    EXPECT_EQ(requests(22609).back(), BodyBuilder().i32(1).i32(3).bytes());
    EXPECT_FALSE(w->isLoadingShown());
    // Earlier tips may expire while the reply is delivered: take them away, so that any tip seen
    // afterwards is the reply's.
    clearTips(w);
    reply(42602, minesBody(r));  // 0 -> 0: nothing
    EXPECT_TRUE(tips(w).empty());

    // Move: failed on the mine the player stands on, else moved.
    r.currentMine = 3;
    reply(42602, minesBody(r));
    // The first number is a mine, then the stamina spent and the cooldown. Mine 3 is where the
    // player already stands, so the move failed; the reply for mine 1 below differs from 3 and
    // counts as a success.
    reply(42605, BodyBuilder().i32(3).i32(2).i32(40));
    EXPECT_TRUE(hasTipAnywhere("失败！消耗体力 2 "));
    EXPECT_EQ(LeagueInfo::getInstance()->moveCooldown, 40);
    const size_t mineAsks = count(22602);
    reply(42605, BodyBuilder().i32(1).i32(3).i32(0));
    EXPECT_TRUE(hasTipAnywhere("成功！消耗体力 3 "));
    // A successful move asks for the mines again, because the move reply does not carry the new
    // board.
    EXPECT_EQ(count(22602), mineAsks + 1);

    // Silver.
    reply(42611, BodyBuilder().i32(600));
    EXPECT_EQ(text(w->ttfGetSilver), "0");
    EXPECT_TRUE(hasTipAnywhere("获得银币600"));
    EXPECT_FALSE(enabled(w->btnGetSilver));
    // The second request since the count was taken: one came from the move, this one from the
    // silver.
    EXPECT_EQ(count(22602), mineAsks + 2);

    // Order given and cancelled.
    reply(42613, BodyBuilder().i32(3));
    EXPECT_TRUE(hasTipAnywhere("集结命令已发出！"));
    EXPECT_EQ(board()->markedMine, 3);
    reply(42613, BodyBuilder().i32(0));
    EXPECT_TRUE(hasTipAnywhere("集结命令已取消！"));

    // Props: a known item tells what came; the last one disables the claim.
    reply(42603, BodyBuilder().i32(1).i32(2).i32(2));
    // The numbers are the claims left, the item id and the amount. Item 3001 is in the fixture's
    // item table, which supplies the name in the tip.
    reply(42604, BodyBuilder().i32(1).i32(3001).i32(5));
    EXPECT_EQ(text(w->ttfPropNum), "1");
    EXPECT_TRUE(hasTipAnywhere("获得5 x 军令"));
    EXPECT_TRUE(enabled(w->btnGetProp));
    // Cleared so that the check for an unknown item cannot see the tip of the known one.
    clearTips(response::runningLayer());
    reply(42604, BodyBuilder().i32(0).i32(999999).i32(1));
    EXPECT_TRUE(tips(response::runningLayer()).empty()) << "an unknown item: no tip";
    EXPECT_FALSE(enabled(w->btnGetProp));

    // Summon: the tip closes, the troops grow.
    ASSERT_TRUE(tapMine(3));
    // Answers the tap and draws the command panel, which the summon button below is pressed in.
    reply(42602, minesBody(r));
    ASSERT_TRUE(player::pressIn(w->nodeCommand, "onSummu"));
    ASSERT_TRUE(player::pressIn(w->nodeSummu, "onSelect02"));
    ASSERT_TRUE(player::pressIn(w->nodeSummu, "onTipSummu"));
    // The second choice stands for 10 troops, sent after the mine number.
    EXPECT_EQ(requests(22612).back(), BodyBuilder().i32(3).i32(10).bytes());
    reply(42612, BodyBuilder().i32(5));
    EXPECT_FALSE(visible(w->nodeSummu));
    EXPECT_TRUE(hasTipAnywhere("召唤成功！消耗金币 5"));
    // The mine had the default 5 troops and 10 were chosen, giving 15. The reply holds just the
    // gold spent, so the amount added comes from the choice made before.
    EXPECT_EQ(LeagueInfo::getInstance()->mines.at(3).troops, 15);
    EXPECT_EQ(text(mineChild(3, 5)), "15");
}

// No war screen is entered here, so the replies must update the models without showing a tip or
// asking for the mines.
TEST_F(LeagueWarBoard, RepliesOutsideTheWarWriteOnlyTheModels) {
    // On the home city.
    reply(42603, BodyBuilder().i32(3).i32(8).i32(2));
    reply(42611, BodyBuilder().i32(600));
    reply(42612, BodyBuilder().i32(5));
    reply(42604, BodyBuilder().i32(1).i32(3001).i32(5));
    EXPECT_EQ(LeagueWarInfo::getInstance()->victories, 3);
    EXPECT_EQ(count(22602), 0u);
    EXPECT_TRUE(tipTexts(sceneLayer).empty());
    // Set to another type first, so that the change made by the move reply can be seen.
    Battle::getInstance()->battleType = kBattleTypeReplay;
    reply(42605, BodyBuilder().i32(3).i32(2).i32(40));
    EXPECT_EQ(Battle::getInstance()->battleType, kBattleTypeLeagueWar) << "the reply of an attack already in battle";
    EXPECT_EQ(LeagueInfo::getInstance()->moveCooldown, 40);
}

// ---------------------------------------------------------------- the battlefield

BodyBuilder battles(int32_t total, int n, int first = 0) {
    BodyBuilder b;
    // The total is what the server claims to hold, n what this page carries. They are separate so
    // that a test can announce more battles than it sends.
    b.i32(total).i32(n);
    // Row i has report key 70 + i, battle id 900 + i and result i % 2, so battles(3, 3, 10)
    // carries ids 910 to 912 and cannot be mistaken for a page starting at 900.
    for (int i = first; i < first + n; ++i)
        b.i32(0).str("L" + std::to_string(i)).i32(1).str("l2").str("l3").i32(70 + i).str("R" + std::to_string(i)).i32(
            2).str("r2").str("r3").i32(i % 2).i32(900 + i).i32(65);
    return b;
}
// The count is the figure shown on the panel, while the total and n describe the page. Row i has
// 10 * i troops and i as its last number, which decides the mark the row shows.
BodyBuilder armies(int32_t count, int32_t total, int n) {
    BodyBuilder b;
    b.i32(count).i32(total).i32(n);
    for (int i = 0; i < n; ++i) b.i32(0).str("A" + std::to_string(i)).i32(10 * i).i32(i);
    return b;
}

// Adds the way to the battlefield panel of mine 4 and the means to scroll its battle list.
class LeagueWarField : public LeagueWarTest {
protected:
    // The mine looked at is 4 whatever currentMine says; that argument just places the player. The
    // steps inside use EXPECT and do not stop the test, so callers must check the result for null
    // before using it.
    BattleFieldLayer* openField(int32_t total, int n, int currentMine = 4) {
        S_MinesReply r;
        r.mines = nineMines();
        r.currentMine = currentMine;
        enterWith(r);
        EXPECT_TRUE(tapMine(4));
        reply(42602, minesBody(r));
        EXPECT_TRUE(player::pressIn(war()->nodeCommand, "onCheck"));
        reply(42606, battles(total, n));
        return field();
    }
    // Looked up by tag on each call, so it yields null once the panel has been closed or when no
    // war screen is running.
    BattleFieldLayer* field() { return war() ? dynamic_cast<BattleFieldLayer*>(war()->getChildByTag(1104)) : nullptr; }
    // The view must be a ScrollView, as the result of the cast is used directly.
    engine::Node* rows(engine::Node* view) { return dynamic_cast<engine::ScrollView*>(view)->getContainer(); }
    // Drags the battle list up, held still each time, until its last rows are in view, then up
    // past its end and lets go.
    void dragUp(BattleFieldLayer* f) {
        const engine::Point c = harness::worldCenter(f->svBattle);
        engine::Node* list = rows(f->svBattle);
        // A position below 0 means that rows are still hidden under the view. The limit of 20
        // drags ends the loop if the list does not move.
        for (int i = 0; i < 20 && list->getPositionY() < 0; ++i) player::dragAndHold(c, {c.x, c.y + 300});
        // This release beyond the end is what asks for a further page; the held drags before it
        // just bring the list there.
        player::drag(c, {c.x, c.y + 150}, 12);
    }
};

TEST_F(LeagueWarField, CheckReplyAddsThePanelAndASecondRefreshesIt) {
    BattleFieldLayer* f = openField(2, 2);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getZOrder(), 12);
    // The war screen gives up its touches while the panel lies over it, and takes them back on
    // closing.
    EXPECT_FALSE(takesTouches(war()));
    engine::Node* list = rows(f->svBattle);
    ASSERT_EQ(list->getChildren().size(), 2u);
    const float h = dynamic_cast<engine::ScrollView*>(f->svBattle)->getViewSize().height;
    // Two rows of 156 need 312, but the container is never lower than the view, so a short list
    // still starts at the top.
    EXPECT_FLOAT_EQ(list->getContentSize().height, std::max(h, 2 * 156.f));
    EXPECT_FLOAT_EQ(list->getChildren()[0]->getPositionY(), list->getContentSize().height - 156);
    EXPECT_FLOAT_EQ(list->getChildren()[1]->getPositionY(), list->getContentSize().height - 312);
    engine::Node* row = list->getChildren()[1];
    // The row's tag is its battle id, here 900 + 1.
    EXPECT_EQ(row->getTag(), 901);
    EXPECT_TRUE(visible(row->getChildByTag(0))) << "result 1: the left side won";
    EXPECT_FALSE(visible(row->getChildByTag(1)));
    engine::Node* first = list->getChildren()[0];
    EXPECT_FALSE(visible(first->getChildByTag(0)));
    EXPECT_TRUE(visible(first->getChildByTag(1)));
    EXPECT_EQ(text(row->getChildByTag(2)), ctimeString(65, true));
    EXPECT_EQ(text(row->getChildByTag(3)->getChildByTag(2)), "l2");
    EXPECT_EQ(text(row->getChildByTag(3)->getChildByTag(3)), "L1");
    EXPECT_EQ(text(row->getChildByTag(4)->getChildByTag(3)), "R1");

    // Other ids than before, so that the first row's tag tells new rows from old ones, while the
    // panel itself is still the same one.
    reply(42606, battles(3, 3, 10));
    EXPECT_EQ(harness::allByType<BattleFieldLayer>(war()).size(), 1u);
    EXPECT_EQ(rows(f->svBattle)->getChildren()[0]->getTag(), 910);
    // Refreshed, the panel still takes the player's touches: its army tab opens.
    ASSERT_TRUE(player::pressIn(f, "onArmy"));
    EXPECT_TRUE(visible(f->nodeArmy));
}

TEST_F(LeagueWarField, ArmiesAndTheSummonButton) {
    BattleFieldLayer* f = openField(0, 0, 4);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(visible(rows(f->svBattle))) << "no battles: the container is hidden";
    // The count 42 differs from the 3 rows sent, so the label checked below cannot have been
    // filled from the number of rows.
    reply(42607, armies(42, 3, 3));
    ASSERT_TRUE(player::pressIn(f, "onArmy"));
    EXPECT_TRUE(visible(f->nodeArmy));
    EXPECT_FALSE(visible(f->nodeBattle));
    engine::Node* list = rows(f->svArmy);
    ASSERT_EQ(list->getChildren().size(), 3u);
    EXPECT_FLOAT_EQ(list->getChildren()[0]->getPositionY() - list->getChildren()[1]->getPositionY(), 72.f);
    // Row 0 ends in 0 and shows child 2, row 1 ends in 1 and shows child 1.
    EXPECT_TRUE(visible(list->getChildren()[0]->getChildByTag(2)));
    EXPECT_FALSE(visible(list->getChildren()[0]->getChildByTag(1)));
    EXPECT_TRUE(visible(list->getChildren()[1]->getChildByTag(1)));
    EXPECT_EQ(text(list->getChildren()[2]->getChildByTag(5)), "20");
    EXPECT_EQ(text(f->ttfArmyCount), "42");
    EXPECT_TRUE(enabled(f->btnSummu)) << "the player stands on mine 4";
    // The board's reply puts the player on mine 2.
    S_MinesReply r;
    r.mines = nineMines();
    r.currentMine = 2;
    // The order matters: the army reply says nothing about where the player stands, so the mine
    // reply has to update that before the army reply settles the button.
    reply(42602, minesBody(r));
    reply(42607, armies(42, 3, 3));
    EXPECT_FALSE(enabled(f->btnSummu));

    // Summoning from the panel: the tip above it, the army page asked again.
    r.currentMine = 4;
    reply(42602, minesBody(r));
    reply(42607, armies(42, 3, 3));
    ASSERT_TRUE(player::pressIn(f, "onSummu"));
    EXPECT_TRUE(visible(war()->nodeSummu));
    // The panel sits at 12, so the tip must be raised to be seen and pressed above it.
    EXPECT_EQ(war()->nodeSummu->getZOrder(), 99);
    ASSERT_TRUE(player::pressIn(war()->nodeSummu, "onTipSummu"));
    const size_t before = count(22607);
    reply(42612, BodyBuilder().i32(0));
    ASSERT_EQ(count(22607), before + 1);
    // Mine 4, page 1, 20 rows a page: the army list is asked for from its start.
    EXPECT_EQ(requests(22607).back(), BodyBuilder().i32(4).i32(1).i32(20).bytes());
}

TEST_F(LeagueWarField, PagingAsksTheNextPageOnlyWhenThereIsOne) {
    BattleFieldLayer* f = openField(20, 20);
    ASSERT_NE(f, nullptr);
    const size_t before = count(22606);
    dragUp(f);
    EXPECT_EQ(count(22606), before) << "20 battles: no next page";
    // Still 20 rows, but a total of 21, so one battle is left for a second page.
    reply(42606, battles(21, 20));  // the refresh tells of a twenty-first
    dragUp(f);
    ASSERT_EQ(count(22606), before + 1);
    EXPECT_EQ(requests(22606).back(), BodyBuilder().i32(4).i32(2).i32(20).bytes()) << "counter 1 asks page 2";
    // The counter starts from zero while the request counts pages from one.
    EXPECT_EQ(f->battlePage, 1);
}

TEST_F(LeagueWarField, ARowsPlayAreaPlaysItsBattle) {
    BattleFieldLayer* f = openField(2, 2);
    ASSERT_NE(f, nullptr);
    // A different type beforehand, so that the value found after the tap must have been set by the
    // tap.
    Battle::getInstance()->battleType = kBattleTypeReplay;
    engine::Node* play = rows(f->svBattle)->getChildren()[1]->getChildByTag(100);
    ASSERT_TRUE(player::tap(play));
    Battle* battle = Battle::getInstance();
    EXPECT_EQ(battle->battleType, kBattleTypeLeagueWar);
    EXPECT_TRUE(battle->replay);
    // The music comes from the row of type 4 in the fixture's battle scene table.
    EXPECT_EQ(battle->battleMusic, "war.mp3");
    ASSERT_FALSE(requests(21305).empty());
    // The second row carries report key 70 + 1 and battle id 900 + 1.
    EXPECT_EQ(requests(21305).back(), BodyBuilder().i32(71).i32(901).bytes()) << "report key, then battle id";
}

TEST_F(LeagueWarField, CloseEmptiesBothLists) {
    BattleFieldLayer* f = openField(2, 2);
    ASSERT_NE(f, nullptr);
    // Fills the army list too, so that finding it empty after closing means something.
    reply(42607, armies(5, 3, 3));
    ASSERT_TRUE(player::pressIn(f, "onClose"));
    LeagueInfo* li = LeagueInfo::getInstance();
    EXPECT_TRUE(li->battles.empty());
    EXPECT_TRUE(li->armies.empty());
    EXPECT_EQ(li->battleTotal, 0);
    EXPECT_EQ(li->armyTotal, 0);
    EXPECT_EQ(li->armyCount, 0);
    EXPECT_EQ(war()->getChildByTag(1104), nullptr);
    EXPECT_TRUE(takesTouches(war()));
}

// ---------------------------------------------------------------- the rules

TEST_F(LeagueWarField, HelpReplyOpensTheRules) {
    ASSERT_NE(enter(), nullptr);
    ASSERT_TRUE(player::pressIn(war(), "onHelper"));
    // Written before the reply that opens the rules, so that the table is there when the panel is
    // built.
    temp().write("writable/leaguewarrule_c.xml",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><leaguewarrule><item><rule>规则一</rule></item>"
                 "</leaguewarrule></config>\n");
    BodyBuilder b;
    // Four mines with their silver. The labels rank the different figures from low to high, with
    // 200 counted once: 100 small, 200 middle, 300 big, although mine 1 has the most.
    b.i32(4).i32(1).i32(300).i32(2).i32(200).i32(3).i32(100).i32(4).i32(200);
    reply(42614, b);
    auto panels = harness::allByType<LeagueWarRuleLayer>(war());
    ASSERT_EQ(panels.size(), 1u);
    LeagueWarRuleLayer* p = panels[0];
    harness::advance(0.5);  // slid in
    EXPECT_EQ(text(p->smallMineSilverLabel), "100");
    EXPECT_EQ(text(p->midMineSilverLabel), "200");
    EXPECT_EQ(text(p->bigMineSilverLabel), "300");
    auto* view = dynamic_cast<engine::ScrollView*>(p->svDes);
    engine::Node* container = view->getContainer();
    ASSERT_NE(container, nullptr);
    ASSERT_EQ(container->getChildren().size(), 1u);
    EXPECT_EQ(text(container->getChildren()[0]), "规则一");
    // Short text: the container fills the view, the text at its top.
    EXPECT_FLOAT_EQ(container->getContentSize().height, view->getViewSize().height);
    EXPECT_FLOAT_EQ(container->getPositionY(), 0.f);
    const engine::Node* label = container->getChildren()[0];
    // The label's position plus its height is its upper edge, which has to meet the container's.
    EXPECT_FLOAT_EQ(label->getPositionY() + label->getContentSize().height, container->getContentSize().height);
}

TEST_F(LeagueWarField, RulesWithoutTheirTableShowTheFigures) {
    ASSERT_NE(enter(), nullptr);
    ASSERT_TRUE(player::pressIn(war(), "onHelper"));
    // Both mines give 100, which makes one figure: it goes to the small label and the middle one
    // stays at 0.
    reply(42614, BodyBuilder().i32(2).i32(1).i32(100).i32(2).i32(100));
    auto panels = harness::allByType<LeagueWarRuleLayer>(war());
    ASSERT_EQ(panels.size(), 1u);
    harness::advance(0.5);
    EXPECT_EQ(text(panels[0]->smallMineSilverLabel), "100");
    EXPECT_EQ(text(panels[0]->midMineSilverLabel), "0");
    auto* view = dynamic_cast<engine::ScrollView*>(panels[0]->svDes);
    // The text label is still created, with nothing in it.
    ASSERT_EQ(view->getContainer()->getChildren().size(), 1u);
    EXPECT_EQ(text(view->getContainer()->getChildren()[0]), "");
}

}  // namespace
