// The demo server's campaign answers, read by the client's own frame reader: every answer is a
// frame the client accepts, with the sample campaigns' values.
#include <gtest/gtest.h>

#include "DemoAnswerTest.h"
#include "Protocol/Battle/BattleMessages.h"
#include "Protocol/Campaign/CampaignMessages.h"

namespace {

using demotest::Bytes;
using demotest::ints;

class DemoCampaign : public demotest::DemoAnswerTest {};

TEST_F(DemoCampaign, SampleCampaignsStrategiesAndDetail) {
    EXPECT_EQ(ask(21008, {}), std::vector<uint16_t>{41010});
    auto* all = PacketCampAll::getInstance();
    ASSERT_EQ(all->count, 2);
    EXPECT_EQ(all->records[0].stages.at(101), 2);
    EXPECT_EQ(all->records[0].stages.at(102), 1);

    EXPECT_EQ(ask(22401, ints({6, 101})), std::vector<uint16_t>{42401});
    EXPECT_EQ(PacketStrategyList::getInstance()->count, 1);

    EXPECT_EQ(ask(21005, ints({1, 101})), std::vector<uint16_t>{41005});
    auto* detail = PacketLevelDetail::getInstance();
    EXPECT_EQ(detail->stageId, 101);
    EXPECT_EQ(detail->values[5], 2);  // cleared: mop-up allowed
    EXPECT_EQ(detail->rewardCount, 2);
}

TEST_F(DemoCampaign, StageBattleAnswersWithTheRecordThenTheResults) {
    // Then the pushes of the stage cleared, the next one opened and the stamina spent.
    EXPECT_EQ(ask(21003, ints({1, 102, 0, 0})),
              (std::vector<uint16_t>{40401, 41003, 41006, 41013, 41009, 41009, 40003}));
    auto* record = PacketPVESeat::getInstance();
    EXPECT_EQ(record->firstSide.size(), 1u);
    EXPECT_EQ(record->secondSide.size(), 1u);
    EXPECT_EQ(record->fires.size(), 1u);
    EXPECT_TRUE(record->firstWon);
    EXPECT_EQ(PacketLBResult::getInstance()->heroes.size(), 1u);
}

TEST_F(DemoCampaign, ClaimMopupCancelAndObservation) {
    // The reward waits for the campaign's last stages.
    EXPECT_EQ(ask(21004, ints({1})), std::vector<uint16_t>{49991});
    ask(21003, ints({1, 102, 0, 0}));
    ask(21003, ints({1, 103, 0, 0}));
    EXPECT_EQ(ask(21004, ints({1})), (std::vector<uint16_t>{41004, 40602, 40003}));
    EXPECT_EQ(PacketLevelClear::getInstance()->result.silver, 1000);
    EXPECT_EQ(ask(21006, ints({1, 101, 10})), std::vector<uint16_t>{41012});
    EXPECT_EQ(PacketMopupReward::getInstance()->number, 10);
    EXPECT_TRUE(PacketMopupReward::getInstance()->slots[9].used());
    EXPECT_EQ(ask(21006, ints({1, 101, -1})), std::vector<uint16_t>{41012});
    EXPECT_EQ(PacketMopupReward::getInstance()->number, 5);
    // A cancel leaves no round to list.
    EXPECT_EQ(ask(21007, ints({1, 101})), std::vector<uint16_t>{41012});
    EXPECT_EQ(PacketMopupReward::getInstance()->number, 0);
    EXPECT_EQ(ask(22402, ints({7001, 101})), std::vector<uint16_t>{40401});
}

}  // namespace
