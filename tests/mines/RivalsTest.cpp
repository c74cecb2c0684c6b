// The rival scene, the mine notices and the attack replies on a real connection to the scripted game
// server, with the shipped layouts and the engine's clock stepped.
#include "Common/MainUINewLayer.h"
#include "support/PlayerView.h"
#include "support/RealHome.h"
#include "Common/Tips.h"
#include "Common/TipsSmall.h"
#include "MapReplies.h"
#include "MinesFixture.h"
#include "Platform/PlatformLayer.h"
#include "System/Area/AreaNewScene.h"
#include "System/Mail/EmailLayer.h"
#include "System/Area/MineScene.h"
#include "System/Rank/RankLayer.h"
#include "engine/Director.h"

namespace minestest {
namespace {

// Plays the game server's pushes and replies against a running screen and reads back the scenes,
// dialogs, tips and requests that follow. Reply 40508 opens or refills the rival scene, push 40515
// queues a mine notice in the AreaNew singleton and reply 40516 moves that queue on, while 40504
// to 40507 and 40512 report fights. The builder functions write the fields of a body in a fixed
// order, so their arguments must keep that order. Game state, gold, notices and fight results live
// in singletons, so a test sets the state it depends on before the frame arrives.
BodyBuilder notice(int key, int kind, int seconds, int total, const std::string& taker) {
    return BodyBuilder().i32(key).i32(kind).i32(seconds).i32(total).str(taker);
}

class RivalsTest : public MinesTest {
protected:
    // The step after the reply lets the new scene become the running one before its first child is
    // read. The cast gives null when that child is another kind of node, so callers assert on the
    // result.
    AreaNewScene* openRivals(const BodyBuilder& body) {
        deliverGame(40508, body);
        harness::step(1);
        return dynamic_cast<AreaNewScene*>(harness::runningScene()->childAt(0));
    }
    // A bare platform screen for tips and dialogs to land on, for tests that need neither the city
    // nor its menu bar.
    PlatformLayer* plainScreen() {
        auto* screen = PlatformLayer::create();
        harness::runScene(screen);
        return screen;
    }
    // Null means that no dialog is up, which is how the tests see that a notice is still waiting.
    // It returns a single dialog, so a test that has to count them uses allByType.
    static TipsSmall* dialogOn(engine::Node* screen) { return harness::byType<TipsSmall>(screen); }
};

// Twelve rivals go in: one with id 0 and then ids 1 to 11. The rows show ids 1 to 10, so the entry
// with id 0 is skipped without using up a row, and the eleventh rival finds no row left.
TEST_F(RivalsTest, TheRivalListOpensTheSceneAndFillsTenRows) {
    std::vector<Rival> rivals = {{0, "无", 0}};
    // Rival 2 alone gets alliance 5, the player's own; the others get 9. That is why the second
    // row is the green one below.
    for (int i = 1; i <= 11; ++i) rivals.push_back({i, "敌" + std::to_string(i), 0, i == 2 ? 5 : 9});
    plainScreen();
    // Starts from the home town, so that the change to kGameStateArea can only come from the
    // reply.
    Player::getInstance()->setGameState(kGameStateHometown);
    AreaNewScene* scene = openRivals(rivalList(20, rivals));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Player::getInstance()->gameState, kGameStateArea);
    EXPECT_EQ(text(scene->ttfGold), "20");
    for (int i = 0; i < AreaNewScene::kRows; ++i) {
        SCOPED_TRACE(i);
        engine::Node* r = scene->row(i);
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(player::shown(r));
        // The button's tag is the rival's id, which is how a touch on a row can tell whom it
        // means.
        EXPECT_EQ(r->childAt(AreaNewScene::kChildButton)->getTag(), i + 1);
        EXPECT_EQ(r->childAt(AreaNewScene::kChildHero)->getTag(), 10002);
        EXPECT_EQ(r->childAt(AreaNewScene::kChildName)->getTag(), 21 + i);  // the level
        EXPECT_EQ(text(r->childAt(AreaNewScene::kChildName)), "敌" + std::to_string(i + 1));
    }
    // The player's alliance is green, another white.
    EXPECT_EQ(scene->row(1)->childAt(AreaNewScene::kChildAlliance)->getColor(), (engine::Color3B{0, 255, 0}));
    EXPECT_EQ(scene->row(0)->childAt(AreaNewScene::kChildAlliance)->getColor(), (engine::Color3B{255, 255, 255}));
    // The menu bar is part of the scene.
    EXPECT_NE(harness::byType<MainUINewLayer>(scene), nullptr);

    // A second list on the scene reloads it in place.
    deliverGame(40508, rivalList(35, {{4, "新", 0}}));
    // The pointer is the same as before, so the second reply refilled the open scene and did not
    // build another.
    EXPECT_EQ(harness::runningScene()->childAt(0), scene);
    EXPECT_EQ(text(scene->ttfGold), "35");
    EXPECT_TRUE(player::shown(scene->row(0)));
    // One rival in the new list fills the first row only; a row filled by the earlier list has to
    // be hidden again.
    EXPECT_FALSE(player::shown(scene->row(1)));
}

// Negative hatred is grey and 0 is white; 1 to 4 each have their own colour, and 9 stands for the
// high values, which are red.
TEST_F(RivalsTest, NameColoursFollowTheHatredTable) {
    struct Case {
        int32_t hatred;
        engine::Color3B colour;
    } cases[] = {{-1, {166, 166, 166}}, {0, {255, 255, 255}}, {1, {0, 255, 0}}, {2, {0, 0, 255}},
                 {3, {255, 0, 255}},    {4, {255, 255, 0}},   {9, {255, 0, 0}}};
    std::vector<Rival> rivals;
    // Ids start at 1 because an entry with id 0 gets no row, which would shift each colour by one
    // row.
    for (size_t i = 0; i < std::size(cases); ++i) rivals.push_back({static_cast<int32_t>(i + 1), "r", cases[i].hatred});
    AreaNewScene* scene = openRivals(rivalList(0, rivals));
    ASSERT_NE(scene, nullptr);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].hatred);
        EXPECT_EQ(scene->row(static_cast<int>(i))->childAt(AreaNewScene::kChildName)->getColor(), cases[i].colour);
    }
}

TEST_F(RivalsTest, TheMeritBarShowsProgressTowardsTheNextRank) {
    AreaNewScene* scene = openRivals(rivalList(0, {}));
    ASSERT_NE(scene, nullptr);
    // 50 merit out of the 200 needed gives 50 / 200 = 0.25 of the bar's full width.
    EXPECT_FLOAT_EQ(scene->sprFeats->getScaleX(), 0.25f);
    EXPECT_EQ(text(scene->ttfFeats), "50/200");
    EXPECT_EQ(text(scene->ttfRankName), "士卒");
}

// The reply sets the cost to 100. With exactly 100 gold the loading indicator stays away, and with
// 101 it appears, so the comparison is strict.
TEST_F(RivalsTest, RefreshShowsTheIndicatorOnlyWhenTheGoldIsAboveTheCost) {
    AreaNewScene* scene = openRivals(rivalList(100, {}));
    ASSERT_NE(scene, nullptr);
    m_game.clearFrames();
    Player::getInstance()->gold = 100;
    ASSERT_TRUE(player::press("onRefresh"));
    EXPECT_FALSE(scene->isLoadingShown());
    Player::getInstance()->gold = 101;
    ASSERT_TRUE(player::press("onRefresh"));
    EXPECT_TRUE(scene->isLoadingShown());
    // The request goes out on both presses, so the gold decides only about the indicator; the
    // answer to a refresh is left to the server.
    EXPECT_EQ(requests(20508), (std::vector<Bytes>{ints({1}), ints({1})}));
}

TEST_F(RivalsTest, ARowOpensTheRivalPopUpAndTheTipOpensTheLadder) {
    AreaNewScene* scene = openRivals(rivalList(0, {{7, "甲", 8}}));
    ASSERT_NE(scene, nullptr);
    // Gives the change of scene time to finish before the row is touched.
    harness::advance(0.6);
    ASSERT_TRUE(player::tap(scene->row(0)->childAt(AreaNewScene::kChildButton)));
    // The touch leaves the rival's id in two places, the AreaNew singleton and the pop-up itself,
    // and both must agree.
    EXPECT_EQ(AreaNew::getInstance()->rivalId, 7);
    auto* tips = dynamic_cast<Tips*>(scene->getChildByTag(kTagTips));
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->targetId, 7);
    engine::Node* node = tips->getChildByTag(kTipsNodeRival);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(player::shown(node));
    EXPECT_EQ(text(node->childAt(4)), "甲");
    // The rival's level: the list gives each rival 20 plus its id, so rival 7 has 27.
    EXPECT_EQ(text(node->childAt(6)), "27");
    EXPECT_EQ(text(node->childAt(8)), "8");
    EXPECT_EQ(harness::textOf(node->childAt(10)), "8");  // laid out hidden, written all the same
    // While the pop-up is open the list under it takes no touches, so a second row cannot be
    // opened beneath it.
    EXPECT_FALSE(scene->isAcceptTouch());
    // Its close button gives the list its touches back.
    ASSERT_TRUE(player::pressIn(tips, "onClose"));
    EXPECT_EQ(scene->getChildByTag(kTagTips), nullptr);
    EXPECT_TRUE(scene->isAcceptTouch());

    ASSERT_TRUE(player::press("onTip"));
    auto* ladder = dynamic_cast<RankLayer*>(scene->getChildByTag(kTagRankLayer));
    ASSERT_NE(ladder, nullptr);
    EXPECT_EQ(ladder->getZOrder(), 0);
}

// ------------------------------------------------------------------ notices

TEST_F(RivalsTest, TwoNoticesInOnePushShowOneAtATime) {
    engine::Node* screen = plainScreen();
    Player::getInstance()->setGameState(kGameStateHometown);
    // Both pushes go into one delivery, so the second is handled while the first one's dialog is
    // already up.
    deliver([&] {
        pushGame(40515, notice(7, 2, 3725, 800, ""));
        pushGame(40515, notice(3, 3, 60, 40, "夺"));
    });
    TipsSmall* first = dialogOn(screen);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getZOrder(), 11);
    EXPECT_EQ(first->tipValue, 7);
    EXPECT_EQ(first->tipType, kTipSmallMineHarvested);
    engine::Node* node = first->getChildByTag(kTipSmallMineHarvested);
    EXPECT_EQ(text(node->childAt(3)), "您的银矿已收获");
    // 3725 seconds are 3600 + 120 + 5, which reads 1:02:05; the hour is not padded, the minutes
    // and seconds are.
    EXPECT_EQ(text(node->childAt(4)), "开采总时间: 1:02:05");
    EXPECT_EQ(text(node->childAt(5)), "总收获银币: 800");
    // The notice on show still counts as queued, so there are two entries for one dialog. An entry
    // leaves the queue when its key is answered, not when it is shown.
    EXPECT_EQ(AreaNew::getInstance()->mineTips().size(), 2u);
    EXPECT_TRUE(PacketReceiveTip::getInstance()->tips.empty());

    m_game.clearFrames();
    ASSERT_TRUE(player::pressIn(first, "onConfirm"));
    // Confirming sends the notice's key. The reply with the same key then removes it and brings up
    // the next one.
    EXPECT_EQ(requests(20516), (std::vector<Bytes>{ints({7})}));
    deliverGame(40516, BodyBuilder().i32(7).i32(0).i32(0));
    TipsSmall* second = dialogOn(screen);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->tipValue, 3);
    EXPECT_EQ(second->tipType, kTipSmallMineTaken);
    EXPECT_EQ(second->tipArg1, 3);
    engine::Node* taken = second->getChildByTag(kTipSmallMineTaken);
    // This push names a taker, which selects the layout for a taken mine instead of the one for a
    // harvest.
    EXPECT_EQ(text(taken->childAt(3)), "您的药田被 夺 占领");
    EXPECT_EQ(text(taken->childAt(5)), "总收获药田: 40");
}

// Key 5 arrives first and is shown at once. Key 4 comes later and is lower, but does not push it
// aside; it only goes ahead of 9 once 5 has been answered.
TEST_F(RivalsTest, TheLowestKeyShowsNextAndARepeatedKeyOnlyReplacesItsFigures) {
    engine::Node* screen = plainScreen();
    AreaNew* area = AreaNew::getInstance();
    deliver([&] {
        pushGame(40515, notice(5, 2, 10, 1, ""));
        pushGame(40515, notice(9, 2, 10, 2, ""));
        pushGame(40515, notice(4, 3, 10, 3, ""));
        pushGame(40515, notice(9, 2, 10, 99, ""));  // repeated key
        pushGame(40515, notice(0, 2, 10, 1, ""));   // dropped
    });
    // Five pushes leave three entries, 4, 5 and 9: the repeated 9 counts once and key 0 is not
    // queued.
    EXPECT_EQ(area->mineTips().size(), 3u);
    EXPECT_EQ(area->mineTips().at(9).total, 99);
    EXPECT_EQ(harness::allByType<TipsSmall>(screen).size(), 1u);
    EXPECT_EQ(dialogOn(screen)->tipValue, 5);
    // Its confirm takes the dialog away and gives the screen its touches back.
    ASSERT_TRUE(player::pressIn(dialogOn(screen), "onConfirm"));
    // Confirming alone does not bring up the next notice; that waits for the 40516 reply below.
    EXPECT_EQ(dialogOn(screen), nullptr);
    EXPECT_TRUE(screen->isAcceptTouch());
    deliverGame(40516, BodyBuilder().i32(5).i32(0).i32(0));
    ASSERT_NE(dialogOn(screen), nullptr);
    EXPECT_EQ(dialogOn(screen)->tipValue, 4);
    EXPECT_EQ(text(dialogOn(screen)->getChildByTag(kTipSmallMineHarvested)->childAt(3)), "您的药田已收获");
}

// The taker chooses the layout, harvested when empty and taken when named, while the kind chooses
// the words. Kind 7 falls back to a general name for the mine and shows a total of 0, although 12
// was sent.
TEST_F(RivalsTest, NoticeTextsByKind) {
    struct Case {
        int kind;
        std::string taker;
        int node;
        std::string line3, line5;
    } cases[] = {
        {2, "", kTipSmallMineHarvested, "您的银矿已收获", "总收获银币: 12"},
        {3, "", kTipSmallMineHarvested, "您的药田已收获", "总收获药田: 12"},
        {2, "乙", kTipSmallMineTaken, "您的银矿被 乙 占领", "总收获银币: 12"},
        {3, "乙", kTipSmallMineTaken, "您的药田被 乙 占领", "总收获药田: 12"},
        {7, "", kTipSmallMineHarvested, "您的矿场已收获", "总收获: 0"},  // another kind keeps the layout
    };
    int key = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line3);
        // A new AreaNew for each case. The old one would still have the previous notice marked as
        // shown, and the next would wait behind it.
        AreaNew::destroyInstance();
        engine::Node* screen = plainScreen();
        deliverGame(40515, notice(key++, c.kind, 3725, 12, c.taker));
        TipsSmall* d = dialogOn(screen);
        ASSERT_NE(d, nullptr);
        engine::Node* node = d->getChildByTag(c.node);
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(player::shown(node));
        EXPECT_EQ(text(node->childAt(3)), c.line3);
        EXPECT_EQ(text(node->childAt(5)), c.line5);
    }
}

TEST_F(RivalsTest, NoticesWaitDuringBattlesAndOverBusyScreens) {
    homecity::S_HomeScreen city;
    ASSERT_TRUE(realhome::open(city));
    engine::Node* screen = city.home;
    AreaNew* area = AreaNew::getInstance();
    // The number of the state serves as the notice's key, so the two notices held back here stay
    // apart in the queue and can be recognised at the end.
    for (E_GameState state : {kGameStateBattleLoading, kGameStateBattle}) {
        Player::getInstance()->setGameState(state);
        deliverGame(40515, notice(static_cast<int>(state), 2, 1, 1, ""));
        EXPECT_EQ(dialogOn(screen), nullptr);
        // The mark has to stay false while a notice waits, or a later push would take a dialog to
        // be open already.
        EXPECT_FALSE(area->tipShown);
    }
    Player::getInstance()->setGameState(kGameStateHometown);
    // The HUD's shop button asks for the shop: the city takes no touches until the answer.
    ASSERT_TRUE(player::press("onShop"));
    ASSERT_FALSE(screen->isAcceptTouch());
    // In the home town now, but the screen is busy, so key 20 joins the two notices already
    // waiting.
    deliverGame(40515, notice(20, 2, 1, 1, ""));
    EXPECT_EQ(dialogOn(screen), nullptr);
    // Unanswered, the request ends with its loading's time-out: on the calm city the next push shows
    // the lowest key queued.
    stepSeconds(HometownScene::kLoadingSeconds + 0.1);
    ASSERT_TRUE(screen->isAcceptTouch());
    deliverGame(40515, notice(30, 2, 1, 1, ""));
    ASSERT_NE(dialogOn(screen), nullptr);
    // Four notices are queued by now: the two from the battle states, 20 and 30. The one from
    // battle loading has the lowest key, so it comes up and not the 30 that was just pushed.
    EXPECT_EQ(dialogOn(screen)->tipValue, static_cast<int>(kGameStateBattleLoading));
}

TEST_F(RivalsTest, NoticesWaitOverTheMailBoxButNotOverTheMenuBar) {
    engine::Node* screen = plainScreen();
    auto* mail = EmailLayer::create();
    screen->addChild(mail, 10);
    // The mailbox lies over the screen, so notice 7 is queued without a dialog.
    deliverGame(40515, notice(7, 2, 1, 1, ""));
    EXPECT_EQ(dialogOn(screen), nullptr);
    EXPECT_FALSE(AreaNew::getInstance()->tipShown);
    mail->removeFromParentAndCleanup(true);
    // Over the menu bar the screen itself takes the dialog.
    auto* bar = MainUINewLayer::create();
    screen->addChild(bar, 10);
    deliverGame(40515, notice(8, 2, 1, 1, ""));
    TipsSmall* d = dialogOn(screen);
    ASSERT_NE(d, nullptr);
    // The dialog hangs on the screen and not on the bar, though the bar is the layer on top.
    EXPECT_EQ(d->getParent(), screen);
    // Notice 7 was still queued from the mailbox; the push of 8 brings it up first, as the lower
    // key.
    EXPECT_EQ(d->tipValue, 7);
}

// The same AreaNew pointer is read before and after the reset, so a log-off has to empty the
// singleton in place and not destroy it. The shown mark must go as well, or the next player's
// first notice would wait for a dialog that is gone.
TEST_F(RivalsTest, ALogOffForgetsTheQueuedNotices) {
    plainScreen();
    deliverGame(40515, notice(7, 2, 1, 1, ""));
    AreaNew* area = AreaNew::getInstance();
    EXPECT_TRUE(area->tipShown);
    Player::getInstance()->reset();
    EXPECT_TRUE(area->mineTips().empty());
    EXPECT_FALSE(area->tipShown);
}

// ------------------------------------------------------------------ attack replies

BodyBuilder against(int outcome, int building, int merit, int book, int part, int silver) {
    // The fixed numbers are read back after the reply: 6 as value, 7 as outcomeValue, then 8 and 2
    // as itemId and itemCount. The caller's silver sits between the 7 and the 8, so the order of
    // the calls matters.
    return BodyBuilder().i32(outcome).i32(building).i32(merit).i32(book).i32(part).i32(6).i32(7).i32(silver).i32(8).i32(2);
}

// Lines come in the order building, merit, silver, fragment, except that with all four the
// fragment goes before the silver. The fragment line starts with 获得 next to at most one other
// reward and drops it next to two or more. Parts 1, 2 and 3 read as A, B and C. A book that is not
// in the tables suppresses the whole tip, even with merit and silver won, and a lost fight names
// no rewards.
TEST_F(RivalsTest, AttackRepliesTipByTheirRewardParts) {
    engine::Node* screen = plainScreen();
    const engine::Color3B green{0, 255, 0}, red{255, 0, 0};
    struct Case {
        const char* name;
        BodyBuilder body;
        std::vector<std::pair<std::string, engine::Color3B>> tips;
    } cases[] = {
        {"silver and merit", against(1, 0, 20, 0, 0, 300),
         {{"对方没有生命值，您获得胜利！！\n获得银币 +300\n获得功勋 +20", green}}},
        {"nothing", against(1, 0, 0, 0, 0, 0), {{"对方没有生命值，您获得胜利！！", green}}},
        {"merit only", against(1, 0, 5, 0, 0, 0), {{"对方没有生命值，您获得胜利！！\n获得功勋 +5", green}}},
        {"silver only", against(1, 0, 0, 0, 0, 1), {{"对方没有生命值，您获得胜利！！\n获得银币 +1", green}}},
        {"building", against(1, 2, 0, 0, 0, 0), {{"对方没有生命值，您获得胜利！！\n占领了该玩家的 民居", green}}},
        {"fragment", against(1, 0, 0, 1, 1, 0), {{"对方没有生命值，您获得胜利！！\n获得 战士 残卷A x1", green}}},
        {"building, fragment", against(1, 2, 0, 1, 2, 0),
         {{"对方没有生命值，您获得胜利！！\n占领了该玩家的 民居\n获得 战士 残卷B x1", green}}},
        {"building, merit", against(1, 2, 5, 0, 0, 0), {{"对方没有生命值，您获得胜利！！\n占领了该玩家的 民居\n获得功勋 +5", green}}},
        {"merit, fragment", against(1, 0, 5, 1, 3, 0), {{"对方没有生命值，您获得胜利！！\n获得功勋 +5\n获得 战士 残卷C x1", green}}},
        {"silver, fragment", against(1, 0, 0, 1, 1, 9), {{"对方没有生命值，您获得胜利！！\n获得银币 +9\n获得 战士 残卷A x1", green}}},
        {"building, silver", against(1, 2, 0, 0, 0, 9), {{"对方没有生命值，您获得胜利！！\n占领了该玩家的 民居\n获得银币 +9", green}}},
        {"building, merit, fragment", against(1, 2, 5, 1, 1, 0),
         {{"对方没有生命值，您获得胜利！！\n占领了该玩家的 民居\n获得功勋 +5\n战士 残卷A x1", green}}},
        {"building, silver, fragment", against(1, 2, 0, 1, 1, 9),
         {{"对方没有生命值，您获得胜利！！\n占领了该玩家的 民居\n获得银币 +9\n战士 残卷A x1", green}}},
        {"merit, silver, fragment", against(1, 0, 5, 1, 1, 9),
         {{"对方没有生命值，您获得胜利！！\n获得功勋 +5\n获得银币 +9\n战士 残卷A x1", green}}},
        {"building, merit, silver", against(1, 2, 5, 0, 0, 9),
         {{"对方没有生命值，您获得胜利！！\n占领了该玩家的 民居\n获得功勋 +5\n获得银币 +9", green}}},
        {"all four", against(1, 2, 5, 1, 1, 9),
         {{"对方没有生命值，您获得胜利！！\n占领了该玩家的 民居\n获得功勋 +5\n战士 残卷A x1\n获得银币 +9", green}}},
        {"an unknown book", against(1, 0, 20, 987654, 1, 300), {}},
        {"lost", against(0, 0, 20, 0, 0, 300), {{"已方没有生命值，对方获得胜利！！", red}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the tip of the previous case, so that the comparison sees only the new one.
        screen->removeAllChildren();
        deliverGame(40504, c.body);
        EXPECT_EQ(tipsWithColour(screen), c.tips);
    }
    // These are the figures of the last case, the lost fight: 300 silver and 20 merit are stored
    // even though its tip does not mention them.
    const S_AgainstRes& res = BattleLBInfo::getInstance()->againstRes;
    EXPECT_EQ(res.silver, 300);
    EXPECT_EQ(res.exploit, 20);
    EXPECT_EQ(res.value, 6);
    EXPECT_EQ(res.itemId, 8);
    EXPECT_EQ(res.itemCount, 2);
    EXPECT_EQ(BattleLBInfo::getInstance()->outcomeValue, 7);
    EXPECT_EQ(BattleLBInfo::getInstance()->resultBlockKind, 1);
}

// While a battle record is awaited, the replies raise no tip but still store their figures for the
// result screen. The kind of result block follows the latest reply: 1 after 40504, 2 after the
// mine fight in 40505.
TEST_F(RivalsTest, APendingBattleKeepsTheTipForTheResultScreen) {
    engine::Node* screen = plainScreen();
    Battle::getInstance()->awaitingRecord = true;
    deliverGame(40504, against(1, 0, 20, 0, 0, 300));
    EXPECT_TRUE(tipsWithColour(screen).empty());
    EXPECT_EQ(BattleLBInfo::getInstance()->againstRes.silver, 300);
    deliverGame(40505, BodyBuilder().i32(1).i32(55).str("守").i32(4));
    EXPECT_TRUE(tipsWithColour(screen).empty());
    EXPECT_EQ(BattleLBInfo::getInstance()->resultBlockKind, 2);
    EXPECT_EQ(BattleLBInfo::getInstance()->mineDefender, "守");
    // Battle is shared between tests, and a flag left on would silence the tips of the next one.
    Battle::getInstance()->awaitingRecord = false;
}

// Four replies in a row leave their tips on the same screen, so the list checks their order too.
// Only the first carries a defender's name, and its text is the only one to use it.
TEST_F(RivalsTest, MineFightRepliesNameTheDefender) {
    engine::Node* screen = plainScreen();
    const engine::Color3B green{0, 255, 0}, red{255, 0, 0};
    deliverGame(40505, BodyBuilder().i32(1).i32(55).str("守").i32(4));
    deliverGame(40506, BodyBuilder().i32(1).i32(0).str("").i32(4));
    deliverGame(40512, BodyBuilder().i32(1).i32(0).str("").i32(0));
    deliverGame(40512, BodyBuilder().i32(0).i32(0).str("").i32(0));
    EXPECT_EQ(tipsWithColour(screen), (std::vector<std::pair<std::string, engine::Color3B>>{
                                          {"对方没有生命值，您获得胜利！！！\n您打败 守 成功占领了的矿场", green},
                                          {"您打败了矿场的怪物，成功占领了矿场", green},
                                          {"对方没有生命值，您成功占领矿场！！", green},
                                          {"已方没有生命值，占领矿场失败！！", red}}));
}

// The same reply comes twice: during a battle it opens no dialog, in the home town it does.
TEST_F(RivalsTest, TheBattleReportQuestionOutsideBattles) {
    engine::Node* screen = plainScreen();
    Player::getInstance()->setGameState(kGameStateBattle);
    deliverGame(40507, BodyBuilder().i32(3).i32(4));
    EXPECT_EQ(dialogOn(screen), nullptr);
    Player::getInstance()->setGameState(kGameStateHometown);
    deliverGame(40507, BodyBuilder().i32(3).i32(4));
    TipsSmall* d = dialogOn(screen);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->tipType, kTipSmallWarInfo);
    // This question sits at order 1, while the mine notices use 11.
    EXPECT_EQ(d->getZOrder(), 1);
    m_game.clearFrames();
    ASSERT_TRUE(player::pressIn(d, "onConfirm"));
    // Confirming sends the reply's two numbers back in the same order to ask for the report.
    EXPECT_EQ(requests(20505), (std::vector<Bytes>{ints({3, 4})}));
}

}  // namespace
}  // namespace minestest
