// The building tests against the scripted game server, which answers the building checks and
// upgrades: the strengthen test's detour to the city hall and back, the city-hall test's end, the
// strengthening requests and the stop with no hero left.
#include <atomic>
#include <memory>

#include "RobotFixture.h"
#include "System/Hometown/CityLayer.h"
#include "System/Hometown/ForgeLayer.h"
#include "System/Hometown/HometownModels.h"
#include "System/Player/Item.h"
#include "System/Player/Player.h"
#include "System/Player/Warrior.h"
#include "Protocol/Building/BuildingData.h"

namespace robottest {
namespace {

using testpeer::ScriptedPeer;

// Plays the robot's building, strengthening and technology tests against a game server whose
// handlers answer from levels held in the fixture. A check reports the stored level and an upgrade
// changes it, so the robot sees the effect of its own requests in the next check. Tests set the
// levels and heroes they need before start(), then follow the robot's kind and step and the order
// of the building ids it sent. Some later change the player's data directly to bring the robot to
// its end.
int32_t bodyInt(const ReceivedFrame& f, size_t index) {
    const size_t at = index * 4;
    // A body too short for the asked int gives -1, which matches no building id used here, so a
    // malformed request shows up in the compared lists.
    if (f.body.size() < at + 4) return -1;
    // The bytes are little-endian: index 1 starts at byte 4, and 12 00 00 00 in hex there gives
    // building 18.
    return static_cast<int32_t>(f.body[at] | f.body[at + 1] << 8 | f.body[at + 2] << 16 | f.body[at + 3] << 24);
}

class RobotBuildingsTest : public RobotTest {
protected:
    void SetUp() override {
        RobotTest::SetUp();
        // These instances outlive a test, so they are dropped before the new levels are served; a
        // leftover building list would carry old levels into the robot's decisions.
        for (auto destroy : {&BuildingListInfo::destroyInstance, &CityInfo::destroyInstance, &ForgeInfo::destroyInstance})
            destroy();
        // Building checks answer with the building's level; an upgrade raises it to `m_upgradeTo`
        // (the city hall) or by one.
        m_game.onFrame(20102, [this](ScriptedPeer& p, const ReceivedFrame& f) {
            // The building id is the second int of both the check and the upgrade request.
            const int32_t build = bodyInt(f, 1);
            p.send(40102, BodyBuilder().i32(kPlayer).i32(build).i32(0).i32(level(build)).i32(100).i32(60).i32(0).str("").i32(0),
                   gameHandle());
        });
        m_game.onFrame(20107, [this](ScriptedPeer& p, const ReceivedFrame& f) {
            const int32_t build = bodyInt(f, 1);
            // Building 1 is the city hall; any other id counts as the forge here, so a test that
            // upgrades a third building needs its own handler.
            std::atomic<int>& l = build == 1 ? m_city : m_forge;
            // The hall jumps straight to m_upgradeTo, 5 to 200 by default, so one request reaches
            // the target; the forge climbs by one, 5 to 6.
            l = build == 1 ? m_upgradeTo.load() : l + 1;
            p.send(40107, BodyBuilder().i32(kPlayer).i32(build).i32(l).i32(100).i32(60), gameHandle());
        });
        Player* p = Player::getInstance();
        p->silver = 100000;
        p->gold = 1000;
        // Both stock items at hand: the start's reminder stays away.
        p->pushItem(std::make_unique<Item>(1, kRobotItemSilver, 1, 0), 1);
        p->pushItem(std::make_unique<Item>(2, kRobotItemGold, 1, 0), 2);
        // The table has rows for levels 81 and 82 of quality 1, so 82 is the last level a piece
        // can reach. The strengthening test relies on that end.
        temp().write("writable/qualityrelationship_c.xml",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><qualityrelationship>"
                     "<item><qualityType>1</qualityType><strengthenLevel>81</strengthenLevel><strengAttr>2</strengAttr>"
                     "<attrIncremental>5</attrIncremental><moneyNeed>300</moneyNeed><sellPrice>1</sellPrice></item>"
                     "<item><qualityType>1</qualityType><strengthenLevel>82</strengthenLevel><strengAttr>2</strengAttr>"
                     "<attrIncremental>5</attrIncremental><moneyNeed>300</moneyNeed><sellPrice>1</sellPrice></item>"
                     "</qualityrelationship></config>\n");
    }
    // Buildings other than 1 and 18 report level 1; the technology test replaces the check handler
    // because its building needs a higher one.
    int level(int build) const { return build == 1 ? m_city.load() : build == 18 ? m_forge.load() : 1; }

    void start(E_RobotTest kind) {
        openHome();
        S_BuildingInfo hall;
        hall.buildId = 1;
        hall.buildingType = kBuildingTypeCity;
        // The hall's level is copied here, so a test has to set m_city before calling start().
        hall.level = m_city;
        BuildingListInfo::getInstance()->takeList(kPlayer, 1, {hall});
        settle();
        newFrames();
        Robot::getInstance()->doTest(kind);
    }
    // The building ids of the requests of that id so far.
    std::vector<int32_t> builds(uint16_t id) const {
        std::vector<int32_t> out;
        for (const ReceivedFrame& f : framesOf(m_game, id)) out.push_back(bodyInt(f, 1));
        return out;
    }
    // A hero wearing one piece on part 1 at the strengthening level.
    static void dressHero(int32_t heroId, int32_t itemId, int32_t strengthenLevel) {
        auto w = std::make_unique<Warrior>();
        w->init();
        w->data.heroId = heroId;
        auto e = std::make_unique<Equipment>(0, itemId, 1, strengthenLevel, 0, std::vector<int32_t>{});
        e->part = 1;
        // Quality 1 matches the rows of the table written in SetUp, where the piece's next level
        // is looked up.
        e->qualityType = 1;
        e->mainKind = 2;
        w->insertEquipment(std::move(e));
        // The player takes ownership here; later changes have to go through getCurrWarriorWithID,
        // as the strengthening test does.
        Player::getInstance()->insertWarrior(std::move(w));
        Player::getInstance()->heroCount = 1;
    }

    // Both levels start at 5, which puts the forge exactly at the hall's level and triggers the
    // detour. They are atomic because the server's handlers change them while the test runs.
    std::atomic<int> m_city{5};
    std::atomic<int> m_forge{5};
    std::atomic<int> m_upgradeTo{200};
};

TEST_F(RobotBuildingsTest, AForgeAtTheHallsLevelDetoursToTheCityHallAndComesBackAtItsTarget) {
    start(kRobotTestStrengthen);
    Robot* robot = Robot::getInstance();
    // With hall and forge both at 5 the robot switches kind and keeps the strengthening test as
    // the one to resume.
    ASSERT_TRUE(pumpUntil([&] { return robot->kind() == kRobotTestCityHall; }));
    EXPECT_EQ(robot->resumeKind(), kRobotTestStrengthen);
    EXPECT_EQ(robot->nextKind(), kRobotTestCityHall);
    EXPECT_EQ(robot->step(), 0);
    EXPECT_EQ(builds(20107), std::vector<int32_t>{}) << "the forge is not raised above the hall";
    // The hall is upgraded; at the target the strengthening test comes back at step 0.
    ASSERT_TRUE(pumpUntil([&] { return robot->kind() == kRobotTestStrengthen; }));
    // The resume kind is cleared on the way back, so the hall test cannot return here a second
    // time by itself.
    EXPECT_EQ(robot->resumeKind(), kRobotTestStop);
    EXPECT_EQ(builds(20107), std::vector<int32_t>{1});
    EXPECT_TRUE(robot->ticking());
    // Below the hall now, the forge is upgraded.
    ASSERT_TRUE(pumpUntil([&] { return builds(20107).size() == 2; }));
    EXPECT_EQ(builds(20107).back(), 18);
    const auto checks = builds(20102);
    // The forge is checked first, then the hall during the detour, then the forge again after the
    // return, now at 5 against a hall at 200.
    EXPECT_EQ(checks, (std::vector<int32_t>{18, 1, 18}));
}

TEST_F(RobotBuildingsTest, TheCityHallTestAtItsTargetWithNothingToResumeStops) {
    // The hall is at the target from the start, so one check is enough and no upgrade may follow.
    m_city = 200;
    start(kRobotTestCityHall);
    ASSERT_TRUE(pumpUntil([&] { return !Robot::getInstance()->ticking(); }));
    EXPECT_EQ(Robot::getInstance()->kind(), kRobotTestStop);
    EXPECT_EQ(builds(20102), std::vector<int32_t>{1});
    EXPECT_TRUE(builds(20107).empty());
}

TEST_F(RobotBuildingsTest, StrengtheningAboveLevel80AsksForTheSuperFlagAndStopsWhenNoPieceIsLeft) {
    // A forge at 200 needs no upgrade, so the robot goes on to the strengthening itself.
    m_forge = 200;
    dressHero(10004, 200001, 81);
    start(kRobotTestStrengthen);
    ASSERT_TRUE(pumpUntil([&] { return !framesOf(m_game, 20702).empty(); }));
    expectFrame(framesOf(m_game, 20702)[0], 20702, BodyBuilder().i32(10004).i32(1).i32(200001).i32(1).bytes());
    EXPECT_FALSE(framesOf(m_game, 20703).empty()) << "the strengthen view asks for its rate";
    // The piece reaches the table's end: nothing is left below the target, the test stops.
    Player::getInstance()->getCurrWarriorWithID(10004)->getCurrEquipmentWithPart(1)->strengthenLevel = 82;
    ASSERT_TRUE(pumpUntil([&] { return !Robot::getInstance()->ticking(); }));
    EXPECT_TRUE(logged("Robot: no hero wears a piece below the target, the strengthen test stops"));
}

TEST_F(RobotBuildingsTest, WithoutAHeroTheStrengthenTestStops) {
    // No hero is dressed, and the high forge level rules out the detour, so the stop can only come
    // from having nobody to strengthen.
    m_forge = 200;
    start(kRobotTestStrengthen);
    ASSERT_TRUE(pumpUntil([&] { return !Robot::getInstance()->ticking(); }));
    EXPECT_EQ(Robot::getInstance()->kind(), kRobotTestStop);
    sendMarker(m_game);
    EXPECT_TRUE(framesOf(m_game, 20702).empty());
}

TEST_F(RobotBuildingsTest, TechnologyStudiesTheFirstWithANextLevelThenStopsWhenNoneIsLeft) {
    // 301 has a row for level 1 alone, while 302 has levels 1 and 2, so only 302 can be studied
    // further from level 1.
    temp().write("writable/technology_c.xml",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><technology>"
                 "<item><id>301</id><name>甲</name><level>1</level><needPrestige>10</needPrestige></item>"
                 "<item><id>302</id><name>乙</name><level>1</level><needPrestige>10</needPrestige></item>"
                 "<item><id>302</id><name>乙</name><level>2</level><needPrestige>50</needPrestige></item>"
                 "</technology></config>\n");
    // Takes the place of the fixture's handler, which would report level 1 for building 20.
    m_game.onFrame(20102, [this](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(40102, BodyBuilder().i32(kPlayer).i32(20).i32(0).i32(200).i32(100).i32(60).i32(0).str("").i32(0),
               gameHandle());
    });
    // 301 is at its table's last level, 302 has a next one.
    m_game.onFrame(20111, [this](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(40111, BodyBuilder().i32(0).u8(2).i32(301).i32(1).i32(0).i32(302).i32(1).i32(0), gameHandle());
    });
    Player* p = Player::getInstance();
    // 100 prestige covers the 50 that level 2 of 302 costs, and the stock item below keeps the
    // reminder box away.
    p->prestige = 100;
    p->pushItem(std::make_unique<Item>(3, kRobotItemPrestige, 1, 0), 3);
    start(kRobotTestTechnology);
    ASSERT_TRUE(pumpUntil([&] { return !framesOf(m_game, 20112).empty(); }));
    // 302 is asked for although 301 comes first in the reply, so the robot skips a technology
    // without a next level.
    expectFrame(framesOf(m_game, 20112)[0], 20112, BodyBuilder().i32(302).bytes());
    EXPECT_TRUE(boxes().empty());
    // Studied up: no technology has a next level, the test stops.
    for (S_Technology& t : LabInfo::getInstance()->technologies) t.level = t.technologyId == 302 ? 2 : t.level;
    ASSERT_TRUE(pumpUntil([&] { return !Robot::getInstance()->ticking(); }));
    EXPECT_TRUE(logged("Robot: no technology left below the target, the technology test stops"));
}

TEST_F(RobotBuildingsTest, AStepWithoutItsPanelWaitsForTheNextTick) {
    // The server never answers the city-hall check: the panel does not come.
    m_game.onFrame(20102, [](ScriptedPeer&, const ReceivedFrame&) {});
    start(kRobotTestCityHall);
    ASSERT_TRUE(pumpUntil([&] { return Robot::getInstance()->step() == 1; }));
    // Further ticks must leave the step at 1 and the robot running: a missing panel is waited for,
    // not skipped or treated as the end.
    tick(3);
    EXPECT_EQ(Robot::getInstance()->step(), 1);
    EXPECT_TRUE(Robot::getInstance()->ticking());
    // The marker follows the robot's earlier requests, so an upgrade sent without the panel would
    // be seen by the check below.
    sendMarker(m_game);
    EXPECT_TRUE(framesOf(m_game, 20107).empty());
}

}  // namespace
}  // namespace robottest
