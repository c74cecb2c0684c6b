// The home city's replies and pushes as the game server sends them: what they leave in the models
// while the city map is not open.
#include "LoginFixture.h"
#include "Platform/PlatformLayer.h"
#include "Protocol/Building/BuildingMessages.h"
#include "System/Hometown/HometownModels.h"
#include "System/Player/Player.h"
#include "engine/Clock.h"

namespace logintest {
namespace {

// Sends scripted frames to a connected client and checks what they leave in BuildingListInfo and
// Player. SetUp drops the BuildingListInfo singleton before connecting, so each test starts
// without the list or counts of an earlier one. Bodies are written in wire order with BodyBuilder
// and pushed inside deliver, and the models are read after deliver returns.
class HometownResponsesTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        BuildingListInfo::destroyInstance();
        connectToGame();
    }
    // Writes one building record of nine values. The type is looked up from the id, and the flag
    // before the remaining seconds follows from them: 30 gives 1 then 30, 0 gives 0 then 0.
    static BodyBuilder& block(BodyBuilder& b, int32_t id, int32_t level, int32_t remaining) {
        return b.i32(id).i32(BuildingListInfo::buildIdToType(id)).i32(level).i32(remaining ? 1 : 0).i32(remaining)
            .i32(0).str("").i32(0).i32(0);
    }
};

TEST_F(HometownResponsesTest, ListShowUpAndOccupationReachTheBuildingList) {
    BodyBuilder list;
    list.i32(77).i32(2);
    block(list, 1, 4, 0);
    block(list, 16, 2, 30);
    deliver([&] { push(m_game, 40101, list, gameHandle()); });
    BuildingListInfo* model = BuildingListInfo::getInstance();
    EXPECT_EQ(model->ownerId, 77);
    EXPECT_EQ(model->buildingCount, 2);
    ASSERT_EQ(model->buildings.size(), 2u);
    // The 30 remaining seconds are stored as an absolute end time, so both sides must be read in
    // the same clock second.
    EXPECT_EQ(model->getBuildInfo(16).occupyEndTime, static_cast<int32_t>(engine::Clock::seconds() + 30));

    // An empty list keeps list and owner.
    deliver([&] { push(m_game, 40101, BodyBuilder(), gameHandle()); });
    EXPECT_EQ(model->ownerId, 77);
    EXPECT_EQ(model->buildings.size(), 2u);

    // Each show-up push appends its building and counts once.
    deliver([&] { push(m_game, 40114, BodyBuilder().i32(14).i32(1), gameHandle()); });
    deliver([&] { push(m_game, 40114, BodyBuilder().i32(12).i32(2), gameHandle()); });
    ASSERT_EQ(model->buildings.size(), 4u);
    // Index 3 is the second push: two listed buildings, then 14, then 12.
    EXPECT_EQ(model->buildings[3].buildingType, 3);
    EXPECT_EQ(model->buildings[3].level, 2);
    EXPECT_EQ(model->buildingCount, 4);
    EXPECT_EQ(model->unlockingBuildId, 12);
    EXPECT_TRUE(PacketBShowUp::getInstance()->levels.empty());

    // Occupations while the map is closed wait with their arrival time; unknown buildings are dropped.
    deliver([&] {
        push(m_game, 40117, BodyBuilder().i32(16), gameHandle());
        push(m_game, 40117, BodyBuilder().i32(25), gameHandle());
        push(m_game, 40117, BodyBuilder().i32(0), gameHandle());
    });
    const int64_t first = engine::Clock::seconds();
    ASSERT_EQ(model->pendingOccupations.size(), 1u);
    EXPECT_EQ(model->pendingOccupations.at(16).arrivalTime, first);
    stepSeconds(300);
    deliver([&] { push(m_game, 40117, BodyBuilder().i32(16), gameHandle()); });
    ASSERT_EQ(model->pendingOccupations.size(), 1u);
    // The second push for 16 replaces its arrival time instead of adding an entry.
    EXPECT_GE(model->pendingOccupations.at(16).arrivalTime, first + 300);
}

TEST_F(HometownResponsesTest, QueuesGoToThePlayer) {
    deliver([&] {
        // After the first three values come two records of five: price 25 is the fourth value of
        // the first, type 7 the second value of the second.
        push(m_game, 40115, BodyBuilder().i32(1).i32(2).i32(2).i32(7).i32(2).i32(1).i32(25).i32(300).i32(8).i32(7).i32(0)
                 .i32(0).i32(0),
             gameHandle());
    });
    Player* p = Player::getInstance();
    EXPECT_EQ(p->queueFigures, (std::array<int32_t, 3>{2, 1, 2}));
    ASSERT_NE(p->getQueue(1), nullptr);
    EXPECT_EQ(p->getQueue(0)->price, 25);
    EXPECT_EQ(p->getQueue(1)->queueType, 7);
}

}  // namespace
}  // namespace logintest
