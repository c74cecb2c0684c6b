// Handshake, the session-handle rule and the held requests.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "ConnectionFixture.h"

#include "Network/CheckWord.h"
#include "engine/Log.h"

namespace conntest {
namespace {

class SessionTest : public ConnectionTest {};

struct Resume {
    int32_t id;
    std::string name;
};

Resume decodeResume(const testpeer::ReceivedFrame& f) {
    const auto& b = f.body;
    Resume r{};
    if (b.size() < 6) return r;
    r.id = static_cast<int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24));
    const size_t count = b[4] | (b[5] << 8);
    if (count > 0 && b.size() >= 6 + count) r.name.assign(b.begin() + 6, b.begin() + 6 + count - 1);
    return r;
}

TEST_F(SessionTest, FirstServerCallConnectsAndShakesHands) {
    EXPECT_FALSE(AppConnect::hasServer());
    AppServer* server = AppConnect::server();
    EXPECT_TRUE(server->threadsRunning());
    EXPECT_TRUE(m_connect->connected());
    EXPECT_EQ(m_connect->openSockets().size(), 1u);
    EXPECT_GT(m_connect->loginSocket.load(), 1);
    ASSERT_TRUE(m_peer.waitForFrames(1, std::chrono::seconds(10)));
    const auto shakes = peerFrames(20012);
    ASSERT_EQ(shakes.size(), 1u);
    EXPECT_EQ(shakes[0].header.length, 16u);
    EXPECT_EQ(shakes[0].header.flag, 1);
    EXPECT_EQ(shakes[0].header.handle, 12);
    EXPECT_EQ(shakes[0].body, (std::vector<uint8_t>{0, 0}));

    ASSERT_TRUE(pumpUntil([&] { return executedCount(40015) == 1; }));
    EXPECT_EQ(m_connect->sessionHandle(), kHandle);
    // The same object again: no second connection.
    EXPECT_EQ(AppConnect::server(), server);
    EXPECT_EQ(m_connect->openSockets().size(), 1u);
}

// The test message as the server sees it, byte for byte: header, the int32 nobody sets, the text.
TEST_F(SessionTest, TestMessageFrameAtThePeer) {
    AppServer* server = connectAndShake();
    PacketTest::getInstance()->value = 0;
    ASSERT_EQ(server->sendTest("ping 测试"), 1);
    ASSERT_TRUE(waitUntil([&] { return peerCount(11023) == 1; }));
    const testpeer::ReceivedFrame f = peerFrames(11023)[0];
    const std::string text = "ping 测试";
    const std::vector<uint8_t> body = testpeer::BodyBuilder().i32(0).str(text).bytes();
    EXPECT_EQ(body.size(), 4u + 2u + text.size() + 1u);
    EXPECT_EQ(f.body, body);
    EXPECT_EQ(f.header.length, 14u + body.size());
    EXPECT_EQ(f.header.id, 11023);
    EXPECT_EQ(f.header.result, 0);
    // Declared size 0: the check word is computed with the announced length 14.
    EXPECT_EQ(f.header.check, checkWord(11023, 14, CheckParams{1, 1, 1, 1, 1}));
    EXPECT_EQ(f.header.flag, 1);
    EXPECT_EQ(f.header.handle, 12);
}

// The receiving side's request entry sends the heartbeat only while online and nothing for any
// other id; the test message sent after each call is the next frame the peer gets.
TEST_F(SessionTest, OnRequestForwardsOnlyTheHeartbeatWhileOnline) {
    connectAndShake();
    struct Case {
        const char* name;
        uint8_t online;
        unsigned short id;
        bool beat;
    };
    const Case cases[] = {
        {"heartbeat while offline", 0, 29999, false},
        {"heartbeat while online", 1, 29999, true},
        {"another id while online", 1, 11023, false},
    };
    size_t seen = m_peer.frames().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_client->online = c.online;
        EXPECT_EQ(m_client->onRequest(c.id, nullptr), 1);
        ASSERT_EQ(sendText(c.name), 1);
        const size_t expected = seen + (c.beat ? 2 : 1);
        ASSERT_TRUE(m_peer.waitForFrames(expected, std::chrono::seconds(10)));
        const auto frames = m_peer.frames();
        ASSERT_EQ(frames.size(), expected);
        if (c.beat) {
            EXPECT_EQ(frames[seen].header.id, 29999);
            EXPECT_EQ(frames[seen].body, testpeer::BodyBuilder().i32(29999).bytes());
        }
        EXPECT_EQ(frames.back().header.id, 11023);
        seen = expected;
    }
    m_client->online = 0;
}

TEST_F(SessionTest, ConnectionLinesGoToTheLogFileWhileLoggingIsOn) {
    m_client->setLogToFile(true);
    connectAndShake();
    const std::string log = logFile();
    const std::string connectLine = "*** Connect to 127.0.0.1:" + std::to_string(m_peer.port()) +
                                    " (socket:" + std::to_string(m_connect->loginSocket.load()) + ") ***";
    EXPECT_NE(log.find(connectLine), std::string::npos) << log;
    EXPECT_NE(log.find(">> --> Send message 20012\n"), std::string::npos) << log;
    EXPECT_NE(log.find("<< Recv message 40015 (2) from [7] >>"), std::string::npos) << log;
    m_client->setLogToFile(false);
    EXPECT_EQ(sendText("quiet"), 1);
    EXPECT_EQ(logFile(), log);
}

TEST_F(SessionTest, FramesWithAnotherHandleAreDropped) {
    connectAndShake();
    ASSERT_TRUE(m_peer.send(12001, testpeer::BodyBuilder(), kHandle + 2));
    ASSERT_TRUE(m_peer.send(12002, testpeer::BodyBuilder(), kHandle));
    ASSERT_TRUE(pumpUntil([&] { return executedCount(12002) == 1; }));
    harness::stepDt(0.1, 2);
    EXPECT_EQ(executedCount(12001), 0u);
    EXPECT_EQ(m_connect->sessionHandle(), kHandle);
}

TEST_F(SessionTest, HostNameIsResolved) {
    m_client->host = "localhost";
    connectAndShake();
    EXPECT_EQ(m_connect->sessionHandle(), kHandle);
}

// A process that exits while the I/O threads run (the send thread parked on its wake condition)
// ends instead of hanging in its exit. The child is a fresh run of this binary (no fork of a
// process with threads); an exit still going after 10 s is ended by the alarm, which fails the test.
TEST_F(SessionTest, ExitWithTheThreadsRunningEnds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            connectAndShake();
            // Past the send thread's idle passes: it waits on its condition.
            std::this_thread::sleep_for(std::chrono::seconds(2));
            const bool running = AppConnect::server()->threadsRunning();
            ::alarm(10);
            std::exit(running ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SessionTest, RefusedConnectReportsAndStartsNothing) {
    m_client->setLogToFile(true);
    const int port = m_peer.port();
    m_peer.stop();
    AppServer* server = AppConnect::server();
    EXPECT_FALSE(server->threadsRunning());
    EXPECT_EQ(harness::director()->getScheduler()->timerCount(server), 0u);
    EXPECT_FALSE(m_connect->connected());
    EXPECT_EQ(m_connect->loginSocket.load(), -1);
    EXPECT_TRUE(m_connect->openSockets().empty());
    EXPECT_NE(logFile().find("connectFail (127.0.0.1:" + std::to_string(port) + ")"), std::string::npos);
    // Nothing is parsed or sent afterwards.
    m_client->online = 1;
    harness::advance(6.0);
    EXPECT_TRUE(executed().empty());
}

TEST_F(SessionTest, RequestsHeldWhileDisconnectedGoOutInOrderWithTheirOwnFields) {
    m_client->setLogToFile(true);
    AppServer* server = connectAndShake();
    AppConnect::stopConnect();
    m_peer.clearFrames();

    EXPECT_EQ(sendResume(101, "first"), 1);
    EXPECT_EQ(sendResume(202, "second"), 1);
    EXPECT_EQ(sendResume(303, "third"), 1);
    EXPECT_EQ(m_connect->savedCount(), 3u);
    EXPECT_EQ(logFile().find("connectFail"), std::string::npos);
    EXPECT_EQ(sendResume(404, "fourth"), 0);
    EXPECT_EQ(m_connect->savedCount(), 3u);
    EXPECT_NE(logFile().find("connectFail (127.0.0.1:" + std::to_string(m_peer.port()) + ")"), std::string::npos);

    // The next connection and handshake send them.
    ASSERT_TRUE(waitUntil([&] { return !m_peer.send(12345, testpeer::BodyBuilder(), kHandle); }));
    server->initConnect(kConnectLogin);
    ASSERT_TRUE(m_connect->connected());
    server->sendGetHandle();
    ASSERT_TRUE(pumpUntil([&] { return peerCount(20004) >= 3; }));
    harness::stepDt(0.1, 3);
    EXPECT_EQ(m_connect->sessionHandle(), kHandle + 1);
    const auto resumes = peerFrames(20004);
    ASSERT_EQ(resumes.size(), 3u);
    const Resume expected[] = {{101, "first"}, {202, "second"}, {303, "third"}};
    for (size_t i = 0; i < 3; ++i) {
        const Resume got = decodeResume(resumes[i]);
        EXPECT_EQ(got.id, expected[i].id) << i;
        EXPECT_EQ(got.name, expected[i].name) << i;
    }
    // The handshake went first; nothing is held any more.
    const auto all = m_peer.frames();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front().header.id, 20012);
    EXPECT_EQ(m_connect->savedCount(), 0u);
}

TEST_F(SessionTest, RequestsBeforeTheHandshakeReplyAreAllHeldBehindIt) {
    // The peer keeps its reply until the test releases it.
    std::atomic<bool> answer{false};
    m_peer.onFrame(20012, [&](testpeer::ScriptedPeer&, const testpeer::ReceivedFrame&) {});
    AppServer* server = AppConnect::server();
    ASSERT_TRUE(m_connect->connected());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(sendResume(i + 1, "r" + std::to_string(i)), 1);
    EXPECT_EQ(m_connect->savedCount(), 5u);
    // Each held request sent a handshake of its own ahead of it.
    ASSERT_TRUE(waitUntil([&] { return peerCount(20012) == 6; }));
    EXPECT_EQ(peerCount(20004), 0u);

    ASSERT_TRUE(m_peer.send(40015, testpeer::BodyBuilder().u16(kHandle), kHandle));
    ASSERT_TRUE(pumpUntil([&] { return peerCount(20004) == 5; }));
    const auto resumes = peerFrames(20004);
    for (int i = 0; i < 5; ++i) {
        const Resume got = decodeResume(resumes[i]);
        EXPECT_EQ(got.id, i + 1);
        EXPECT_EQ(got.name, "r" + std::to_string(i));
    }
    // With the handle known, requests go straight out.
    EXPECT_EQ(sendResume(99, "direct"), 1);
    EXPECT_EQ(m_connect->savedCount(), 0u);
    ASSERT_TRUE(waitUntil([&] { return peerCount(20004) == 6; }));
    EXPECT_EQ(peerCount(20012), 6u);
    (void)server;
    (void)answer;
}

TEST_F(SessionTest, ClosingEverythingDropsHeldRequests) {
    AppServer* server = connectAndShake();
    AppConnect::stopConnect();
    EXPECT_EQ(sendResume(1, "a"), 1);
    EXPECT_EQ(m_connect->savedCount(), 1u);
    // Nothing listed: closing everything again resets the flags but keeps what is held.
    server->stopConnect(true, kConnectAll, true);
    EXPECT_EQ(m_connect->savedCount(), 1u);
    ASSERT_TRUE(waitUntil([&] { return !m_peer.send(12345, testpeer::BodyBuilder(), kHandle); }));
    server->initConnect(kConnectLogin);
    server->stopConnect(true, kConnectAll, true);
    EXPECT_EQ(m_connect->savedCount(), 0u);
}

TEST_F(SessionTest, ClosingTheLoginKindKeepsTheNewerOfTwoConnections) {
    AppServer* server = connectAndShake();
    const int first = m_connect->loginSocket;
    ASSERT_TRUE(waitUntil([&] { return m_peer.waitForClient(std::chrono::milliseconds(1)); }));
    // A second connection to the same peer would wait for the first to end: use a second peer.
    testpeer::ScriptedPeer other;
    ASSERT_TRUE(other.start());
    ASSERT_EQ(m_connect->connectServer("127.0.0.1", other.port(), kConnectLogin), 1);
    server->restartThread(true);
    m_connect->setConnected(true, false);
    const int second = m_connect->loginSocket;
    EXPECT_EQ(m_connect->openSockets(), (std::vector<int>{second, first}));
    m_connect->closeSocket(kConnectLogin, false);
    EXPECT_EQ(m_connect->openSockets(), (std::vector<int>{second}));
    EXPECT_EQ(m_connect->loginSocket.load(), second);
    EXPECT_TRUE(m_connect->connected());
    // The new one carries the traffic.
    m_connect->frame().sessionHandle = kHandle;
    EXPECT_EQ(sendText("via the newer"), 1);
    EXPECT_TRUE(other.waitForFrames(1, std::chrono::seconds(10)));
    server->stopConnect(true, kConnectAll, true);
    other.stop();
}

}  // namespace
}  // namespace conntest
