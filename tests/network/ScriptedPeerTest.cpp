// The scripted game-server peer, checked against a raw client socket.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/ScriptedPeer.h"

namespace {

using namespace std::chrono_literals;
using testpeer::BodyBuilder;

// The caller owns the returned descriptor and must close it. On a refused connection the socket is
// closed here, so a -1 leaves nothing to release.
int connectTo(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Loops because a stream socket may take fewer bytes than offered. MSG_NOSIGNAL turns a closed
// peer into a failed send instead of a SIGPIPE. The ASSERT leaves only this helper, so a calling
// test carries on after a failure and its later checks still run.
void sendAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        ASSERT_GT(n, 0);
        at += static_cast<size_t>(n);
    }
}

// Reads until n bytes arrived or the wall-time limit passed.
std::vector<uint8_t> recvBytes(int fd, size_t n, int limitMs = 5000) {
    std::vector<uint8_t> out;
    while (out.size() < n) {
        pollfd p{fd, POLLIN, 0};
        // The limit applies to each wait for more bytes and starts afresh after every piece.
        // Running out of time returns what has arrived so far, so callers compare the size or the
        // contents.
        if (::poll(&p, 1, limitMs) <= 0) break;
        uint8_t buf[4096];
        // Never asks for more than is still missing, so bytes of a following frame stay in the
        // socket for the next call.
        const ssize_t got = ::recv(fd, buf, std::min(sizeof buf, n - out.size()), 0);
        if (got <= 0) break;
        out.insert(out.end(), buf, buf + got);
    }
    return out;
}

TEST(BodyBuilder, BuildsLittleEndianFields) {
    // Low byte first: -2 is 0xfffffffe and gives fe ff ff ff, and 1.5f is 0x3fc00000 and gives 00
    // 00 c0 3f. A string is a 16-bit length that counts the closing zero, then the characters and
    // that zero, so "ab" has length 3 and takes 5 bytes.
    const auto b = BodyBuilder().i32(-2).i16(3).u16(0xbeef).u8(7).f32(1.5f).str("ab").u32(1).bytes();
    const std::vector<uint8_t> expected = {0xfe, 0xff, 0xff, 0xff, 3, 0, 0xef, 0xbe, 7, 0, 0, 0xc0, 0x3f,
                                           3, 0, 'a', 'b', 0, 1, 0, 0, 0};
    EXPECT_EQ(b, expected);
}

TEST(PeerCodec, EncodesAndCutsFrames) {
    auto bytes = testpeer::encodeFrame(40004, {1, 2, 3, 4}, 9, 2, -1, 1, 0x1234);
    // The length counts the 14 header bytes as well as the body, 14 + 4 = 18. The id 40004 is
    // 0x9c44, stored as 44 9c.
    const std::vector<uint8_t> header = {18, 0, 0, 0, 0x44, 0x9c, 2, 0, 0x34, 0x12, 1, 0, 9, 0};
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 14), header);
    auto second = testpeer::encodeFrame(49999, {}, 9);
    // Five bytes hold the whole length field but only half of the id, so the second frame cannot
    // be cut yet.
    bytes.insert(bytes.end(), second.begin(), second.begin() + 5);
    std::vector<testpeer::ReceivedFrame> frames;
    EXPECT_TRUE(testpeer::decodeFrames(bytes, frames));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].header.id, 40004);
    EXPECT_EQ(frames[0].header.check, 0x1234);
    EXPECT_EQ(frames[0].body, (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(bytes.size(), 5u);  // the partial frame waits
}

TEST(ScriptedPeer, RecordsFramesSentInPieces) {
    testpeer::ScriptedPeer peer;
    ASSERT_TRUE(peer.start());
    ASSERT_NE(peer.port(), 0);
    const int fd = connectTo(peer.port());
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(peer.waitForClient(5s));
    auto a = testpeer::encodeFrame(20012, BodyBuilder().u16(0).bytes(), 12, 0, -1, 1, 77);
    auto b = testpeer::encodeFrame(29999, BodyBuilder().i32(29999).bytes(), 12, 0, -1, 1);
    std::vector<uint8_t> all = a;
    all.insert(all.end(), b.begin(), b.end());
    // The cut at byte 7 falls inside the first header, and the second piece carries the other 9
    // bytes of that frame plus all 18 of the next. The peer has to join pieces and also split
    // frames that arrive together.
    sendAll(fd, std::vector<uint8_t>(all.begin(), all.begin() + 7));
    sendAll(fd, std::vector<uint8_t>(all.begin() + 7, all.end()));
    ASSERT_TRUE(peer.waitForFrames(2, 5s));
    const auto frames = peer.frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].header.id, 20012);
    EXPECT_EQ(frames[0].header.length, 16u);
    EXPECT_EQ(frames[0].header.check, 77);
    EXPECT_EQ(frames[0].header.flag, 1);
    EXPECT_EQ(frames[0].header.handle, 12);
    EXPECT_EQ(frames[1].body, BodyBuilder().i32(29999).bytes());
    EXPECT_FALSE(peer.waitForFrames(3, 50ms));
    ::close(fd);
}

TEST(ScriptedPeer, SendsScriptedAnswersAndGoesSilent) {
    testpeer::ScriptedPeer peer;
    ASSERT_TRUE(peer.start());
    // Registered before the client connects, so no request can arrive ahead of its handler.
    peer.onFrame(20012, [](testpeer::ScriptedPeer& p, const testpeer::ReceivedFrame&) {
        p.send(40015, BodyBuilder().u16(5), 5);
    });
    const int fd = connectTo(peer.port());
    ASSERT_TRUE(peer.waitForClient(5s));
    sendAll(fd, testpeer::encodeFrame(20012, BodyBuilder().u16(0).bytes(), 12));
    const auto reply = recvBytes(fd, 16);
    EXPECT_EQ(reply, testpeer::encodeFrame(40015, {5, 0}, 5));

    ASSERT_TRUE(peer.send(49993, BodyBuilder().i32(1).str("tip"), 5));
    // 14 header bytes, 4 for the int and 6 for the string (length, three characters, zero) make
    // 24.
    EXPECT_EQ(recvBytes(fd, 24), testpeer::encodeFrame(49993, BodyBuilder().i32(1).str("tip").bytes(), 5));

    peer.setSilent(true);
    EXPECT_FALSE(peer.send(49993, BodyBuilder().i32(1), 5));
    sendAll(fd, testpeer::encodeFrame(20012, BodyBuilder().u16(0).bytes(), 12));
    // The count includes the request answered earlier. Waiting for the record first makes the
    // silence below meaningful: the peer has already taken the frame in.
    ASSERT_TRUE(peer.waitForFrames(2, 5s));  // still recorded
    EXPECT_TRUE(recvBytes(fd, 1, 100).empty());  // but not answered
    ::close(fd);
}

TEST(ScriptedPeer, ClosesTheClientAndAcceptsTheNext) {
    testpeer::ScriptedPeer peer;
    ASSERT_TRUE(peer.start());
    const int fd = connectTo(peer.port());
    ASSERT_TRUE(peer.waitForClient(5s));
    peer.closeClient();
    uint8_t b;
    pollfd p{fd, POLLIN, 0};
    // Waits with a limit, so a peer that never closes fails the test instead of blocking it in
    // recv.
    ASSERT_EQ(::poll(&p, 1, 5000), 1);
    EXPECT_EQ(::recv(fd, &b, 1, 0), 0);  // orderly end of stream
    ::close(fd);
    // With the client gone there is nobody to send to, and send reports that until the next one
    // connects.
    EXPECT_FALSE(peer.send(1, BodyBuilder()));
    const int fd2 = connectTo(peer.port());
    ASSERT_TRUE(peer.waitForClient(5s));
    EXPECT_TRUE(peer.send(40004, BodyBuilder().i32(1), 3));
    EXPECT_EQ(recvBytes(fd2, 18).size(), 18u);
    ::close(fd2);
}

}  // namespace
