// The arena cycles and the zone change against the scripted servers: the rival list, a seeded
// random visible target and its attack; the settings' zone chooser, a row of another zone and the
// role-name scene's confirm. With nothing to choose from, each waits.
#include <algorithm>
#include <memory>

#include "Common/SetupLayer.h"
#include "Common/Tips.h"
#include "Process/ChooseZone.h"
#include "Process/NewName.h"
#include "Network/ResponseHelpers.h"
#include "RobotFixture.h"
#include "System/Area/AreaNewScene.h"
#include "System/Battle/Battle.h"
#include "System/Player/Item.h"
#include "System/Player/Player.h"
#include "System/Player/User.h"
#include "engine/Clock.h"

namespace robottest {
namespace {

using testpeer::ScriptedPeer;

// Runs the robot's arena and zone-change tests against scripted servers and follows them through
// the robot's step number, the running scene and the frames sent. Each fixture prepares its data
// first, opens the home scene, lets it settle and only then starts the robot, so a test has to
// install its rival list or zones beforehand. The waiting cases let extra ticks pass and then
// check that the step did not move.
class RobotArenaTest : public RobotTest {
protected:
    // Battle is a process-wide instance, so it is dropped before each test and again afterwards;
    // otherwise one test's battle type could satisfy the next test's check.
    void SetUp() override {
        RobotTest::SetUp();
        Battle::destroyInstance();
        stockForBattles();
    }
    void TearDown() override {
        Battle::destroyInstance();
        RobotTest::TearDown();
    }
    // The server's rival list: the given rival ids.
    void serveRivals(std::vector<int32_t> ids) {
        // The ids are captured by value because the handler runs after serveRivals has returned.
        // An empty list sends a count of 0 and no entries.
        m_game.onFrame(20508, [this, ids](ScriptedPeer& p, const ReceivedFrame&) {
            BodyBuilder b;
            b.i32(0).i32(static_cast<int32_t>(ids.size()));
            for (int32_t id : ids) b.i32(id).i32(10002).str("敌" + std::to_string(id)).i32(30).i32(0).i32(0).str("");
            p.send(40508, b, gameHandle());
        });
    }
    void start() {
        openHome();
        settle();
        newFrames();
        Robot::getInstance()->doTest(kRobotTestArena);
    }
};

TEST_F(RobotArenaTest, ASeededRandomVisibleRivalIsAttacked) {
    const std::vector<int32_t> rivals{71, 72, 73};
    serveRivals(rivals);
    start();
    ASSERT_TRUE(pumpUntil([&] {
        return Robot::getInstance()->step() == 1 && response::running<AreaNewScene>() != nullptr;
    }));
    auto* area = response::running<AreaNewScene>();
    ASSERT_NE(area, nullptr);
    // Row 2, counted from 0, is the last of three; once it shows 73 the whole list has arrived and
    // the robot can draw from it.
    ASSERT_TRUE(pumpUntil([&] { return area->rivalOfRow(2).rivalId == 73; }));
    // A seed that draws the last row, so a robot always taking the first would be caught.
    uint32_t seed = 1;
    // Looks for a seed whose first draw from 0 to 2 is 2. The upper bound has to be inclusive, or
    // the loop would not end.
    for (;; ++seed) {
        engine::Random::seed(seed);
        if (engine::Random::range(0, 2) == 2) break;
    }
    const int expected = 2;
    // The trial draw used up the generator's first value, so the seed is set again. The check
    // holds only if the robot's own first draw uses the same bounds and nothing draws before it.
    engine::Random::seed(seed);
    ASSERT_TRUE(pumpUntil([&] { return !framesOf(m_game, 20502).empty(); }));
    expectFrame(framesOf(m_game, 20502)[0], 20502,
                BodyBuilder().i32(rivals[static_cast<size_t>(expected)]).i32(1).i32(0).bytes());
    EXPECT_EQ(Robot::getInstance()->cycles(), 1);
    std::vector<std::string> texts = tipsOn(harness::runningScene());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "自动对战【第 1 轮】"), texts.end());
    EXPECT_EQ(Robot::getInstance()->step(), 3);
    EXPECT_EQ(Battle::getInstance()->battleType, kBattleTypeAgainst);
}

TEST_F(RobotArenaTest, WithNoVisibleRivalTheRobotWaitsWithoutADraw) {
    serveRivals({});
    start();
    ASSERT_TRUE(pumpUntil([&] {
        return Robot::getInstance()->step() == 1 && response::running<AreaNewScene>() != nullptr;
    }));
    // The scene is already up at step 1, so these ticks give the robot the chance to attack if it
    // were going to.
    tick(3);
    EXPECT_EQ(Robot::getInstance()->step(), 1);
    EXPECT_EQ(Robot::getInstance()->cycles(), 0);
    EXPECT_EQ(response::direct<Tips>(kTagTips), nullptr);
    EXPECT_TRUE(Robot::getInstance()->ticking());
    // Without the marker an empty list could just mean that a request is still on its way.
    sendMarker(m_game);
    EXPECT_TRUE(framesOf(m_game, 20502).empty());
}

class RobotZoneTest : public RobotTest {
protected:
    // Each zone points at the one scripted zone server on the loopback host, so whichever is
    // picked can be reached.
    S_GameZone zone(int32_t id, const std::string& name) const {
        S_GameZone z;
        z.zoneId = id;
        z.zoneName = name;
        z.host = "127.0.0.1";
        z.port = m_zone.port();
        return z;
    }
    // Needs at least one zone: the first becomes the current one, which the robot must not pick.
    void start(const std::vector<S_GameZone>& zones) {
        User* user = User::getInstance();
        user->setGameZones(zones, static_cast<int32_t>(zones.size()));
        user->setCurrentZone(&zones[0]);
        openHome();
        settle();
        newFrames();
        Robot::getInstance()->doTest(kRobotTestZoneChange);
    }
};

TEST_F(RobotZoneTest, ARowOfAnotherZoneIsPickedAndTheRoleNameSceneConfirms) {
    start({zone(1, "一区"), zone(2, "二区"), zone(3, "三区")});
    ASSERT_TRUE(pumpUntil([&] { return Player::getInstance()->gameState == kGameStateNewName; }));
    // No seed is set here, so zone 2 and zone 3 are both accepted.
    EXPECT_NE(User::getInstance()->currentZoneId, 1) << "the current zone is never picked";
    EXPECT_EQ(Robot::getInstance()->step(), 3);
    ASSERT_TRUE(pumpUntil([&] { return Robot::getInstance()->step() == 7; }));
    auto* naming = response::running<NewName>();
    ASSERT_NE(naming, nullptr);
    EXPECT_TRUE(naming->isLoadingShown()) << "the confirm went through";
}

TEST_F(RobotZoneTest, WithNoOtherZoneTheChooserWaits) {
    start({zone(1, "一区")});
    ASSERT_TRUE(pumpUntil([&] { return Robot::getInstance()->step() == 2; }));
    // Waits for the chooser to be on screen, so that staying at step 2 comes from having no other
    // row and not from a missing panel.
    ASSERT_TRUE(pumpUntil([&] { return response::searched<ChooseZone>(kTagChooseZone) != nullptr; }));
    tick(3);
    EXPECT_EQ(Robot::getInstance()->step(), 2);
    EXPECT_EQ(Player::getInstance()->gameState, kGameStateHometown);
    EXPECT_EQ(User::getInstance()->currentZoneId, 1);
}

}  // namespace
}  // namespace robottest
