// Frames: the writer's header, the parser's cutting, acceptance and queueing, and the execution of
// queued messages with the history of fresh ones. Frames are built with the test peer's own codec.
#include <gtest/gtest.h>

#include <algorithm>

#include "Network/CheckWord.h"
#include "Network/MessageFrame.h"
#include "Network/Packet.h"
#include "Network/PacketManager.h"
#include "Network/SocketInputStream.h"
#include "Network/SocketOutputStream.h"
#include "Protocol/AllMessages.h"
#include "support/ScriptedPeer.h"
#include "support/WireBytes.h"

namespace {

using testpeer::BodyBuilder;
using testpeer::encodeFrame;
using Bytes = std::vector<uint8_t>;

// A snapshot taken while a message executes. It copies the values because a shared message object
// is overwritten by the next frame of its class; the pointer serves to tell objects apart.
struct Executed {
    uint16_t id;
    int32_t errorCode;
    Packet* message;
    int32_t value;  // PacketReconnect's result, or the number of server tips
};
std::vector<Executed> g_executed;
// Optional hook that lets a test act from inside a handler. It is a plain function pointer, so the
// lambdas given to it cannot capture and work through globals or the singleton.
void (*g_duringExecute)(Packet*) = nullptr;

void recordingHandler(Packet* m) {
    int32_t value = 0;
    if (auto* r = dynamic_cast<PacketReconnect*>(m)) value = r->result;
    if (auto* t = dynamic_cast<PacketServerTip*>(m)) {
        value = static_cast<int32_t>(t->tips.size());
        // Tips pile up in the one shared object over several frames. Emptying them after counting
        // keeps a later execution from counting them again.
        t->tips.clear();
    }
    // Recorded before the hook runs, because the hook may close the connection or switch
    // dispatching off.
    g_executed.push_back({m->receivedId, m->errorCode, m, value});
    if (g_duringExecute) g_duringExecute(m);
}

// The frame object and the shared messages outlive each test, so state is reset both before and
// after. Tests set only what differs from this start.
class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        frame = MessageFrame::getInstance();
        frame->init();
        g_executed.clear();
        g_duringExecute = nullptr;
        Packet::setResponseHandler(&recordingHandler);
        in.init();
        PacketServerTip::getInstance()->tips.clear();
    }
    void TearDown() override {
        frame->init();
        Packet::setResponseHandler(nullptr);
    }
    void feed(const Bytes& b) { wirebytes::fill(in, b); }
    // Lists the ids in queue order with repeats kept, so one comparison checks order, duplicates
    // and dropped frames together.
    std::vector<uint16_t> queuedIds() const {
        std::vector<uint16_t> ids;
        for (Packet* p : frame->receivedPackets) ids.push_back(p->receivedId);
        return ids;
    }

    MessageFrame* frame = nullptr;
    SocketInputStream in;
};

// A complete 18-byte reply: 14 bytes of header and one int32. The result tells two frames of this
// shared class apart; handle and code fill header fields.
Bytes reconnectReply(int32_t result, uint16_t handle = 5, uint16_t code = 0) {
    return encodeFrame(40004, BodyBuilder().i32(result).bytes(), handle, code);
}
// Joins frames into one block of bytes, as when several arrive before the parser runs.
Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// ---------------------------------------------------------------- writer

TEST_F(FrameFixture, HeartbeatFrameIs18BytesWithNoRewrite) {
    SocketOutputStream out;
    out.init();
    PacketHBeat* beat = PacketHBeat::getInstance();
    beat->outgoingId = 29999;
    EXPECT_EQ(frame->writeFrame(&out, beat), 18u);
    Bytes bytes = wirebytes::stored(out);
    // The check word is taken over the id and the full length 18, with all five parameters at 1.
    const uint16_t cw = checkWord(29999, 18, CheckParams{1, 1, 1, 1, 1});
    // Header layout, low byte first: length in four bytes, then id, result, check word, flag and
    // handle in two bytes each, 14 in all. The body is the four-byte 29999.
    const Bytes expected = {18, 0, 0, 0, 0x2f, 0x75, 0, 0, static_cast<uint8_t>(cw), static_cast<uint8_t>(cw >> 8),
                            1, 0, 12, 0, 0x2f, 0x75, 0, 0};
    EXPECT_EQ(bytes, expected);
    EXPECT_TRUE(out.dirty());
    frame->init();
    beat->init();
}

// The declared body size is 0, so the announced length is 14 + 0. The body really takes 8 bytes,
// and the length field is corrected to 22 after writing, while the check word stays the one for
// 14.
TEST_F(FrameFixture, LengthIsRewrittenButTheCheckWordKeepsTheAnnouncedLength) {
    SocketOutputStream out;
    out.init();
    // With three bytes ahead of the frame, a length written back at index 0 instead of the frame's
    // own start would spoil the result.
    out.write("pre", 3);  // the frame does not start at index 0
    PacketReconnect* r = PacketReconnect::getInstance();
    r->outgoingId = 20004;
    r->playerId = 7;
    r->roleName = "a";  // 4 + (2 + 1 + 1) = 8 body bytes, declared 0
    const CheckParams params{3, 5, 7, 11, 13};
    frame->checkParams = params;
    EXPECT_EQ(frame->writeFrame(&out, r), 22u);
    Bytes bytes = wirebytes::stored(out);
    bytes.erase(bytes.begin(), bytes.begin() + 3);
    std::vector<testpeer::ReceivedFrame> frames;
    ASSERT_TRUE(testpeer::decodeFrames(bytes, frames));
    ASSERT_EQ(frames.size(), 1u);
    const auto& h = frames[0].header;
    EXPECT_EQ(h.length, 22u);
    EXPECT_EQ(h.id, 20004);
    EXPECT_EQ(h.result, 0);
    EXPECT_EQ(h.check, checkWord(20004, 14, params));
    // Shows that the two lengths give different words for these parameters; otherwise the check
    // above could not tell which length was used.
    EXPECT_NE(h.check, checkWord(20004, 22, params));
    EXPECT_EQ(h.flag, 1);
    EXPECT_EQ(h.handle, 12);
    EXPECT_EQ(frames[0].body, BodyBuilder().i32(7).str("a").bytes());
}

TEST_F(FrameFixture, AFrameThatDoesNotFitIsTakenBackWhole) {
    SocketOutputStream out;
    out.init();
    // Leaves 20 free bytes: enough for the 14-byte header but not for the frame, which needs 14 +
    // 4 + (2 + 100 + 1) = 121. The failure therefore comes after writing could have begun, and
    // size and overflow state must both be restored.
    std::vector<char> big(out.freeSpace() - 20, 'x');
    out.write(big.data(), static_cast<unsigned>(big.size()));
    PacketReconnect* r = PacketReconnect::getInstance();
    r->outgoingId = 20004;
    r->roleName = std::string(100, 'n');
    const uint32_t before = out.size();
    EXPECT_EQ(frame->writeFrame(&out, r), 0u);
    EXPECT_EQ(out.size(), before);
    EXPECT_FALSE(out.overflowed());
}

TEST(CheckWord, ParametersAreDivisorsThatNeverDivideByZero) {
    const CheckParams ones{1, 1, 1, 1, 1};
    const CheckParams zeros{0, 0, 0, 0, 0};
    // A parameter of 0 must act like 1.
    EXPECT_EQ(checkWord(20004, 14, zeros), checkWord(20004, 14, ones));
    // Every parameter, the id and the length take part.
    const uint16_t base = checkWord(20004, 14, CheckParams{3, 5, 7, 11, 13});
    // Changes one parameter at a time, so a parameter left out of the calculation is named by its
    // index. The inequalities hold for these inputs; a 16-bit word can coincide for others.
    for (size_t i = 0; i < 5; ++i) {
        CheckParams p{3, 5, 7, 11, 13};
        p[i] = static_cast<uint16_t>(p[i] + 1000);
        EXPECT_NE(checkWord(20004, 14, p), base) << i;
    }
    EXPECT_NE(checkWord(20005, 14, CheckParams{3, 5, 7, 11, 13}), base);
    EXPECT_NE(checkWord(20004, 15, CheckParams{3, 5, 7, 11, 13}), base);
}

// ---------------------------------------------------------------- parser, one table

struct ParseCase {
    // One parser run: the two handles and the stored bytes going in, then the return value, the
    // queue, the bytes left and the handle coming out.
    const char* name;
    // -1 means there is no session yet; the first accepted frame can then supply the handle.
    int32_t handle;
    int32_t previous;
    Bytes bytes;
    // 1 when no partial frame is left, also if frames were dropped; 0 when the rest of a frame is
    // awaited; -1 when a bad header made the parser discard what was stored.
    int result;
    std::vector<uint16_t> queued;
    uint32_t remaining;
    int32_t handleAfter;
};

std::vector<ParseCase> parseCases() {
    const Bytes tip = encodeFrame(49993, BodyBuilder().i32(1).str("hi").bytes(), 5);
    const Bytes handshake = encodeFrame(40015, BodyBuilder().u16(5).bytes(), 5);
    const Bytes fresh = encodeFrame(40117, BodyBuilder().i32(3).bytes(), 5);
    // Nine bytes are fewer than the 14 of a header, so not even the length check can be completed
    // on a whole header.
    const Bytes half(fresh.begin(), fresh.begin() + 9);
    // The bounds are tested from both sides. Length 14 is a header with an empty body, 13 is
    // impossible. A frame of 819199 bytes waits with its 14 bytes kept, whereas 819200 could never
    // be complete and waiting would never end. Frames queued before a bad header stay queued, as
    // the 40004 in the second row shows.
    return {
        {"three frames and half a fourth", -1, -1, concat({reconnectReply(1), tip, handshake, half}), 0,
         {40004, 49993, 40015}, 9, 5},
        {"msgLength 13 is a bad header: everything is discarded", -1, -1,
         concat({reconnectReply(1), encodeFrame(40004, {}, 5, 0, 13), reconnectReply(2)}), -1, {40004}, 0, 5},
        {"msgLength 0 is a bad header", 5, -1, encodeFrame(40004, {}, 5, 0, 0), -1, {}, 0, 5},
        {"msgLength 14: empty body", 5, -1, encodeFrame(40113, {}, 5), 1, {40113}, 0, 5},
        {"msgId 65499 is still parsed", 5, -1, encodeFrame(65499, {1, 2}, 5), 1, {65499}, 0, 5},
        {"msgId 65500 discards everything stored", 5, -1, concat({encodeFrame(65500, {}, 5), reconnectReply(1)}), -1,
         {}, 0, 5},
        {"a length the ring cannot hold is refused at once", 5, -1, encodeFrame(40004, {}, 5, 0, 819200), -1, {}, 0,
         5},
        {"the largest length the ring holds waits for its bytes", 5, -1, encodeFrame(40004, {}, 5, 0, 819199), 0, {},
         14, 5},
        {"a short body is dropped", 5, -1, concat({encodeFrame(40004, {1, 2}, 5), handshake}), 1, {40015}, 0, 5},
        {"id 0 is dropped", 5, -1, encodeFrame(0, {}, 5), 1, {}, 0, 5},
        {"with a handle only frames carrying it are taken", 5, -1, concat({reconnectReply(1, 5), reconnectReply(2, 6)}),
         1, {40004}, 0, 5},
        {"no handle, previous 7: a frame carrying 7 is dropped", -1, 7, reconnectReply(1, 7), 1, {}, 0, -1},
        {"no handle, previous 7: 20012 carrying 7 passes", -1, 7, encodeFrame(20012, BodyBuilder().u16(3).bytes(), 7),
         1, {20012}, 0, 7},
        {"no handle, previous 7: 9 passes and becomes the handle", -1, 7, reconnectReply(1, 9), 1, {40004}, 0, 9},
        {"a shared id is queued once, at its newest position", 5, -1,
         concat({reconnectReply(1), handshake, reconnectReply(2)}), 1, {40015, 40004}, 0, 5},
        {"a fresh class is queued per frame", 5, -1, concat({fresh, fresh}), 1, {40117, 40117}, 0, 5},
        {"an unknown id gives the bare message", 5, -1, encodeFrame(12345, {9, 9, 9}, 5), 1, {12345}, 0, 5},
    };
}

TEST_F(FrameFixture, ParserCases) {
    for (const ParseCase& c : parseCases()) {
        frame->init();
        // Some rows leave bytes behind, such as the 9 of the half frame, which would otherwise be
        // read as the start of the next row.
        in.cleanUp();
        // Set for each row, because parsing can adopt a handle: in one row a frame carrying 9
        // turns -1 into 9.
        frame->sessionHandle = c.handle;
        frame->previousHandle = c.previous;
        feed(c.bytes);
        EXPECT_EQ(frame->parsePacket(&in), c.result) << c.name;
        EXPECT_EQ(queuedIds(), c.queued) << c.name;
        EXPECT_EQ(in.size(), c.remaining) << c.name;
        EXPECT_EQ(frame->sessionHandle, c.handleAfter) << c.name;
    }
    EXPECT_EQ(frame->parsePacket(nullptr), -1);
}

TEST_F(FrameFixture, HalfFrameCompletesOnTheNextTick) {
    const Bytes fresh = encodeFrame(40117, BodyBuilder().i32(3).bytes(), 5);
    feed(concat({reconnectReply(1), Bytes(fresh.begin(), fresh.begin() + 9)}));
    // The result 0 speaks only of the unfinished frame; the whole one before it is already queued.
    // The 9 bytes must stay stored so that the second feed completes them.
    EXPECT_EQ(frame->parsePacket(&in), 0);
    EXPECT_EQ(queuedIds(), (std::vector<uint16_t>{40004}));
    feed(Bytes(fresh.begin() + 9, fresh.end()));
    EXPECT_EQ(frame->parsePacket(&in), 1);
    EXPECT_EQ(queuedIds(), (std::vector<uint16_t>{40004, 40117}));
}

TEST_F(FrameFixture, HeaderValuesAndErrorTextAreStored) {
    // The lookup is set on the class, not on the fixture, so it has to be removed at the end of
    // this test; TearDown does not do it.
    MessageFrame::setErrorTextLookup([](int code) { return code == 0 ? std::string() : "error " + std::to_string(code); });
    feed(reconnectReply(1, 5, 33));
    // Nothing is executed here: parsing alone fills the shared object with header values, error
    // text and body.
    frame->parsePacket(&in);
    PacketReconnect* r = PacketReconnect::getInstance();
    EXPECT_EQ(r->errorCode, 33);
    EXPECT_EQ(r->receivedId, 40004);
    EXPECT_EQ(r->errorText, "error 33");
    EXPECT_EQ(r->result, 1);
    MessageFrame::setErrorTextLookup(nullptr);
}

// ---------------------------------------------------------------- execution

// Parsing then executing, one tick: "id/error code/value" per executed message.
struct ExecuteCase {
    // The expectations cover the executed run, what remains queued, and the history, which takes
    // in only fresh messages: a shared one executes and leaves the history at 0.
    const char* name;
    Bytes bytes;
    bool dispatching;
    std::vector<std::string> executed;
    std::vector<uint16_t> queued;
    size_t history;
    int oldestInHistory;  // error code of the oldest history entry, -1 when empty
};

// The error code serves as a serial number for the 21 frames, 0 to 20. With room for 20 in the
// history, the message with code 0 goes and code 1 becomes the oldest. The value is 0 because the
// handler reads none from this class.
std::vector<ExecuteCase> executeCases() {
    Bytes twentyOne;
    std::vector<std::string> twentyOneRun;
    for (int i = 0; i < 21; ++i) {
        const Bytes f = encodeFrame(40117, BodyBuilder().i32(3).bytes(), 5, static_cast<uint16_t>(i));
        twentyOne.insert(twentyOne.end(), f.begin(), f.end());
        twentyOneRun.push_back("40117/" + std::to_string(i) + "/0");
    }
    // What matters is whether a frame touched the shared object. A frame with another handle is
    // refused before its body is read, so the twin keeps result 1. A body of two bytes is too
    // short for the int32 and is found out only while reading, so the twin's contents are gone and
    // it leaves the queue. Ids 20004 and 40004 use the same object, so either can do this.
    return {
        {"two frames of a shared id execute once, with the second's contents",
         concat({reconnectReply(1), reconnectReply(2)}), true, {"40004/0/2"}, {}, 0, -1},
        {"a fresh class executes twice, each with its own contents",
         concat({encodeFrame(40117, BodyBuilder().i32(3).bytes(), 5, 1), encodeFrame(40117, BodyBuilder().i32(3).bytes(), 5, 2)}), true, {"40117/1/0", "40117/2/0"}, {}, 2,
         1},
        {"the 21st fresh message releases the oldest of the history", twentyOne, true, twentyOneRun, {}, 20, 1},
        {"a frame of another session leaves the queued twin's contents as they were",
         concat({reconnectReply(1, 5), reconnectReply(2, 6, 9)}), true, {"40004/0/1"}, {}, 0, -1},
        {"a refused frame of a shared message takes its queued twin along, whose contents it overwrote",
         concat({reconnectReply(1), encodeFrame(40004, Bytes{7, 0}, 5, 3)}), true, {}, {}, 0, -1},
        {"... also under another id of the same class, and a later accepted frame is queued again",
         concat({reconnectReply(1), encodeFrame(20004, Bytes{7, 0}, 5, 3), reconnectReply(2)}), true, {"40004/0/2"},
         {}, 0, -1},
        {"dispatch switched off keeps the queue", concat({reconnectReply(1), encodeFrame(40117, BodyBuilder().i32(3).bytes(), 5)}), false, {},
         {40004, 40117}, 0, -1},
        {"dispatch off: a newer twin of a shared message takes its place at the end",
         concat({reconnectReply(1), encodeFrame(40117, BodyBuilder().i32(3).bytes(), 5), reconnectReply(2)}), false, {}, {40117, 40004}, 0, -1},
    };
}

// Global so that lambdas without captures can read it and a handler can change it in the middle of
// a run.
bool g_dispatching = false;

TEST_F(FrameFixture, ExecuteCases) {
    for (const ExecuteCase& c : executeCases()) {
        frame->init();
        in.cleanUp();
        g_executed.clear();
        g_dispatching = c.dispatching;
        feed(c.bytes);
        // Parses and then executes in one call; the second argument is asked whether messages may
        // be executed now.
        frame->processPacket(&in, [] { return g_dispatching; });
        std::vector<std::string> run;
        for (const Executed& e : g_executed)
            run.push_back(std::to_string(e.id) + "/" + std::to_string(e.errorCode) + "/" + std::to_string(e.value));
        EXPECT_EQ(run, c.executed) << c.name;
        EXPECT_EQ(queuedIds(), c.queued) << c.name;
        EXPECT_EQ(frame->executedPackets.size(), c.history) << c.name;
        // -1 stands for an empty history, since front() must not be called on one.
        EXPECT_EQ(frame->executedPackets.empty() ? -1 : frame->executedPackets.front()->errorCode, c.oldestInHistory)
            << c.name;
        // The history releases its oldest entry when full, which must not happen to a shared
        // object that later frames reuse.
        for (Packet* p : frame->executedPackets) EXPECT_EQ(p->shared, 0) << c.name;
    }
}

TEST_F(FrameFixture, ExecutedFreshMessagesAreDistinctObjects) {
    feed(concat({encodeFrame(40117, BodyBuilder().i32(3).bytes(), 5, 1), encodeFrame(40117, BodyBuilder().i32(3).bytes(), 5, 2)}));
    // Without a dispatch check, the queue is executed.
    frame->processPacket(&in, nullptr);
    ASSERT_EQ(g_executed.size(), 2u);
    // Both messages are still in the history at this point, so two different addresses really mean
    // two live objects.
    EXPECT_NE(g_executed[0].message, g_executed[1].message);
}

TEST_F(FrameFixture, QueuedMessagesExecuteOnceDispatchingIsBackOn) {
    g_dispatching = false;
    feed(concat({reconnectReply(1), encodeFrame(40117, BodyBuilder().i32(3).bytes(), 5), reconnectReply(2)}));
    frame->processPacket(&in, [] { return g_dispatching; });
    EXPECT_TRUE(g_executed.empty());
    g_dispatching = true;
    // No new bytes arrive, so this call runs only what was kept. The second 40004 moved behind
    // 40117 and carries result 2, which gives the order checked below.
    frame->processPacket(&in, [] { return g_dispatching; });
    ASSERT_EQ(g_executed.size(), 2u);
    EXPECT_EQ(g_executed[0].id, 40117);
    EXPECT_EQ(g_executed[1].value, 2);
}

TEST_F(FrameFixture, TwoServerTipsInOneTickAreBothKeptThoughExecutedOnce) {
    feed(concat({encodeFrame(49993, BodyBuilder().i32(1).str("one").bytes(), 5),
                 encodeFrame(49993, BodyBuilder().i32(3).str("two").bytes(), 5)}));
    // Only parsed, so that the tips can be examined before the handler empties them.
    frame->parsePacket(&in);
    const auto& tips = PacketServerTip::getInstance()->tips;
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_EQ(tips[0].text, "one");
    EXPECT_EQ(tips[1].kind, 3);
    EXPECT_EQ(tips[1].text, "two");
    frame->executeQueued(nullptr);
    ASSERT_EQ(g_executed.size(), 1u);
    // The single execution sees both tips, since the recorded value is their number.
    EXPECT_EQ(g_executed[0].value, 2);
}

TEST_F(FrameFixture, AHandlerMaySwitchDispatchingOff) {
    g_dispatching = true;
    // The check is repeated between messages, so the change takes effect at once: 40004 has run,
    // and 40117 stays queued for a later call.
    g_duringExecute = [](Packet*) { g_dispatching = false; };
    feed(concat({reconnectReply(1), encodeFrame(40117, BodyBuilder().i32(3).bytes(), 5)}));
    frame->processPacket(&in, [] { return g_dispatching; });
    EXPECT_EQ(g_executed.size(), 1u);
    EXPECT_EQ(queuedIds(), (std::vector<uint16_t>{40117}));
}

TEST_F(FrameFixture, AHandlerMayCloseTheConnectionWhileAFreshMessageExecutes) {
    // Closing from inside a handler changes the queue while it is being worked through, so the
    // executing loop must not hold on to entries that clearSession() removes.
    g_duringExecute = [](Packet*) { MessageFrame::getInstance()->clearSession(); };
    feed(concat({encodeFrame(40117, BodyBuilder().i32(3).bytes(), 5, 1), encodeFrame(40117, BodyBuilder().i32(3).bytes(), 5, 2)}));
    frame->processPacket(&in, nullptr);
    // The first handler emptied the queue (releasing the second); the first message itself survived.
    ASSERT_EQ(g_executed.size(), 1u);
    ASSERT_EQ(frame->executedPackets.size(), 1u);
    EXPECT_EQ(frame->executedPackets[0]->errorCode, 1);
    EXPECT_EQ(frame->sessionHandle, -1);
    // The closed session's handle 5 moves to the previous one. As in the parser table, late frames
    // carrying it are then dropped instead of being adopted as a new session.
    EXPECT_EQ(frame->previousHandle, 5);
}

TEST_F(FrameFixture, ByDefaultExecuteLogsAndDrops) {
    Packet::setResponseHandler(nullptr);
    // With no handler installed, execute() must not call through the null pointer and still
    // returns 1.
    EXPECT_EQ(Packet::getInstance()->execute(), 1);
    Packet::setResponseHandler(&recordingHandler);
}

}  // namespace
