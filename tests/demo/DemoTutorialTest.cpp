// The demo server's game entry tells the client that the demo player has left the guided tour.
#include <gtest/gtest.h>

#include <algorithm>

#include "DemoServer.h"

namespace {

uint16_t idOf(const std::vector<uint8_t>& frame) { return static_cast<uint16_t>(frame[4] | (frame[5] << 8)); }

TEST(DemoTutorial, GameEntryReportsTheTourLeft) {
    demo::DemoServer server{demo::S_DemoSettings{}};
    const auto frames = server.answer(20003, {}, 5);
    const auto it = std::find_if(frames.begin(), frames.end(), [](const auto& f) { return idOf(f) == 40005; });
    ASSERT_NE(it, frames.end());
    // After the 14-byte header: one step, 999.
    const std::vector<uint8_t> body(it->begin() + 14, it->end());
    EXPECT_EQ(body, (std::vector<uint8_t>{1, 0, 0, 0, 0xe7, 0x03}));
    // It comes before the home city is built: ahead of the last of the entry replies.
    EXPECT_NE(it + 1, frames.end());
}

}  // namespace
