// The two ring buffers: capacity, wrap-around, counting across the end, socket reads and flushes.
#include <gtest/gtest.h>

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "Network/SocketInputStream.h"
#include "Network/SocketOutputStream.h"
#include "support/WireBytes.h"

namespace {

constexpr uint32_t kCap = 819200;

std::vector<uint8_t> pattern(size_t n, uint8_t seed = 0) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + seed);
    return v;
}

TEST(Rings, AFullRingHolds819199Bytes) {
    SocketOutputStream out;
    out.init();
    std::vector<char> big(kCap - 1, 'x');
    EXPECT_EQ(out.write(big.data(), kCap - 1), kCap - 1);
    EXPECT_EQ(out.size(), kCap - 1);
    EXPECT_EQ(out.freeSpace(), 0u);
    // No room for one more byte: nothing is stored and the stream says so.
    EXPECT_EQ(out.write("y", 1), 0u);
    EXPECT_TRUE(out.overflowed());
    EXPECT_EQ(out.size(), kCap - 1);

    SocketInputStream in;
    in.init();
    EXPECT_TRUE(in.store(big.data(), kCap - 1));
    EXPECT_EQ(in.freeSpace(), 0u);
    EXPECT_FALSE(in.store("y", 1));
    EXPECT_EQ(in.size(), kCap - 1);
}

TEST(Rings, InputWrapsAroundTheEnd) {
    SocketInputStream in;
    in.init();
    std::vector<char> lead(kCap - 10, 'a');
    ASSERT_TRUE(in.store(lead.data(), static_cast<uint32_t>(lead.size())));
    ASSERT_TRUE(in.skip(static_cast<unsigned>(lead.size())));
    const auto data = pattern(30);
    wirebytes::fill(in, data);  // 10 bytes at the end, 20 from the start
    EXPECT_EQ(in.size(), 30u);
    const uint32_t h = in.getHead(0);
    std::vector<char> got(30);
    char peeked[30];
    EXPECT_EQ(in.peek(peeked, 30), 1);
    EXPECT_EQ(in.read(got.data(), 30), 30u);
    EXPECT_EQ(std::memcmp(peeked, data.data(), 30), 0);
    EXPECT_EQ(std::memcmp(got.data(), data.data(), 30), 0);
    EXPECT_EQ(in.getHead(static_cast<int>(h)) - h, 30u);
    EXPECT_TRUE(in.isEmpty());
}

TEST(Rings, CountsAcrossTheEndOfTheRing) {
    SocketInputStream in;
    in.init();
    std::vector<char> lead(kCap - 3, 'a');
    ASSERT_TRUE(in.store(lead.data(), static_cast<uint32_t>(lead.size())));
    ASSERT_TRUE(in.skip(static_cast<unsigned>(lead.size())));
    wirebytes::fill(in, {1, 0, 0, 0, 2, 0, 0, 0});  // the int32s straddle the end
    const uint32_t h = in.getHead(0);
    EXPECT_EQ(in.readInt(), 1);
    EXPECT_EQ(in.readInt(), 2);
    EXPECT_LT(in.getHead(0), h);  // the head index wrapped
    EXPECT_EQ(in.getHead(static_cast<int>(h)) - h, 8u);
    const uint32_t t = in.getTail(0);
    EXPECT_EQ(in.getTail(static_cast<int>(t)), t);
    EXPECT_EQ(in.getTail(static_cast<int>(t) + 1), t + kCap);
}

TEST(Rings, FlushWithoutSocketKeepsTheBytes) {
    SocketOutputStream out;
    out.init();
    out.write("hello", 5);
    out.outputSocket(-1);
    EXPECT_EQ(out.flush(), -1);
    EXPECT_EQ(out.size(), 5u);
    EXPECT_EQ(wirebytes::stored(out), (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
}

TEST(Rings, FlushSendsEverythingAndRestartsAtZero) {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    SocketOutputStream out;
    out.init();
    out.outputSocket(fds[0]);
    const auto data = pattern(1000);
    out.write(reinterpret_cast<const char*>(data.data()), 1000);
    EXPECT_EQ(out.flush(), 1000);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_FALSE(out.dirty());
    std::vector<uint8_t> got(1000);
    EXPECT_EQ(::recv(fds[1], got.data(), 1000, MSG_WAITALL), 1000);
    EXPECT_EQ(got, data);
    ::close(fds[0]);
    ::close(fds[1]);
}

void onWake(int) {}

// One flush of 400,000 bytes whose first send is cut short by a signal once the socket is full.
// Returns the size of the flush's last send.
static int flushInterrupted(const std::vector<uint8_t>& data, std::vector<uint8_t>& got, bool& empty) {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return -1;
    const int small = 16384;  // far below the flush, so the first send must block
    ::setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    struct sigaction wake {};
    wake.sa_handler = onWake;  // no SA_RESTART: a blocked send returns what it has sent so far
    struct sigaction previous {};
    ::sigaction(SIGUSR1, &wake, &previous);
    got.clear();
    const pthread_t flusher = ::pthread_self();
    std::thread reader([&] {
        // Wait until the first send has filled the socket and blocks on it (bytes queued, no room).
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int full = 0;
        while (full < 2 && std::chrono::steady_clock::now() < limit) {
            int queued = 0;
            ::ioctl(fds[1], FIONREAD, &queued);
            pollfd w{fds[0], POLLOUT, 0};
            full = (queued > 0 && ::poll(&w, 1, 0) == 0) ? full + 1 : 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::pthread_kill(flusher, SIGUSR1);
        // Let the flusher take the interruption and block in its next send before draining.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        uint8_t buf[65536];
        while (got.size() < data.size()) {
            pollfd p{fds[1], POLLIN, 0};
            if (::poll(&p, 1, 10000) <= 0) break;
            const ssize_t n = ::recv(fds[1], buf, sizeof buf, 0);
            if (n <= 0) break;
            got.insert(got.end(), buf, buf + n);
        }
    });
    SocketOutputStream out;
    out.init();
    out.outputSocket(fds[0]);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<unsigned>(data.size()));
    const int last = out.flush();
    reader.join();
    ::sigaction(SIGUSR1, &previous, nullptr);
    empty = out.isEmpty();
    ::close(fds[0]);
    ::close(fds[1]);
    return last;
}

TEST(Rings, PartialSendsContinueFromTheNewHead) {
    const auto data = pattern(400000, 3);
    // The signal can land before the kernel blocks the send, which then carries everything; every
    // attempt must deliver the bytes intact, and some attempt must show a send cut short.
    bool sawPartial = false;
    for (int attempt = 0; attempt < 20 && !sawPartial; ++attempt) {
        std::vector<uint8_t> got;
        bool empty = false;
        const int last = flushInterrupted(data, got, empty);
        ASSERT_GT(last, 0);
        ASSERT_EQ(got.size(), data.size());
        ASSERT_TRUE(got == data);
        ASSERT_TRUE(empty);
        sawPartial = last < static_cast<int>(data.size());  // the last send carried only the rest
    }
    EXPECT_TRUE(sawPartial);
}

TEST(Rings, FailedSendDiscardsTheBytes) {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    ::close(fds[1]);
    SocketOutputStream out;
    out.init();
    out.outputSocket(fds[0]);
    out.write("abc", 3);
    EXPECT_EQ(out.flush(), 0);  // the peer is gone; no SIGPIPE ends the process
    EXPECT_TRUE(out.isEmpty());
    ::close(fds[0]);
}

bool ringHolds(SocketOutputStream& out, const std::string& bytes) {
    const char* ring = out.getBuffer();
    const char* end = ring + out.getBufferLength();
    return std::search(ring, end, bytes.begin(), bytes.end()) != end;
}

// Emptying the ring, by hand or by a flush (sent or failed), leaves none of the bytes behind.
TEST(Rings, EmptiedRingKeepsNoneOfItsBytes) {
    const std::string secret = "pass-word-0042";
    struct Case {
        const char* name;
        bool peerOpen;  // false: the send fails
        bool byHand;    // cleanUp instead of a flush
    };
    for (const Case& c : {Case{"flushed", true, false}, Case{"send failed", false, false}, Case{"cleanUp", true, true}}) {
        SCOPED_TRACE(c.name);
        int fds[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        if (!c.peerOpen) ::close(fds[1]);
        SocketOutputStream out;
        out.init();
        out.outputSocket(fds[0]);
        std::vector<char> lead(kCap - 6, 'a');  // the secret wraps around the end of the ring
        out.write(lead.data(), static_cast<unsigned>(lead.size()));
        out.cleanUp();
        out.write(secret.data(), static_cast<unsigned>(secret.size()));
        ASSERT_TRUE(ringHolds(out, secret));
        if (c.byHand)
            out.cleanUp();
        else
            out.flush();
        EXPECT_TRUE(out.isEmpty());
        EXPECT_FALSE(ringHolds(out, secret));
        EXPECT_EQ(std::count(out.getBuffer(), out.getBuffer() + kCap, 0), static_cast<long>(kCap));
        ::close(fds[0]);
        if (c.peerOpen) ::close(fds[1]);
    }
}

// Emptying zeroes only what was written, yet every byte that held a frame: one taken back by the
// frame writer (the tail moved back over it), one at the very end of the ring, and a large frame
// followed by a small one.
TEST(Rings, TakingFramesOutZeroesEveryByteTheyHeld) {
    const std::string secret = "pass-word-0042";
    struct Case {
        const char* name;
        std::function<void(SocketOutputStream&)> write;
        std::string taken;  // what the take copies out
    };
    const std::vector<Case> cases = {
        {"a frame", [&](SocketOutputStream& out) { out.write(secret.data(), 14); }, secret},
        {"a frame taken back, then a shorter one",
         [&](SocketOutputStream& out) {
             out.write(secret.data(), 14);
             out.setTail(0);
             out.write("ab", 2);
         },
         "ab"},
        {"a large frame taken out before a small one",
         [&](SocketOutputStream& out) {
             const std::string large(4096, 's');
             out.write(large.data(), 4096);
             std::vector<char> first;
             out.takeStored(first);
             EXPECT_EQ(first.size(), 4096u);
             out.write(secret.data(), 14);
         },
         secret},
        {"a frame at the very end of the ring",
         [&](SocketOutputStream& out) {
             out.setTail(kCap - 5);
             out.write(secret.data(), 4);
         },
         std::string(kCap - 5, '\0') + secret.substr(0, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SocketOutputStream out;
        out.init();
        c.write(out);
        std::vector<char> batch;
        out.takeStored(batch);
        EXPECT_TRUE(std::string(batch.begin(), batch.end()) == c.taken);
        EXPECT_TRUE(out.isEmpty());
        EXPECT_EQ(std::count(out.getBuffer(), out.getBuffer() + kCap, 0), static_cast<long>(kCap));
    }
}

// The flush copies the bytes out under the ring lock and sends them without it: while it waits on
// a full socket the lock is free, and signalling the wake descriptor ends the wait.
TEST(Rings, FlushWaitsOnTheSocketWithoutTheLockUntilWoken) {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    const int small = 16384;
    ::setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    ASSERT_GE(wake, 0);
    SocketOutputStream out;
    out.init();
    out.outputSocket(fds[0]);
    const auto data = pattern(400000, 5);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<unsigned>(data.size()));
    std::mutex ringLock;
    std::atomic<int> result{1};
    std::thread flusher([&] { result = out.flush(&ringLock, wake, -1); });
    // The peer reads nothing, so the flush ends up waiting on the full socket.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int queued = 0;
    while (queued == 0 && std::chrono::steady_clock::now() < limit) {
        ::ioctl(fds[1], FIONREAD, &queued);
        std::this_thread::yield();
    }
    ASSERT_GT(queued, 0);
    // Taken under the lock: the ring is already empty while the bytes are still on their way.
    {
        std::unique_lock<std::mutex> lock(ringLock, std::try_to_lock);
        EXPECT_TRUE(lock.owns_lock());
        EXPECT_TRUE(out.isEmpty());
    }
    EXPECT_EQ(result.load(), 1);  // still sending
    const uint64_t one = 1;
    ASSERT_EQ(::write(wake, &one, sizeof one), static_cast<ssize_t>(sizeof one));
    flusher.join();
    EXPECT_EQ(result.load(), SocketOutputStream::kFlushStopped);
    ::close(wake);
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST(Rings, ReceiveStoresBytesAndAFullRingAsksForNone) {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    SocketInputStream in;
    in.init();
    in.inputSocket(fds[0]);
    ASSERT_EQ(::send(fds[1], "abcd", 4, 0), 4);
    std::mutex ringLock;
    EXPECT_EQ(in.receive(&ringLock), 4);
    EXPECT_EQ(in.size(), 4u);

    std::vector<char> big(in.freeSpace(), 'z');
    ASSERT_TRUE(in.store(big.data(), static_cast<uint32_t>(big.size())));
    ASSERT_EQ(in.freeSpace(), 0u);
    ASSERT_EQ(::send(fds[1], "e", 1, 0), 1);
    EXPECT_EQ(in.receive(), 0);  // asks for 0 bytes
    EXPECT_EQ(in.size(), kCap - 1);

    SocketInputStream none;
    none.init();
    EXPECT_EQ(none.receive(), 0);  // no socket
    ::close(fds[1]);
    SocketInputStream closed;
    closed.init();
    closed.inputSocket(fds[0]);
    in.reset();
    ::close(fds[0]);
    EXPECT_LT(closed.receive(), 0);  // a failed read marks the stream's socket as gone
    EXPECT_EQ(closed.socketFd(), -1);
}

TEST(Rings, PeekSkipAndReadRefusals) {
    SocketInputStream in;
    in.init();
    wirebytes::fill(in, {1, 2, 3});
    char b[4];
    EXPECT_EQ(in.peek(b, 0), 0);
    EXPECT_EQ(in.peek(b, 4), 0);
    EXPECT_EQ(in.skip(0), 0);
    EXPECT_EQ(in.skip(4), 0);
    EXPECT_EQ(in.read(b, 0), 0u);
    EXPECT_EQ(in.skip(1), 1);
    EXPECT_EQ(in.size(), 2u);
    in.cleanUp();
    EXPECT_TRUE(in.isEmpty());
    EXPECT_EQ(in.capacity(), kCap);
}

TEST(Rings, InputFillGrowsTheRing) {
    SocketInputStream in;
    in.init();
    std::vector<char> big(kCap - 1, 'a');
    ASSERT_TRUE(in.store(big.data(), kCap - 1));
    EXPECT_EQ(in.fill("bcd", 3), 3);
    EXPECT_EQ(in.capacity(), kCap + kCap / 2);
    EXPECT_EQ(in.size(), kCap + 2);
    in.skip(kCap - 1);
    char got[3];
    EXPECT_EQ(in.read(got, 3), 3u);
    EXPECT_EQ(std::string(got, 3), "bcd");
}

}  // namespace
