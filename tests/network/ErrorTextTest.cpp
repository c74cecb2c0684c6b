// The error text the parser gives every received frame: the error table's text for the header's
// result code (also for 0), the absent form while the table is missing, and a table that fails to
// load tried at most once per parse pass, never with the connection mutex held.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "Config/ConfigTable.h"
#include "Network/AppClient.h"
#include "Network/MessageFrame.h"
#include "Network/Packet.h"
#include "Protocol/Session/SessionMessages.h"
#include "engine/Log.h"
#include "support/ScriptedPeer.h"
#include "support/TempDir.h"
#include "support/WireBytes.h"

namespace {

using testpeer::BodyBuilder;
using testpeer::encodeFrame;
using Bytes = std::vector<uint8_t>;

constexpr const char* kTable =
    "<errordes>\n"
    "  <item code=\"0\" des=\"操作成功\"/>\n"
    "  <item code=\"7\" des=\"银币不足\"/>\n"
    "</errordes>\n";

// The source under test, counted: how often the parser asked for it and whether the connection
// mutex was free each time (tested from another thread, where trying a held mutex is defined).
std::atomic<int> g_asked{0};
std::atomic<bool> g_askedUnderLock{false};
MessageFrame::ErrorTextLookup countedSource() {
    ++g_asked;
    bool free = false;
    std::thread probe([&] {
        std::mutex& m = MessageFrame::getInstance()->mutex();
        free = m.try_lock();
        if (free) m.unlock();
    });
    probe.join();
    if (!free) g_askedUnderLock = true;
    return AppClient::errorTextsFromTable();
}

class ErrorText : public ::testing::Test {
protected:
    void SetUp() override {
        engine::LogRecorder::setEcho(false);
        frame = MessageFrame::getInstance();
        frame->init();
        frame->sessionHandle = 5;
        Packet::setResponseHandler([](Packet*) {});
        MessageFrame::setErrorTextSource(&countedSource);
        g_asked = 0;
        g_askedUnderLock = false;
        in.init();
    }
    void TearDown() override {
        MessageFrame::setErrorTextSource(nullptr);
        Packet::setResponseHandler(nullptr);
        frame->init();
        configregistry::destroyAll();
    }
    void writeTable() const { dir.write("writable/errordes.xml", kTable); }
    // One reply frame with the result code; the reply's error text after parsing.
    static Bytes reply(uint16_t code) { return encodeFrame(40004, BodyBuilder().i32(1).bytes(), 5, code); }
    std::string parsedText(uint16_t code) {
        wirebytes::fill(in, reply(code));
        EXPECT_EQ(frame->parsePacket(&in), 1);
        frame->executeQueued(nullptr);
        return PacketReconnect::getInstance()->errorText;
    }

    support::TempDir dir;
    MessageFrame* frame = nullptr;
    SocketInputStream in;
};

TEST_F(ErrorText, EveryFrameTakesTheTablesTextOrTheAbsentForm) {
    struct Case {
        const char* name;
        bool table;
        uint16_t code;
        const char* expected;
    };
    const Case cases[] = {
        {"code 0 with the table", true, 0, "操作成功"},
        {"code 7 with the table", true, 7, "银币不足"},
        {"code missing from the table", true, 123, "未知错误: 123"},
        {"code 0 without the table", false, 0, "未知错误: 0"},
        {"code 7 without the table", false, 7, "未知错误: 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        configregistry::destroyAll();
        std::filesystem::remove(dir.writable() + "errordes.xml");
        if (c.table) writeTable();
        EXPECT_EQ(parsedText(c.code), c.expected);
        EXPECT_EQ(PacketReconnect::getInstance()->errorCode, c.code);
    }
    EXPECT_FALSE(g_askedUnderLock);
}

TEST_F(ErrorText, AFailingTableIsTriedOncePerPassAndNeverUnderTheMutex) {
    // Three complete frames in one pass, no table: one load attempt for all three.
    wirebytes::fill(in, reply(3));
    wirebytes::fill(in, reply(4));
    const Bytes error = encodeFrame(49991, BodyBuilder().str("").i32(20107).bytes(), 5, 9);
    wirebytes::fill(in, error);
    EXPECT_EQ(frame->parsePacket(&in), 1);
    EXPECT_EQ(g_asked, 1);
    EXPECT_EQ(PacketError::getInstance()->errorText, "未知错误: 9");
    frame->executeQueued(nullptr);

    // Nothing stored, then only half a frame: no frame to label, so no attempt.
    EXPECT_EQ(frame->parsePacket(&in), 1);
    const Bytes next = reply(7);
    wirebytes::fill(in, Bytes(next.begin(), next.begin() + 10));
    EXPECT_EQ(frame->parsePacket(&in), 0);
    EXPECT_EQ(g_asked, 1);

    // The table appears: the frame completed in the next pass gets its text.
    writeTable();
    wirebytes::fill(in, Bytes(next.begin() + 10, next.end()));
    EXPECT_EQ(frame->parsePacket(&in), 1);
    EXPECT_EQ(g_asked, 2);
    EXPECT_EQ(PacketReconnect::getInstance()->errorText, "银币不足");
    EXPECT_FALSE(g_askedUnderLock);
}

}  // namespace
