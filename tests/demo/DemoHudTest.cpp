// The demo server's game entry: after the player's data comes the list of opened functions.
#include <gtest/gtest.h>

#include "DemoServer.h"
#include "DemoServerHud.h"

namespace {

uint16_t idOf(const std::vector<uint8_t>& frame) { return static_cast<uint16_t>(frame[4] | (frame[5] << 8)); }

TEST(DemoHud, GameEntryPushesEveryFunctionAsOpened) {
    demo::DemoServer server{demo::S_DemoSettings{}};
    const auto frames = server.answer(20003, {}, 5);
    // The player's data, the opened functions, the tutorial steps, then the arena groups.
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(idOf(frames[0]), 40002);
    EXPECT_EQ(idOf(frames[1]), 40001);
    const std::vector<uint8_t>& list = frames[2];
    EXPECT_EQ(idOf(list), 40007);
    // Body after the 14-byte header: the count, then one 16-bit id each.
    ASSERT_EQ(list.size(), 14u + 4u + 29u * 2u);
    EXPECT_EQ(list[14], 29);
    for (int i = 0; i < 29; ++i) {
        const size_t at = 18 + static_cast<size_t>(i) * 2;
        EXPECT_EQ(list[at] | (list[at + 1] << 8), i);
    }
}

}  // namespace
