// The demo server's elite-stage and arena battles, read by the client's own frame reader: the elite
// stage detail, then a record and its results for an elite stage battle and for an arena challenge.
#include <gtest/gtest.h>

#include <tuple>

#include "DemoAnswerTest.h"
#include "Protocol/Battle/BattleMessages.h"
#include "Protocol/Dungeon/DungeonMessages.h"

namespace {

using demotest::ints;

class DemoEliteArena : public demotest::DemoAnswerTest {};

TEST_F(DemoEliteArena, EliteStageDetailThenBattleAndArenaChallengeAnswerWithARecordAndItsResults) {
    EXPECT_EQ(ask(22204, ints({1, 1001})), std::vector<uint16_t>{42204});
    auto* detail = PacketSFBDetail::getInstance();
    EXPECT_EQ(detail->stageId, 1001);
    EXPECT_EQ(detail->rewardCount, 1);

    const std::vector<uint16_t> results = {41003, 41006, 41013};
    for (const auto& [request, body, record] :
         {std::tuple{uint16_t{22203}, ints({1, 1001, 0}), uint16_t{40401}}, std::tuple{uint16_t{23003}, ints({}), uint16_t{40501}}}) {
        SCOPED_TRACE(request);
        std::vector<uint16_t> expected = {record};
        expected.insert(expected.end(), results.begin(), results.end());
        if (request == 22203) expected.push_back(40003);  // the elite stage's stamina spent
        EXPECT_EQ(ask(request, body), expected);
        auto* seat = PacketPVESeat::getInstance();
        EXPECT_EQ(seat->firstSide.size(), 2u);
        EXPECT_EQ(seat->secondSide.size(), 1u);
        EXPECT_EQ(seat->fires.size(), 3u);
        EXPECT_TRUE(seat->firstWon);
    }
}

}  // namespace
