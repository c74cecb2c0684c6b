// The demo server on ephemeral loopback ports: its update reply is one the client accepts and points
// at the server itself, its package unpacks, and its game server speaks the frame protocol.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <unzip.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <cstring>
#include <string>
#include <vector>

#include "DemoServer.h"
#include "Process/UpdateReply.h"
#include "support/TempDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Joins n bytes, lowest first, for n up to 4: the bytes 0x2c 0x4e give 0x4e2c, which is 20012.
// Each byte is widened to unsigned before the shift so that a high top byte does not run into a
// sign bit. The caller makes sure that at + n lies within the data.
uint32_t le(const Bytes& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
    return v;
}

// A reply frame taken apart: length in bytes 0 to 3, id in 4 and 5, result in 6 and 7, session
// handle in 12 and 13, and the body from byte 14 on.
struct Frame {
    uint16_t id = 0;
    uint16_t result = 0;
    uint16_t handle = 0;
    Bytes body;
};

// A plain TCP client that writes request frames and reads reply frames with a wall-time limit.
class Wire {
public:
    // Only records whether the connection succeeded, since a fatal test assertion cannot be used
    // in a constructor; tests ask connected() instead.
    explicit Wire(int port) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~Wire() { ::close(m_fd); }
    bool connected() const { return m_connected; }
    void send(uint16_t id, const demo::BodyWriter& body) { sendRaw(demo::encodeFrame(id, body.bytes(), 12)); }
    // Sends bytes exactly as given, which lets a test send a malformed frame. MSG_NOSIGNAL turns a
    // write to a closed connection into a failed assertion; otherwise the signal would end the
    // whole test program.
    void sendRaw(const Bytes& f) {
        ASSERT_EQ(::send(m_fd, f.data(), f.size(), MSG_NOSIGNAL), static_cast<ssize_t>(f.size()));
    }
    // The next frame, or false when none arrives within the limit.
    bool read(Frame& out, double seconds = 10.0) {
        // The deadline is set once, so a frame trickling in by pieces cannot extend the wait, and
        // the steady clock ignores changes to the system time.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            // TCP keeps no frame borders, so the length is read only when a whole header is
            // buffered, and the frame only when all of it is. The length includes the header: a
            // 2-byte body makes 16.
            if (m_data.size() >= 14 && m_data.size() >= le(m_data, 0, 4)) {
                const uint32_t len = le(m_data, 0, 4);
                out.id = static_cast<uint16_t>(le(m_data, 4, 2));
                out.result = static_cast<uint16_t>(le(m_data, 6, 2));
                out.handle = static_cast<uint16_t>(le(m_data, 12, 2));
                out.body.assign(m_data.begin() + 14, m_data.begin() + len);
                // Bytes past this frame stay buffered, so two replies received in one chunk are
                // returned by two calls.
                m_data.erase(m_data.begin(), m_data.begin() + len);
                return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
            uint8_t chunk[4096];
            const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
            // Zero means that the server closed the connection, so false is returned at once in
            // that case, without waiting for the deadline.
            if (n <= 0) return false;
            m_data.insert(m_data.end(), chunk, chunk + n);
        }
    }

private:
    int m_fd = -1;
    bool m_connected = false;
    Bytes m_data;
};

class DemoServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        demo::S_DemoSettings s;
        // Port 0 lets the system choose a free port, so tests do not collide with each other or
        // with a running server; the real numbers are read from the server after start().
        s.gamePort = 0;
        s.updatePort = 0;
        s.password = "run-pw-1";
        m_server = std::make_unique<demo::DemoServer>(s);
        ASSERT_TRUE(m_server->start());
    }
    std::unique_ptr<demo::DemoServer> m_server;
};

TEST_F(DemoServerTest, UpdateCheckOffersOnePackageThatUnpacksAndPointsAtItsGameServer) {
    httplib::Client http("127.0.0.1", m_server->updatePort());
    auto res = http.Get("/update?version=1&appVersion=1.0.0&platform=1&device=1");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    S_UpdateReply reply;
    ASSERT_TRUE(parseUpdateReply(res->body, reply)) << res->body;
    EXPECT_FALSE(reply.forced);
    EXPECT_EQ(reply.loginHost, "127.0.0.1");
    EXPECT_EQ(reply.loginPort, m_server->gamePort());
    ASSERT_EQ(reply.packageCount, 1);
    const std::string prefix = "http://127.0.0.1:" + std::to_string(m_server->updatePort());
    ASSERT_EQ(reply.packages[0].address.rfind(prefix, 0), 0u) << reply.packages[0].address;

    // The client is already bound to host and port, so only the path after the prefix is
    // requested.
    auto pkg = http.Get(reply.packages[0].address.substr(prefix.size()));
    ASSERT_TRUE(pkg);
    ASSERT_EQ(pkg->status, 200);
    support::TempDir dir;
    const std::string path = dir.write("update.zip", pkg->body);
    unzFile zip = unzOpen(path.c_str());
    ASSERT_NE(zip, nullptr);
    ASSERT_EQ(unzLocateFile(zip, "update/notes.txt", 1), UNZ_OK);
    ASSERT_EQ(unzOpenCurrentFile(zip), UNZ_OK);
    char text[256] = {};
    // One byte less than the zeroed buffer is read, so the text stays terminated. The entry has to
    // fit in that space, because the checksum is compared only after the whole entry has been
    // read.
    const int n = unzReadCurrentFile(zip, text, sizeof text - 1);
    EXPECT_GT(n, 0);
    // The stored checksum is verified at the end of the entry.
    EXPECT_EQ(unzCloseCurrentFile(zip), UNZ_OK);
    unzClose(zip);
    EXPECT_NE(std::string(text).find("2"), std::string::npos);

    EXPECT_EQ(http.Get("/nothing-here")->status, 404);
}

TEST_F(DemoServerTest, HandshakeHeartbeatAndLoginOnTheGamePort) {
    Wire wire(m_server->gamePort());
    ASSERT_TRUE(wire.connected());
    wire.send(20012, demo::BodyWriter().u16(0));
    Frame f;
    ASSERT_TRUE(wire.read(f));
    EXPECT_EQ(f.id, 40015);
    ASSERT_EQ(f.body.size(), 2u);
    EXPECT_NE(f.handle, 0);
    EXPECT_EQ(le(f.body, 0, 2), f.handle);  // the body's handle is the session handle of the header

    wire.send(29999, demo::BodyWriter().i32(29999));
    ASSERT_TRUE(wire.read(f));
    EXPECT_EQ(f.id, 49999);

    // A wrong password: the error reply naming the login, no zone list.
    wire.send(30002, demo::BodyWriter().str("demo").str("wrong"));
    ASSERT_TRUE(wire.read(f));
    EXPECT_EQ(f.id, 49991);
    EXPECT_NE(f.result, 0);
    ASSERT_GE(f.body.size(), 4u);
    // The error body ends with the id of the refused request, whatever text comes before it.
    EXPECT_EQ(le(f.body, f.body.size() - 4, 4), 30002u);
    // A heartbeat serves as a probe: had a zone list been sent after the refusal, it would be read
    // here before the heartbeat's answer. This avoids waiting for a timeout.
    wire.send(29999, demo::BodyWriter().i32(29999));
    ASSERT_TRUE(wire.read(f));
    EXPECT_EQ(f.id, 49999) << "a zone list followed the refused login";

    // The right one: the account, then the zone list naming this server.
    wire.send(30002, demo::BodyWriter().str("demo").str("run-pw-1"));
    ASSERT_TRUE(wire.read(f));
    EXPECT_EQ(f.id, 50002);
    EXPECT_EQ(f.result, 0);
    ASSERT_TRUE(wire.read(f));
    EXPECT_EQ(f.id, 50004);
    const std::string host = "127.0.0.1";
    const auto at = std::search(f.body.begin(), f.body.end(), host.begin(), host.end());
    ASSERT_NE(at, f.body.end());
    // The port follows the host text after one byte in between, as four bytes, lowest first. The
    // host is searched for because the fields before it are not parsed.
    const size_t portAt = static_cast<size_t>(at - f.body.begin()) + host.size() + 1;
    ASSERT_LE(portAt + 4, f.body.size());
    EXPECT_EQ(le(f.body, portAt, 4), static_cast<uint32_t>(m_server->gamePort()));
}

TEST_F(DemoServerTest, ClosesOnAFrameShorterThanItsHeader) {
    Wire wire(m_server->gamePort());
    ASSERT_TRUE(wire.connected());
    wire.sendRaw({5, 0, 0, 0, 0x2c, 0x4e, 0, 0, 0, 0, 0, 0, 0, 0});  // announces 5 bytes
    // A valid handshake follows the bad frame, so a session that had survived would answer it and
    // the read below would succeed.
    wire.send(20012, demo::BodyWriter().u16(0));
    Frame f;
    EXPECT_FALSE(wire.read(f)) << "answered frame " << f.id;
    // Other sessions are unaffected.
    Wire next(m_server->gamePort());
    next.send(20012, demo::BodyWriter().u16(0));
    ASSERT_TRUE(next.read(f));
    EXPECT_EQ(f.id, 40015);
}

// The first server must stay alive while the second starts. Only the game port is reused; the
// update port remains 0, so the refusal can come only from the game port.
TEST(DemoServerPorts, RefusesAPortInUse) {
    demo::S_DemoSettings s;
    s.gamePort = 0;
    s.updatePort = 0;
    demo::DemoServer first(s);
    ASSERT_TRUE(first.start());
    s.gamePort = first.gamePort();
    demo::DemoServer second(s);
    EXPECT_FALSE(second.start());
}

}  // namespace
