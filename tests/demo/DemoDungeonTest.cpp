// The demo server's dungeon answers, read by the client's own frame reader and handed to the
// client's handlers: the elite campaigns fill the campaign model, the team dungeons the list reply.
#include <gtest/gtest.h>

#include "DemoServer.h"
#include "Network/MessageFrame.h"
#include "Protocol/Dungeon/DungeonMessages.h"
#include "support/WireBytes.h"

namespace {

using Bytes = std::vector<uint8_t>;

class DemoDungeon : public ::testing::Test {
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
    std::vector<uint16_t> ask(uint16_t id) {
        const uint16_t handle = 7;
        std::vector<uint16_t> ids;
        MessageFrame* frame = MessageFrame::getInstance();
        frame->sessionHandle = handle;
        for (const Bytes& bytes : server.answer(id, {}, handle)) {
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

TEST_F(DemoDungeon, TheEliteCampaignsOfTheShippedTable) {
    EXPECT_EQ(ask(22205), std::vector<uint16_t>{42206});
    auto* all = PacketSFBAll::getInstance();
    EXPECT_EQ(all->highest, 4);
    ASSERT_EQ(all->campaigns.size(), 4u);
    EXPECT_EQ(all->campaigns.at(1).stages.at(1001), 2);
    EXPECT_EQ(all->campaigns.at(2).stages.at(1002), 1);
    EXPECT_EQ(all->campaigns.at(4).stages.at(1004), 0);
}

TEST_F(DemoDungeon, TheTeamDungeonsOfTheShippedTable) {
    EXPECT_EQ(ask(22001), std::vector<uint16_t>{42001});
    auto* list = PacketMFBList::getInstance();
    ASSERT_EQ(list->count, 2);
    EXPECT_EQ(list->entries[0].id, 1);
    EXPECT_TRUE(list->entries[0].open);
    EXPECT_EQ(list->entries[1].id, 2);
    EXPECT_FALSE(list->entries[1].open);
}

}  // namespace
