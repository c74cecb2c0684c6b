// The demo server's arena: the groups pushed at game entry and the arena figures it answers with.
#include <gtest/gtest.h>

#include "DemoArena.h"
#include "DemoServer.h"

namespace {

uint16_t idOf(const std::vector<uint8_t>& frame) { return static_cast<uint16_t>(frame[4] | (frame[5] << 8)); }

TEST(DemoArena, GameEntryPushesTwoArenaGroupsAndTheArenaAnswersItsFigures) {
    demo::DemoServer server{demo::S_DemoSettings{}};
    const auto entry = server.answer(20003, {}, 5);
    ASSERT_FALSE(entry.empty());
    const std::vector<uint8_t>& groups = entry.back();
    EXPECT_EQ(idOf(groups), 43006);
    ASSERT_GE(groups.size(), 18u);
    EXPECT_EQ(groups[14], 2);  // two groups

    const auto info = server.answer(23001, {}, 5);
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(idOf(info[0]), 43001);
    // Ten ints and two pairs after the 14-byte header.
    EXPECT_EQ(info[0].size(), 14u + 10u * 4u + 2u * 8u);
    EXPECT_EQ(info[0][14], demo::kDemoArenaGroup);
}

}  // namespace
