// The heartbeat delay is measured on the monotonic frame clock: setting the time of day, forward or
// back, neither refuses requests nor hides a real delay.
#include <gtest/gtest.h>

#include "Network/MessageFrame.h"
#include "Network/SocketOutputStream.h"
#include "Protocol/Session/SessionMessages.h"
#include "engine/Clock.h"

namespace {

TEST(HeartbeatClockTest, AClockChangeDoesNotCountAsDelay) {
    MessageFrame* frame = MessageFrame::getInstance();
    frame->init();
    PacketHBeat* beat = PacketHBeat::getInstance();
    beat->init();
    SocketOutputStream out;
    out.init();

    beat->write(&out);  // the first unanswered beat
    engine::Clock::set(engine::Clock::now() + 86400.0);  // the device clock jumps a day ahead
    engine::Clock::advance(5.0);
    beat->write(&out);
    EXPECT_EQ(frame->heartbeatDelay, 5);

    engine::Clock::set(engine::Clock::now() - 7 * 86400.0);  // and a week back
    engine::Clock::advance(5.0);
    beat->write(&out);
    EXPECT_EQ(frame->heartbeatDelay, 10);

    beat->execute();  // the reply
    EXPECT_EQ(frame->heartbeatDelay, 0);
    EXPECT_EQ(beat->firstUnanswered, 0);
    frame->init();
}

}  // namespace
