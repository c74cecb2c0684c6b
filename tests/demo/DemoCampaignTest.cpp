// The demo server's campaign answers, read by the client's own frame reader: every answer is a
// frame the client accepts, with the sample campaigns' values.
#include <gtest/gtest.h>

#include "DemoServer.h"
#include "Network/MessageFrame.h"
#include "Protocol/Battle/BattleMessages.h"
#include "Protocol/Campaign/CampaignMessages.h"
#include "support/WireBytes.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ints(std::initializer_list<int32_t> values) {
    demo::BodyWriter b;
    for (int32_t v : values) b.i32(v);
    return b.bytes();
}

class DemoCampaign : public ::testing::Test {
protected:
    void SetUp() override {
        MessageFrame::getInstance()->init();
        Packet::setResponseHandler([](Packet*) {});
    }
    void TearDown() override {
        MessageFrame::getInstance()->init();
        Packet::setResponseHandler(nullptr);
    }

    // The ids of the answer's frames, each parsed and accepted by the client's reader.
    std::vector<uint16_t> ask(uint16_t id, const Bytes& body) {
        const uint16_t handle = 7;
        std::vector<uint16_t> ids;
        MessageFrame* frame = MessageFrame::getInstance();
        frame->sessionHandle = handle;
        for (const Bytes& bytes : server.answer(id, body, handle)) {
            SocketInputStream in;
            in.init();
            wirebytes::fill(in, bytes);
            const size_t before = frame->receivedPackets.size();
            frame->parsePacket(&in);
            EXPECT_EQ(frame->receivedPackets.size(), before + 1) << "frame after request " << id << " refused";
            if (!frame->receivedPackets.empty()) ids.push_back(frame->receivedPackets.back()->receivedId);
            frame->executeQueued(nullptr);
        }
        return ids;
    }

    demo::DemoServer server{demo::S_DemoSettings{}};
};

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
    EXPECT_EQ(ask(21003, ints({1, 102, 0, 0})), (std::vector<uint16_t>{40401, 41003, 41006, 41013}));
    auto* record = PacketPVESeat::getInstance();
    EXPECT_EQ(record->firstSide.size(), 1u);
    EXPECT_EQ(record->secondSide.size(), 1u);
    EXPECT_EQ(record->fires.size(), 1u);
    EXPECT_TRUE(record->firstWon);
    EXPECT_EQ(PacketLBResult::getInstance()->heroes.size(), 1u);
}

TEST_F(DemoCampaign, ClaimMopupCancelAndObservation) {
    EXPECT_EQ(ask(21004, ints({1})), std::vector<uint16_t>{41004});
    EXPECT_EQ(PacketLevelClear::getInstance()->result.silver, 1000);
    EXPECT_EQ(ask(21006, ints({1, 101, 10})), std::vector<uint16_t>{41012});
    EXPECT_EQ(PacketMopupReward::getInstance()->number, 10);
    EXPECT_TRUE(PacketMopupReward::getInstance()->slots[9].used());
    EXPECT_EQ(ask(21006, ints({1, 101, -1})), std::vector<uint16_t>{41012});
    EXPECT_EQ(PacketMopupReward::getInstance()->number, 5);
    EXPECT_TRUE(ask(21007, ints({1, 101})).empty());
    EXPECT_EQ(ask(22402, ints({7001, 101})), std::vector<uint16_t>{40401});
}

}  // namespace
