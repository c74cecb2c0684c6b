#pragma once
// The byte tables of the message bodies: every request written through the frame writer, every reply
// parsed from a real frame. One fixture for every group's table.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "IdTables.h"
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

// Where every reply body the tables parse is also written, as a seed of the protocol fuzz target:
// the id (two bytes, little-endian as in the frame header), then the body. Set only by the seed
// generator (fuzz/protocol); empty in the test runs.
inline std::string& seedDirectory() {
    static std::string directory;
    return directory;
}

// One file per parsed row, named by the id, the test and the row's place in it.
inline void writeSeed(uint16_t id, const Bytes& body) {
    static std::map<std::string, int> rowsOfTest;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "rows";
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '.') ch = '_';
    const int row = ++rowsOfTest[name];
    std::ofstream file(seedDirectory() + std::to_string(id) + "-" + name + "-" + std::to_string(row),
                       std::ios::binary);
    const char head[2] = {static_cast<char>(id & 0xFF), static_cast<char>(id >> 8)};
    file.write(head, 2);
    file.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
}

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
        if (!seedDirectory().empty()) writeSeed(id, body);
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
