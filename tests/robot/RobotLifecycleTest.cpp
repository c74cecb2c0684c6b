// The robot's life cycle, its stock-item checks and the stop test, against the real home city and
// the scripted game server; the tick is stepped through the engine clock.
#include <functional>

#include "Network/AppConnect.h"
#include "Network/AppDelegate.h"
#include "Process/LoginScene.h"
#include "RobotFixture.h"
#include "System/Hometown/HometownScene.h"
#include "System/Player/Item.h"
#include "System/Player/Player.h"

namespace robottest {
namespace {

// A scene without the home city and a campaign game state stand for a player who is elsewhere when
// the robot starts. The one frame after doTest is enough for the switch, so the home layer is
// looked up as the first child of the running scene.
TEST_F(RobotTest, StartingAwayFromHomeSwitchesToTheHomeSceneWithDispatchBackOn) {
    harness::runScene();
    Player::getInstance()->setGameState(kGameStateCampaign);
    Robot* robot = Robot::getInstance();
    robot->doTest(kRobotTestStopMessage);
    harness::step();
    EXPECT_NE(dynamic_cast<HometownScene*>(harness::runningScene()->childAt(0)), nullptr);
    EXPECT_TRUE(AppConnect::processing()) << "dispatch stays paused after the switch";
    EXPECT_EQ(robot->kind(), kRobotTestStopMessage);
    EXPECT_EQ(robot->step(), 0);
    // No level was asked for, so 200 is what doTest itself leaves as the target for this kind.
    EXPECT_EQ(robot->targetLevel(), 200);
    EXPECT_TRUE(robot->ticking());
}

TEST_F(RobotTest, AtHomeTheSceneStaysAndTheTickComesEverySecond) {
    openHome();
    Robot* robot = Robot::getInstance();
    robot->doTest(kRobotTestStopMessage);
    // This frame counts towards the first second: 1 + 22 frames make 23, or 0.966 s, and the next
    // single frame reaches 1.008 s.
    harness::step();
    EXPECT_EQ(harness::runningScene()->childAt(0), m_home) << "the home city is not replaced";
    // Kind 8 acts on its first tick: nothing before 1 s (23 frames of 0.042 s), the box at 24.
    harness::step(kTickFrames - 2);
    EXPECT_TRUE(boxes().empty());
    harness::step();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "这个。。只是停止机器人测试");
    EXPECT_EQ(boxes()[0].title, "");
    EXPECT_EQ(robot->kind(), kRobotTestStop);
    EXPECT_FALSE(robot->ticking());
    // Three more seconds show that the box belongs to one tick and that the stopped robot raises
    // no second one.
    tick(3);
    EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(RobotTest, KindZeroOnlyClearsTheResumeKindAndStopTestStopsTheTick) {
    openHome();
    Robot* robot = Robot::getInstance();
    robot->doTest(kRobotTestCityHall);
    ASSERT_TRUE(robot->ticking());
    // Asking for kind 0 while another kind runs changes the kind but leaves the timer going, which
    // is why the tick still has to be checked for doing nothing and stopTest is needed at the end.
    robot->doTest(kRobotTestStop);
    EXPECT_EQ(robot->kind(), kRobotTestStop);
    EXPECT_EQ(robot->resumeKind(), kRobotTestStop);
    // Kind 0's tick does nothing: no panel opens, nothing is sent.
    newFrames();
    tick(2);
    EXPECT_TRUE(newIds().empty());
    robot->stopTest();
    EXPECT_FALSE(robot->ticking());
}

// One check per row: enough passes quietly; short without the item asks once and then waits in
// silence; short with the item uses it (one, or the whole stack).
TEST_F(RobotTest, ItemChecks) {
    openHome();
    Player* p = Player::getInstance();
    // The hero id is the first number in the body of each use-item frame expected below.
    p->currentHeroId = 10002;
    Robot* robot = Robot::getInstance();
    // The resource points at the live player field that the check reads, so a row can set it short
    // or sufficient. The name must match the fixture's prop table, since the notice text is built
    // from it.
    struct Row {
        const char* what;
        std::function<bool(int)> check;
        int32_t* resource;
        int item;
        const char* name;
        uint16_t id;
        bool wholeStack;
    };
    // The two frame ids go with the two body shapes: 20604 uses one item and carries no count,
    // 20614 uses the stack and ends with its count.
    const Row rows[] = {
        {"blood", [robot](int n) { return robot->checkBlood(n); }, &p->medicine, 300022, "血瓶", 20604, false},
        {"prestige", [robot](int n) { return robot->checkPrestige(n); }, &p->prestige, 300031, "声望令", 20614, true},
        {"gold", [robot](int n) { return robot->checkGoldCoin(n); }, &p->gold, 300129, "金币袋", 20614, true},
        {"silver", [robot](int n) { return robot->checkSilver(n); }, &p->silver, 300012, "银币袋", 20614, true},
        {"stamina", [robot](int n) { return robot->checkPower(n); }, &p->stamina, 300043, "体力丹", 20604, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // boxes() counts from the last clear, so without this the second row would also see the
        // first row's notice.
        engine::LogRecorder::clear();
        p->clearPackage();
        *r.resource = 99;
        // Drains what was sent earlier, so that the empty list expected below speaks for this
        // row's checks alone.
        newFrames();
        EXPECT_FALSE(r.check(100));
        EXPECT_FALSE(r.check(100));
        ASSERT_EQ(boxes().size(), 1u) << "asked once, then silent";
        EXPECT_EQ(boxes()[0].text, std::string("请准备物品供自动使用\n【") + r.name + "】");
        EXPECT_EQ(boxes()[0].title, "温馨提示");
        EXPECT_TRUE(robot->itemNoticeShown());
        EXPECT_TRUE(newIds().empty());

        // Entry 7 holds four pieces. The expected body is therefore hero 10002, entry 7, the item
        // id, and a closing 4 for the rows that use the whole stack.
        p->pushItem(std::make_unique<Item>(7, r.item, 4, 0), 7);
        EXPECT_FALSE(r.check(100)) << "the item is used, the step waits for its effect";
        EXPECT_FALSE(robot->itemNoticeShown());
        const auto sent = newFrames();
        ASSERT_EQ(sent.size(), 1u);
        BodyBuilder body;
        body.i32(10002).i32(7).i32(r.item);
        if (r.wholeStack) body.i32(4);
        expectFrame(sent[0], r.id, body.bytes());

        *r.resource = 100;
        // Having exactly the amount asked for is enough: 100 against 100 passes, while 99 above
        // did not.
        EXPECT_TRUE(r.check(100));
        EXPECT_TRUE(newIds().empty());
        EXPECT_EQ(boxes().size(), 1u);
    }
}

TEST_F(RobotTest, TheItemNoticeComesBackOnlyAfterACheckPassed) {
    openHome();
    Player* p = Player::getInstance();
    Robot* robot = Robot::getInstance();
    p->clearPackage();
    p->stamina = 0;
    p->gold = 0;
    EXPECT_FALSE(robot->checkPower(5));
    // The notice state is shared by the item checks, so a notice about stamina also holds back the
    // one about gold.
    EXPECT_FALSE(robot->checkGoldCoin(100)) << "a second missing item while the notice is up stays silent";
    EXPECT_EQ(boxes().size(), 1u);
    p->stamina = 5;
    // This passing check is what clears the shared state. The same gold check that was silent
    // before now raises the second box.
    EXPECT_TRUE(robot->checkPower(5));
    EXPECT_FALSE(robot->checkGoldCoin(100));
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[1].text, "请准备物品供自动使用\n【金币袋】");
}

TEST_F(RobotTest, TipCardListsTheMissingItemsOnly) {
    openHome();
    Player* p = Player::getInstance();
    p->clearPackage();
    Robot* robot = Robot::getInstance();
    p->pushItem(std::make_unique<Item>(2, 300022, 1, 0), 2);
    robot->tipCard(300022);
    EXPECT_TRUE(boxes().empty()) << "everything asked for is in the package";
    // The names follow the order of the arguments, with 300022 left out because it is in the
    // package.
    robot->tipCard(300043, 300022, 300012);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "请准备物品供自动使用\n【体力丹】【银币袋】");
}

// The flag picks the wording and the round number goes in without padding.
TEST_F(RobotTest, CycleTexts) {
    EXPECT_EQ(Robot::cycleText(false, 1), "自动闯关【第 1 轮】");
    EXPECT_EQ(Robot::cycleText(true, 12), "自动对战【第 12 轮】");
}

TEST_F(RobotTest, TheBackgroundStopsEveryTimerOfTheRobot) {
    AppDelegate app;
    // The robot is started under a launched application because the stop has to come from the
    // delegate's background handling, not from a direct stopTest call.
    ASSERT_TRUE(harness::launch(app));
    Robot* robot = Robot::getInstance();
    robot->doTest(kRobotTestCampaign);
    ASSERT_TRUE(robot->ticking());
    harness::enterBackground(app);
    EXPECT_FALSE(robot->ticking());
    EXPECT_EQ(robot->kind(), kRobotTestStop);
}

}  // namespace
}  // namespace robottest
