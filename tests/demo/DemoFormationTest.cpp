// The demo server's formation answers, read by the client's own frame reader: two formations with the
// demo hero on seat 5 of the active one, and the seat requests changing the demo's board.
#include <gtest/gtest.h>

#include "DemoAnswerTest.h"
#include "Protocol/Embattle/EmbattleMessages.h"

namespace {

using demotest::ints;

class DemoFormation : public demotest::DemoAnswerTest {
protected:
    void SetUp() override {
        DemoAnswerTest::SetUp();
        Packet::setResponseHandler([](Packet* m) { last() = m; });
    }
    static Packet*& last() {
        static Packet* message = nullptr;
        return message;
    }
    template <class M>
    static M* lastAs() {
        return dynamic_cast<M*>(last());
    }
};

TEST_F(DemoFormation, TwoFormationsTheDemoHeroOnSeatFiveOfTheActiveOne) {
    EXPECT_EQ(ask(20301, {}), (std::vector<uint16_t>{40301}));
    auto* list = PacketEmbattleList::getInstance();
    EXPECT_EQ(list->count, 2);
    EXPECT_EQ(list->activeId, 1);
    ASSERT_EQ(list->embattles.size(), 2u);
    EXPECT_EQ(list->embattles.at(1)->getWarrior(4), 10003);
    EXPECT_EQ(list->embattles.at(1)->power, 1150);
    EXPECT_EQ(list->embattles.at(2)->power, 1000);
}

TEST_F(DemoFormation, SeatRequestsChangeTheBoard) {
    ask(20301, {});
    EXPECT_EQ(ask(20303, ints({1, 2, 10001})), (std::vector<uint16_t>{40303}));
    ASSERT_NE(lastAs<PacketEmbattleIn>(), nullptr);
    EXPECT_EQ(lastAs<PacketEmbattleIn>()->power, 1300);

    // Onto the demo hero's seat: the two swap.
    EXPECT_EQ(ask(20305, ints({1, 2, 5, 10001})), (std::vector<uint16_t>{40305}));
    auto* move = lastAs<PacketEmbattleMove>();
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->seatA, 5);
    EXPECT_EQ(move->heroA, 10001);
    EXPECT_EQ(move->seatB, 2);
    EXPECT_EQ(move->heroB, 10003);

    EXPECT_EQ(ask(20304, ints({1, 2, 10003})), (std::vector<uint16_t>{40304}));
    ASSERT_NE(lastAs<PacketEmbattleOut>(), nullptr);
    EXPECT_EQ(lastAs<PacketEmbattleOut>()->power, 1150);

    EXPECT_EQ(ask(20302, ints({2})), (std::vector<uint16_t>{40302}));
    EXPECT_EQ(PacketEmbattleActive::getInstance()->embattleId, 2);
    // Seats outside the board are refused.
    EXPECT_EQ(ask(20303, ints({1, 10, 10001})), std::vector<uint16_t>{49991});
}

}  // namespace
