// The demo server's hero answers, read by the client's own frame reader: the hero list the hero
// screen opens on and one hero's record.
#include <gtest/gtest.h>

#include "DemoAnswerTest.h"
#include "Protocol/Session/SessionMessages.h"
#include "Protocol/Warrior/WarriorMessages.h"

namespace {

using demotest::Bytes;

class DemoHeroes : public demotest::DemoAnswerTest {
protected:
    void SetUp() override {
        DemoAnswerTest::SetUp();
        Packet::setResponseHandler([](Packet* m) {
            if (m->receivedId == 40207) lastRecord() = static_cast<PacketReplaceWarrior*>(m)->warrior;
        });
    }

    // The record of the last 40207 executed (the message itself is made fresh for each frame).
    static S_WarriorData& lastRecord() {
        static S_WarriorData record;
        return record;
    }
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
    // A hero the role does not own is refused with the error reply naming the request.
    EXPECT_EQ(ask(20211, demo::BodyWriter().i32(19999).bytes()), (std::vector<uint16_t>{49991}));
    EXPECT_EQ(PacketError::getInstance()->failedRequestId, 20211);
}

}  // namespace
