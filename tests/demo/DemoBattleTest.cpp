// The demo server's answer to a stage battle request: a battle record the client's own reader takes
// whole, with the role as the first side.
#include <gtest/gtest.h>

#include "DemoServer.h"
#include "Network/SocketInputStream.h"
#include "Protocol/Battle/BattleMessages.h"
#include "System/Player/Player.h"
#include "support/WireBytes.h"

namespace {

TEST(DemoBattle, StageBattleRequestGetsASampleRecordTheClientReads) {
    demo::DemoServer server(demo::S_DemoSettings{});
    const auto frames = server.answer(20401, {0x01, 0x00, 0x05, 0x00}, 7);
    ASSERT_EQ(frames.size(), 1u);
    const std::vector<uint8_t>& frame = frames[0];
    ASSERT_GT(frame.size(), 14u);
    EXPECT_EQ(frame[4] | (frame[5] << 8), 40401);  // after the four length bytes
    const std::vector<uint8_t> body(frame.begin() + 14, frame.end());

    Player::getInstance()->playerId = 80001;
    PacketPVESeat record;
    ASSERT_TRUE(record.init());
    SocketInputStream in;
    in.init();
    wirebytes::fill(in, body);
    EXPECT_EQ(record.read(&in), static_cast<int>(body.size()));
    EXPECT_TRUE(in.isEmpty());
    EXPECT_FALSE(in.isShort());
    Player::getInstance()->playerId = 0;

    EXPECT_EQ(record.firstId, 80001);
    ASSERT_EQ(record.firstSide.size(), 2u);
    ASSERT_EQ(record.secondSide.size(), 1u);
    EXPECT_EQ(record.firstSide[0].heroId, 10004);
    EXPECT_EQ(record.secondSide[0].seat, 5);
    ASSERT_EQ(record.fires.size(), 3u);
    EXPECT_TRUE(record.fires[0].ownSide);
    EXPECT_FALSE(record.fires[1].ownSide);
    EXPECT_TRUE(record.fires[2].targets[0].critical);
    EXPECT_EQ(record.fires[2].targets[0].hp, 0);
}

}  // namespace
