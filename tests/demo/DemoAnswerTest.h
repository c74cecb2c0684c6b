#pragma once
// The demo server's answers read by the client's own frame reader: each answer frame must be one the
// client accepts, and its message is executed (with no response handler) so that the test can read
// the parsed values from the message object.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "DemoServer.h"
#include "Network/MessageFrame.h"
#include "Network/Packet.h"
#include "Network/SocketInputStream.h"
#include "support/WireBytes.h"

namespace demotest {

using Bytes = std::vector<uint8_t>;

inline Bytes ints(std::initializer_list<int32_t> values) {
    demo::BodyWriter b;
    for (int32_t v : values) b.i32(v);
    return b.bytes();
}

class DemoAnswerTest : public ::testing::Test {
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

}  // namespace demotest
