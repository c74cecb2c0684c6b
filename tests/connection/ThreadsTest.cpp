// The send thread's sleep and wake, stopping the threads, and the faults the threads must survive.
#include "ConnectionFixture.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "support/RunUntil.h"
#include "engine/Log.h"

namespace conntest {
namespace {

class ThreadsTest : public ConnectionTest {};

TEST_F(ThreadsTest, SendThreadSleepsAfterTenIdlePassesAndARequestWakesIt) {
    connectAndShake();
    ASSERT_TRUE(waitUntil([] { return !AppServer::sendThreadAwake(); }));
    const unsigned long asleep = AppServer::sendThreadPasses();
    EXPECT_EQ(sendText("wake"), 1);
    EXPECT_TRUE(AppServer::sendThreadAwake());
    ASSERT_TRUE(waitUntil([&] { return peerCount(11023) == 1; }));
    ASSERT_TRUE(waitUntil([] { return !AppServer::sendThreadAwake(); }));
    // One pass that flushed, then ten that found nothing.
    EXPECT_EQ(AppServer::sendThreadPasses() - asleep, 11u);
}

TEST_F(ThreadsTest, StopJoinsBothThreadsWhileTheReceiverWaitsForData) {
    AppServer* server = connectAndShake();
    // The peer says nothing: the receive thread sits waiting on the socket.
    const unsigned long passes = AppServer::recvThreadPasses();
    ASSERT_FALSE(waitUntil([&] { return AppServer::recvThreadPasses() != passes; }, 0.5));
    AppConnect::stopConnect();
    EXPECT_FALSE(server->threadsRunning());
    const unsigned long after = AppServer::recvThreadPasses();
    EXPECT_FALSE(waitUntil([&] { return AppServer::recvThreadPasses() != after; }, 0.3));
}

TEST_F(ThreadsTest, RestartingThreadsKeepsOnePair) {
    AppServer* server = connectAndShake();
    server->restartThread(true);
    server->restartThread(false);
    EXPECT_TRUE(server->threadsRunning());
    EXPECT_EQ(harness::director()->getScheduler()->timerCount(server), 2u);
    EXPECT_EQ(sendText("still"), 1);
    EXPECT_TRUE(waitUntil([&] { return peerCount(11023) == 1; }));
}

TEST_F(ThreadsTest, EndOfStreamMarksTheInputAfterFourEmptyReads) {
    connectAndShake();
    EXPECT_TRUE(m_connect->inputOpen());
    m_peer.closeClient();
    ASSERT_TRUE(waitUntil([&] { return !m_connect->inputOpen(); }));
    // Only marked: no box until a flush fails.
    EXPECT_TRUE(engine::LogRecorder::messageBoxes().empty());
}

// A full input ring is not the end of the stream: the bytes wait in the socket until the parser
// has made room, and the connection stays open.
TEST_F(ThreadsTest, FullInputRingIsNotALoss) {
    connectAndShake();
    const std::string filler(16000, 'x');
    std::thread writer([&] {
        for (int i = 0; i < 60; ++i) m_peer.send(12001, testpeer::BodyBuilder().raw(filler), kHandle);
    });
    // On a failed check the connection is closed first, so the writer cannot stay blocked.
    struct Join {
        std::thread& t;
        ~Join() {
            if (t.joinable()) {
                AppConnect::stopConnect();
                t.join();
            }
        }
    } join{writer};
    ASSERT_TRUE(waitUntil([&] { return m_connect->inputStored() == SocketInputStream::kDefaultCapacity - 1; }));
    const unsigned long passes = AppServer::recvThreadPasses();
    ASSERT_TRUE(waitUntil([&] { return AppServer::recvThreadPasses() > passes + 6; }));
    EXPECT_TRUE(m_connect->inputOpen());
    writer.join();
    ASSERT_TRUE(m_peer.send(12002, testpeer::BodyBuilder(), kHandle));
    ASSERT_TRUE(pumpUntil([&] { return executedCount(12002) == 1; }));
    EXPECT_TRUE(m_connect->inputOpen());
    EXPECT_TRUE(m_connect->connected());
}

// The first frame that does not fit the output ring is refused and leaves the ring intact.
TEST_F(ThreadsTest, FrameThatDoesNotFitTheOutputRingIsRefused) {
    connectAndShake();
    ASSERT_TRUE(waitUntil([] { return !AppServer::sendThreadAwake(); }));
    m_peer.clearFrames();
    PacketTest* message = PacketTest::getInstance();
    message->outgoingId = 11023;
    message->text.assign(60000, 'y');
    int framed = 0;
    // Straight to the connection manager, so the sleeping send thread is not woken meanwhile.
    while (m_connect->sendPacket(message)) ++framed;
    const int frameLength = 14 + 4 + 2 + 60000 + 1;
    EXPECT_EQ(framed, static_cast<int>((SocketOutputStream::kDefaultCapacity - 1) / frameLength));
    EXPECT_TRUE(m_connect->connected());
    wakeSendThread();
    ASSERT_TRUE(waitUntil([&] { return peerCount(11023) == static_cast<size_t>(framed); }));
    for (const auto& f : peerFrames(11023)) EXPECT_EQ(f.header.length, static_cast<uint32_t>(frameLength));
    // And the next one fits again.
    EXPECT_EQ(AppConnect::server()->sendTest("small"), 1);
    ASSERT_TRUE(waitUntil([&] { return peerCount(11023) == static_cast<size_t>(framed) + 1; }));
}

// A peer that accepts but never reads: the send thread ends up waiting on the socket, while the
// main thread keeps framing requests, and stopping still ends the threads.
TEST_F(ThreadsTest, StalledPeerNeverHoldsTheMainThread) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    int small = 4096;
    ::setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    ASSERT_EQ(::listen(listener, 4), 0);

    m_client->port = ntohs(address.sin_port);
    AppServer* server = AppConnect::server();
    ASSERT_TRUE(m_connect->connected());
    const int accepted = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(accepted, 0);
    m_connect->frame().sessionHandle = kHandle;

    PacketTest* message = PacketTest::getInstance();
    message->text.assign(60000, 'z');
    // Keep the ring busy until the send thread stops making passes: it waits on the full socket.
    unsigned long last = AppServer::sendThreadPasses();
    int quiet = 0;
    const bool stalled = support::runUntil(
        [&] {
            const unsigned long now = AppServer::sendThreadPasses();
            quiet = now == last ? quiet + 1 : 0;
            last = now;
            return quiet > 400;
        },
        30, [&] { server->sendTest(message->text); });
    ASSERT_TRUE(stalled);
    // The main thread still frames (or refuses, once the ring is full) without waiting.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) m_connect->sendPacket(message);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    AppConnect::stopConnect();
    EXPECT_FALSE(server->threadsRunning());
    ::close(accepted);
    ::close(listener);
}

TEST_F(ThreadsTest, ConnectGivesUpAfterItsTimeOut) {
    // A listener that never accepts, with its queue filled: further connects get no answer.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    ASSERT_EQ(::listen(listener, 0), 0);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(fd);
    }
    m_connect->setConnectTimeoutMs(300);
    const auto start = std::chrono::steady_clock::now();
    const int r = m_connect->connectServer("127.0.0.1", ntohs(address.sin_port), kConnectLogin);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r, 0);
    EXPECT_EQ(m_connect->loginSocket.load(), -1);
    EXPECT_LT(took, std::chrono::seconds(5));
    for (int fd : fillers) ::close(fd);
    ::close(listener);
}

TEST_F(ThreadsTest, LowDescriptorIsNeverKeptOrUsed) {
    const int savedStdin = ::dup(0);
    ASSERT_GE(savedStdin, 0);
    ::close(0);
    const int r = m_connect->createLoginSocket();
    const int fd = m_connect->loginSocket;
    const bool zeroFree = ::fcntl(0, F_GETFD) == -1;
    ::dup2(savedStdin, 0);
    ::close(savedStdin);
    EXPECT_EQ(r, 0);
    EXPECT_GT(fd, 1);
    EXPECT_TRUE(zeroFree);
    if (fd > 1) ::close(fd);
    m_connect->loginSocket = -1;
}

TEST_F(ThreadsTest, KindsOtherThanLoginAreNeverOpened) {
    EXPECT_EQ(m_connect->connectServer("127.0.0.1", m_peer.port(), kConnectGame), 0);
    EXPECT_EQ(m_connect->connectStatus.load(), kConnectGame);
    EXPECT_TRUE(m_connect->openSockets().empty());
}

}  // namespace
}  // namespace conntest
