#pragma once
// The byte tables of the message bodies: every request written through the frame writer, every reply
// parsed from a real frame. One fixture for every group's table.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Network/MessageFrame.h"
#include "Network/Packet.h"
#include "Network/SocketInputStream.h"
#include "Network/SocketOutputStream.h"
#include "support/ScriptedPeer.h"
#include "support/WireBytes.h"

namespace bodytables {

using testpeer::BodyBuilder;
using Bytes = std::vector<uint8_t>;

struct RequestCase {
    const char* name;
    uint16_t id;
    std::function<Packet*()> prepare;  // sets the fields and returns the message to send
    Bytes body;
};

struct ReplyCase {
    const char* name;
    uint16_t id;
    Bytes body;
    std::function<void()> check;  // runs after the frame was parsed and its message executed
};

class BodyTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageFrame::getInstance()->init();
        Packet::setResponseHandler([](Packet*) {});
    }
    void TearDown() override {
        MessageFrame::getInstance()->init();
        Packet::setResponseHandler(nullptr);
    }

    // The body of the one frame the message makes under the id.
    static Bytes written(Packet* m, uint16_t id) {
        m->outgoingId = id;
        SocketOutputStream out;
        out.init();
        MessageFrame::getInstance()->writeFrame(&out, m);
        Bytes bytes = wirebytes::stored(out);
        std::vector<testpeer::ReceivedFrame> frames;
        testpeer::decodeFrames(bytes, frames);
        EXPECT_EQ(frames.size(), 1u);
        EXPECT_TRUE(bytes.empty());
        if (frames.empty()) return {};
        EXPECT_EQ(frames[0].header.id, id);
        EXPECT_EQ(frames[0].header.length, 14u + frames[0].body.size());
        return frames[0].body;
    }

    static void expectRequests(const std::vector<RequestCase>& cases) {
        for (const RequestCase& c : cases) {
            SCOPED_TRACE(c.name);
            Packet* m = c.prepare();
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(written(m, c.id), c.body);
        }
    }

    // True when the frame was accepted (its reader consumed exactly the body); the message is then
    // executed.
    static bool parse(uint16_t id, const Bytes& body) {
        MessageFrame* frame = MessageFrame::getInstance();
        frame->sessionHandle = 3;
        SocketInputStream in;
        in.init();
        wirebytes::fill(in, testpeer::encodeFrame(id, body, 3));
        const size_t before = frame->receivedPackets.size();
        frame->parsePacket(&in);
        const bool accepted = frame->receivedPackets.size() == before + 1;
        frame->executeQueued(nullptr);
        return accepted;
    }

    // Each reply must be accepted (or, with `accepted` false, refused) before its check runs.
    static void expectReplies(const std::vector<ReplyCase>& cases, bool accepted = true) {
        for (const ReplyCase& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_EQ(parse(c.id, c.body), accepted) << "reply " << c.id << (accepted ? " dropped" : " accepted");
            c.check();
        }
    }
};

}  // namespace bodytables
