// The demo server's hero answers, read by the client's own frame reader: the hero list the hero
// screen opens on and one hero's record.
#include <gtest/gtest.h>

#include "DemoServer.h"
#include "Network/MessageFrame.h"
#include "Protocol/Warrior/WarriorMessages.h"
#include "support/WireBytes.h"

namespace {

using Bytes = std::vector<uint8_t>;

class DemoHeroes : public ::testing::Test {
protected:
    void SetUp() override {
        MessageFrame::getInstance()->init();
        Packet::setResponseHandler([](Packet* m) {
            if (m->receivedId == 40207) lastRecord() = static_cast<PacketReplaceWarrior*>(m)->warrior;
        });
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

    // The record of the last 40207 executed (the message itself is made fresh for each frame).
    static S_WarriorData& lastRecord() {
        static S_WarriorData record;
        return record;
    }

    demo::DemoServer server{demo::S_DemoSettings{}};
};

TEST_F(DemoHeroes, ThreeHeroesOnFiveSeats) {
    EXPECT_EQ(ask(20201, demo::BodyWriter().i32(90001).bytes()), (std::vector<uint16_t>{40201}));
    auto* list = PacketWarriorList::getInstance();
    EXPECT_EQ(list->seatCount, 5);
    EXPECT_EQ(list->count, 3);
    ASSERT_EQ(list->heroes.size(), 3u);
    EXPECT_EQ(list->heroes[0].heroId, 10001);
    EXPECT_EQ(list->heroes[1].heroId, 10002);
    EXPECT_EQ(list->heroes[2].heroId, 10003);
    EXPECT_GT(list->heroes[0].maxHealth, 0);
    EXPECT_GT(list->heroes[0].nextExp, 0);
}

TEST_F(DemoHeroes, OneHeroRecordForAHeroOfTheList) {
    EXPECT_EQ(ask(20211, demo::BodyWriter().i32(10002).bytes()), (std::vector<uint16_t>{40207}));
    const S_WarriorData& record = lastRecord();
    EXPECT_EQ(record.heroId, 10002);
    EXPECT_EQ(record.name, "黄忠");
    EXPECT_EQ(record.skillId, 1002);
    EXPECT_EQ(record.skillLevel, 1);
    // A hero the role does not own gets no answer.
    EXPECT_TRUE(ask(20211, demo::BodyWriter().i32(19999).bytes()).empty());
}

}  // namespace
