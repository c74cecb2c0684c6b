// Session messages on real frames: handshake, heartbeat delay on a stepped clock, error push, server
// tips, check parameters, resume and the test message.
#include <gtest/gtest.h>

#include "IdTables.h"
#include "Network/CheckWord.h"
#include "Network/MessageFrame.h"
#include "Network/Packet.h"
#include "Network/SocketOutputStream.h"
#include "Protocol/Session/SessionMessages.h"
#include "engine/Clock.h"
#include "support/ScriptedPeer.h"
#include "support/WireBytes.h"

namespace {

using testpeer::BodyBuilder;
using testpeer::encodeFrame;
using Bytes = std::vector<uint8_t>;

// Collects the messages handed to the response handler, in order of dispatch. It sits at namespace
// scope because the handler installed in SetUp captures nothing. The pointers are not owned: they
// point at the shared message objects, so an entry reflects the object's current fields and not a
// copy from the moment of dispatch.
std::vector<Packet*> g_dispatched;

// The frame, the heartbeat and the other messages used here are process-wide instances, so
// whatever one test leaves in them is seen by the next. SetUp and TearDown reset the frame, the
// heartbeat and the hooks; fields of the other messages are set or cleared by the test that uses
// them.
class Session : public ::testing::Test {
protected:
    void SetUp() override {
        frame = MessageFrame::getInstance();
        frame->init();
        // Set after init(), so that the reset cannot overwrite it.
        frame->sessionHandle = 5;
        g_dispatched.clear();
        Packet::setResponseHandler([](Packet* m) { g_dispatched.push_back(m); });
        in.init();
        PacketHBeat::getInstance()->init();
    }
    void TearDown() override {
        Packet::setResponseHandler(nullptr);
        // One test installs a lookup; removing it here keeps its "table ..." texts out of later
        // tests.
        MessageFrame::setErrorTextLookup(nullptr);
        frame->init();
        PacketHBeat::getInstance()->init();
    }
    // Sends one message through the frame writer and returns the frame the peer codec sees.
    testpeer::ReceivedFrame sent(Packet* m, uint16_t id) {
        SocketOutputStream out;
        out.init();
        // The id has to be on the message before writeFrame builds the header from it.
        m->outgoingId = id;
        frame->writeFrame(&out, m);
        Bytes bytes = wirebytes::stored(out);
        std::vector<testpeer::ReceivedFrame> frames;
        testpeer::decodeFrames(bytes, frames);
        EXPECT_EQ(frames.size(), 1u);
        // decodeFrames takes the bytes of complete frames out of the buffer, so a remainder would
        // mean that the writer produced more than one whole frame.
        EXPECT_TRUE(bytes.empty());
        // With no decoded frame an empty one is returned, so the caller's expectations fail
        // instead of indexing an empty vector.
        return frames.empty() ? testpeer::ReceivedFrame{} : frames[0];
    }
    // Parses and dispatches in one step. The server tips test calls parsePacket and executeQueued
    // separately to look at the state between the two.
    void receive(const Bytes& bytes) {
        wirebytes::fill(in, bytes);
        frame->processPacket(&in, nullptr);
    }

    MessageFrame* frame = nullptr;
    SocketInputStream in;
};

TEST_F(Session, Handshake) {
    const auto f = sent(PacketGetHandle::getInstance(), 20012);
    // 14 bytes of frame overhead plus the two-byte body.
    EXPECT_EQ(f.header.length, 16u);
    EXPECT_EQ(f.body, (Bytes{0, 0}));
    // The reply carries the session handle; the frame before the handshake has no handle yet.
    frame->sessionHandle = -1;
    receive(encodeFrame(40015, BodyBuilder().u16(0x1234).bytes(), 3));
    EXPECT_EQ(PacketGetHandle::getInstance()->sessionHandle, 0x1234);
    ASSERT_EQ(g_dispatched.size(), 1u);
    EXPECT_EQ(g_dispatched[0]->receivedId, 40015);
}

// The first beat stamps firstUnanswered, and later beats leave that stamp alone while no reply
// comes, so the delay grows with each step of the clock. The reply resets both values.
TEST_F(Session, HeartbeatDelayOnTheSteppedClock) {
    engine::Clock::set(1'800'000'000.0);
    PacketHBeat* beat = PacketHBeat::getInstance();
    const auto f = sent(beat, 29999);
    EXPECT_EQ(f.header.length, 18u);
    EXPECT_EQ(f.body, BodyBuilder().i32(29999).bytes());
    // The stamp is taken on the heartbeat clock (monotonic, not the time of day set above).
    EXPECT_EQ(beat->firstUnanswered, heartbeatClockSeconds());
    EXPECT_EQ(frame->heartbeatDelay, 0);
    const int expected[] = {5, 10, 15, 20};
    for (int delay : expected) {
        engine::Clock::advance(5.0);
        sent(beat, 29999);
        EXPECT_EQ(frame->heartbeatDelay, delay);  // seconds since the first unanswered beat
    }
    receive(encodeFrame(49999, {}, 5));
    EXPECT_EQ(frame->heartbeatDelay, 0);
    // 0 stands for "no beat is waiting", which lets the next beat take a new stamp.
    EXPECT_EQ(beat->firstUnanswered, 0);
    EXPECT_TRUE(g_dispatched.empty());  // the reply is not dispatched
    engine::Clock::advance(5.0);
    sent(beat, 29999);
    EXPECT_EQ(beat->firstUnanswered, heartbeatClockSeconds());
    // 25 seconds have passed since the very first stamp; the delay is 0 because this beat was
    // measured from its own new one.
    EXPECT_EQ(frame->heartbeatDelay, 0);
}

TEST_F(Session, ClosingClearsTheHeartbeatState) {
    engine::Clock::set(1'800'000'000.0);
    PacketHBeat* beat = PacketHBeat::getInstance();
    sent(beat, 29999);
    engine::Clock::advance(5.0);
    // The second beat, five seconds on, makes both values nonzero, so the zeros below come from
    // clearSession.
    sent(beat, 29999);
    frame->clearSession();
    EXPECT_EQ(frame->heartbeatDelay, 0);
    EXPECT_EQ(beat->firstUnanswered, 0);
}

TEST_F(Session, ErrorPushTextReplacesTheTablesTextOnlyWhenNotEmpty) {
    MessageFrame::setErrorTextLookup([](int code) { return "table " + std::to_string(code); });
    struct Case {
        std::string text;
        std::string expected;
    };
    // The error code 7 travels in the frame (last argument of encodeFrame), while the body holds
    // the text and the id of the failed request. The empty text therefore falls back to the
    // lookup's answer for 7.
    for (const Case& c : {Case{"", "table 7"}, Case{"server text", "server text"}}) {
        g_dispatched.clear();
        receive(encodeFrame(49991, BodyBuilder().str(c.text).i32(20107).bytes(), 5, 7));
        PacketError* e = PacketError::getInstance();
        ASSERT_EQ(g_dispatched.size(), 1u);
        EXPECT_EQ(g_dispatched[0], e);
        EXPECT_EQ(e->errorCode, 7);
        EXPECT_EQ(e->errorText, c.expected);
        EXPECT_EQ(e->failedRequestId, 20107);
    }
    // createError fills and returns the shared object, so it overwrites the error received last.
    PacketError* e = PacketError::getInstance()->createError(3, "made");
    EXPECT_EQ(e, PacketError::getInstance());
    EXPECT_EQ(e->errorCode, 3);
    EXPECT_EQ(e->receivedId, 49991);
    EXPECT_EQ(e->errorText, "made");
}

TEST_F(Session, ServerTipsAccumulateUntilTheHandlerRuns) {
    PacketServerTip* tip = PacketServerTip::getInstance();
    tip->tips.clear();
    wirebytes::fill(in, encodeFrame(49993, BodyBuilder().i32(1).str("green").bytes(), 5));
    wirebytes::fill(in, encodeFrame(49993, BodyBuilder().i32(3).str("red").bytes(), 5));
    // Only parses: both frames append to the one shared tip object, and no handler has run yet.
    frame->parsePacket(&in);
    ASSERT_EQ(tip->tips.size(), 2u);
    EXPECT_EQ(tip->tips[0].kind, 1);
    EXPECT_EQ(tip->tips[0].text, "green");
    EXPECT_EQ(tip->tips[1].kind, 3);
    EXPECT_EQ(tip->tips[1].text, "red");
    frame->executeQueued(nullptr);
    // Two frames lead to one dispatch, so a handler has to go through the whole tips list and not
    // just its last entry.
    EXPECT_EQ(g_dispatched.size(), 1u);
    SocketOutputStream out;
    out.init();
    EXPECT_EQ(tip->write(&out), 0);  // nothing to send
    tip->tips.clear();
}

TEST_F(Session, CheckParametersServeLaterFrames) {
    PacketReconnect* r = PacketReconnect::getInstance();
    const uint16_t before = sent(r, 20004).header.check;
    // After init() all five parameters are 1.
    EXPECT_EQ(before, checkWord(20004, 14, CheckParams{1, 1, 1, 1, 1}));
    receive(encodeFrame(50007, BodyBuilder().i16(3).i16(5).i16(7).i16(11).i16(13).bytes(), 5));
    EXPECT_EQ(frame->checkParams, (CheckParams{3, 5, 7, 11, 13}));
    EXPECT_EQ(sent(r, 20004).header.check, checkWord(20004, 14, CheckParams{3, 5, 7, 11, 13}));
    EXPECT_NE(sent(r, 20004).header.check, before);
    // A 0 is no divisor: it keeps that parameter's previous value.
    receive(encodeFrame(50007, BodyBuilder().i16(0).i16(2).i16(0).i16(4).i16(0).bytes(), 5));
    // The merge goes parameter by parameter: {3, 5, 7, 11, 13} with {0, 2, 0, 4, 0} gives {3, 2,
    // 7, 4, 13}.
    EXPECT_EQ(frame->checkParams, (CheckParams{3, 2, 7, 4, 13}));
    // A short body changes nothing.
    receive(encodeFrame(50007, BodyBuilder().i16(9).i16(9).i16(9).i16(9).bytes(), 5));
    // Four of the five values arrived, 8 bytes of 10, and none of the 9s was stored: the set is
    // taken whole or not at all.
    EXPECT_EQ(frame->checkParams, (CheckParams{3, 2, 7, 4, 13}));
    // It reaches the dispatcher, which has nothing to do with it.
    EXPECT_EQ(g_dispatched.size(), 2u);
}

TEST_F(Session, ReconnectRequestAndReply) {
    PacketReconnect* r = PacketReconnect::getInstance();
    r->playerId = 123456;
    r->roleName = "\xe5\x90\x8d";
    const auto f = sent(r, 20004);
    EXPECT_EQ(f.header.id, 20004);
    EXPECT_EQ(f.body, BodyBuilder().i32(123456).str("\xe5\x90\x8d").bytes());
    // The three-byte name takes 2 + 3 + 1 bytes on the wire, so the frame is 24 bytes long.
    EXPECT_EQ(f.header.length, 14u + 4 + 2 + 3 + 1);
    receive(encodeFrame(40004, BodyBuilder().i32(0).bytes(), 5));
    EXPECT_EQ(r->result, 0);
    receive(encodeFrame(40004, BodyBuilder().i32(1).bytes(), 5));
    EXPECT_EQ(r->result, 1);
    EXPECT_EQ(r->playerId, 123456);  // the request's fields stay on the shared object
}

TEST_F(Session, TestMessage) {
    PacketTest* t = PacketTest::getInstance();
    t->text = "ping";
    const auto f = sent(t, 11023);
    EXPECT_EQ(f.body, BodyBuilder().i32(0).str("ping").bytes());
    SocketInputStream body;
    body.init();
    // Two bytes are waiting, so the 0 below is not merely the result of an empty stream.
    body.fill("\x01\x02", 2);
    EXPECT_EQ(t->read(&body), 0);  // nothing is read
}

const idtables::IdTable kIds{"11023, 20004, 20012, 29999, 40004, 40015, 49991, 49993, 49999, 50007"};

}  // namespace
