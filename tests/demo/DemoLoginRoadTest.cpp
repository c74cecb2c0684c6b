// The demo server's channel-SDK login and its account without a role, over a real connection: the
// SDK check by user id, and the new player's requests from the role query to the player data.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "DemoServer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One frame taken apart: the id and result come from its header, and the body is what follows the
// 14 header bytes. A result other than 0 marks a refusal.
struct S_Reply {
    uint16_t id = 0;
    uint16_t result = 0;
    Bytes body;
};

// Reads n bytes, lowest first: 0x52 0xC3 gives 0xC352, which is 50002. It does no bounds check, so
// the caller must know that at + n lies within the data, and n may be at most 4.
uint32_t le(const Bytes& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
    return v;
}

// Each test gets its own server and one connection to it, so a role created in one test isn't
// there in another.
class DemoLoginRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        demo::S_DemoSettings s;
        // Port 0 lets the system pick a free port, so test runs don't collide. The real number is
        // asked of the server once it has started.
        s.gamePort = 0;
        s.updatePort = 0;
        s.password = "road-pw";
        m_server = std::make_unique<demo::DemoServer>(s);
        ASSERT_TRUE(m_server->start());
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(m_server->gamePort()));
        ASSERT_EQ(::connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    }
    void TearDown() override {
        // The descriptor is still -1 when setup stopped before the socket was made, and teardown
        // runs even then.
        if (m_fd >= 0) ::close(m_fd);
    }

    // Sends the request, then a heartbeat, and returns every reply before the heartbeat's: the
    // server answers in order, so that is all the request got.
    std::vector<S_Reply> ask(uint16_t id, const demo::BodyWriter& body) {
        // Both frames go out before anything is read. MSG_NOSIGNAL turns a closed connection into
        // a failed send, where a SIGPIPE would end the whole test program.
        for (const Bytes& f : {demo::encodeFrame(id, body.bytes(), 5), demo::encodeFrame(29999, {}, 5)})
            EXPECT_EQ(::send(m_fd, f.data(), f.size(), MSG_NOSIGNAL), static_cast<ssize_t>(f.size()));
        std::vector<S_Reply> out;
        // The heartbeat's reply is consumed but not returned, so the next request starts with
        // nothing left over. If reading fails, the replies gathered so far are returned and the
        // caller's comparison of ids shows the gap.
        S_Reply r;
        while (read(r) && r.id != 49999) out.push_back(r);
        return out;
    }

    static std::vector<uint16_t> ids(const std::vector<S_Reply>& replies) {
        std::vector<uint16_t> out;
        for (const S_Reply& r : replies) out.push_back(r.id);
        return out;
    }

    std::unique_ptr<demo::DemoServer> m_server;
    int m_fd = -1;

private:
    // Takes one frame from the buffer, receiving more until a whole one is there. It returns false
    // on a timeout, an error or a closed connection.
    bool read(S_Reply& out) {
        // The ten seconds cover the whole frame, not each receive, so a slow trickle of bytes
        // can't extend the wait.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            // The size test must come first, as the length is read from the first four bytes. That
            // length includes the header: a frame of 18 carries a body of 4.
            if (m_data.size() >= 14 && m_data.size() >= le(m_data, 0, 4)) {
                const uint32_t len = le(m_data, 0, 4);
                out.id = static_cast<uint16_t>(le(m_data, 4, 2));
                out.result = static_cast<uint16_t>(le(m_data, 6, 2));
                out.body.assign(m_data.begin() + 14, m_data.begin() + len);
                // Only this frame is removed, because one receive may also have brought the start
                // of the next.
                m_data.erase(m_data.begin(), m_data.begin() + len);
                return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd p{m_fd, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
            uint8_t chunk[4096];
            const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
            // Zero means the server closed the connection, a negative count an error; neither can
            // complete the frame.
            if (n <= 0) return false;
            m_data.insert(m_data.end(), chunk, chunk + n);
        }
    }
    // Received bytes not yet taken as frames; they carry over from one read to the next.
    Bytes m_data;
};

// The user id goes out twice, as a number and as text. The server compares them, as the case with
// the text "x" shows.
demo::BodyWriter sdkCheck(int32_t userId, const std::string& text) {
    return demo::BodyWriter().i32(12).i32(userId).str(text);
}

TEST_F(DemoLoginRoadTest, TheSdkCheckAnswersByUserId) {
    const demo::S_DemoSettings defaults;
    struct S_Case {
        const char* what;
        int32_t userId;
        std::string text;
        std::vector<uint16_t> replies;
        bool refused;
    } cases[] = {
        {"the demo account: account and zone list", defaults.sdkUserId, std::to_string(defaults.sdkUserId),
         {50002, 50004}, false},
        {"the account without a role: account, its last zone, zone list", defaults.newPlayerSdkUserId,
         std::to_string(defaults.newPlayerSdkUserId), {50002, 50006, 50004}, false},
        {"an unknown user", 42, "42", {49991}, true},
        {"a text that is not the id", defaults.sdkUserId, "x", {49991}, true},
    };
    // The cases share one connection, so a refused check must also leave it usable for the next
    // case.
    for (const S_Case& c : cases) {
        const std::vector<S_Reply> replies = ask(30007, sdkCheck(c.userId, c.text));
        EXPECT_EQ(ids(replies), c.replies) << c.what;
        // A missing reply is already reported by the comparison above; reading the front of an
        // empty list would be undefined.
        if (!replies.empty()) {
            EXPECT_EQ(replies.front().result != 0, c.refused) << c.what;
        }
    }
}

TEST_F(DemoLoginRoadTest, TheAccountWithoutARoleWalksTheNewPlayerRoad) {
    // This user id has to be the one the settings hold for the account without a role, which is
    // why three replies are expected here, the last zone among them.
    const std::vector<S_Reply> login = ask(30007, sdkCheck(123456790, "123456790"));
    ASSERT_EQ(login.size(), 3u);
    const int32_t accountId = static_cast<int32_t>(le(login[0].body, 0, 4));
    // The last zone is not among the listed ones, so the client records the zone it creates the role in.
    const uint32_t lastZone = le(login[1].body, 0, 4);
    // The zone list's body has other fields first, so the zone compared here is read at byte 12.
    const uint32_t listedZone = le(login[2].body, 12, 4);
    EXPECT_NE(lastZone, listedZone);

    const std::vector<S_Reply> role = ask(30101, demo::BodyWriter().i32(accountId).i32(1));
    ASSERT_EQ(ids(role), (std::vector<uint16_t>{50101}));
    EXPECT_NE(le(role[0].body, 0, 4), 2u) << "no role";
    // The demo account still has its role.
    const std::vector<S_Reply> demoRole = ask(30101, demo::BodyWriter().i32(7001).i32(1));
    ASSERT_EQ(ids(demoRole), (std::vector<uint16_t>{50101}));
    EXPECT_EQ(le(demoRole[0].body, 0, 4), 2u);

    const std::vector<S_Reply> zone = ask(30004, demo::BodyWriter().str("newbie").i32(1));
    ASSERT_EQ(ids(zone), (std::vector<uint16_t>{50005}));
    EXPECT_EQ(zone[0].body.size(), 4u) << "the short form";
    EXPECT_EQ(le(zone[0].body, 0, 4), 1u);

    const std::vector<S_Reply> created =
        ask(30102, demo::BodyWriter().i32(accountId).str("newbie").i32(0).str("Rookie").i32(1));
    ASSERT_EQ(ids(created), (std::vector<uint16_t>{50102}));
    // The created role's id opens the reply's body, and the naming and hero requests below must
    // carry it.
    const int32_t roleId = static_cast<int32_t>(le(created[0].body, 0, 4));
    EXPECT_EQ(ids(ask(30103, demo::BodyWriter())), (std::vector<uint16_t>{50103}));

    const std::vector<S_Reply> named = ask(20001, demo::BodyWriter().i32(roleId).str("Rookie"));
    ASSERT_EQ(ids(named), (std::vector<uint16_t>{40001}));
    EXPECT_EQ(static_cast<int32_t>(le(named[0].body, 0, 4)), roleId);
    // The name's text starts at byte 6, after the four-byte id and two more bytes, and the six
    // letters of "Rookie" end before byte 12.
    const std::string name(named[0].body.begin() + 6, named[0].body.begin() + 12);
    EXPECT_EQ(name, "Rookie");
    // Another player's id is refused on the new player's road.
    EXPECT_EQ(ids(ask(20001, demo::BodyWriter().i32(roleId + 1).str("Other"))), (std::vector<uint16_t>{49991}));

    // The first hero enters the game: the entry reply, then the role's data under its name with that
    // head hero.
    const std::vector<S_Reply> entered = ask(20002, demo::BodyWriter().i32(roleId).i32(10003));
    ASSERT_EQ(ids(entered), (std::vector<uint16_t>{40002, 40001}));
    EXPECT_TRUE(entered[0].body.empty());
    const std::vector<uint8_t>& info = entered[1].body;
    // The furthest read below takes four bytes at 105, so the body needs at least 109. The
    // assertion stops the test before any read past its end.
    ASSERT_GE(info.size(), 109u);
    EXPECT_EQ(std::string(info.begin() + 6, info.begin() + 12), "Rookie");
    EXPECT_EQ(le(info, 105, 4), 10003u) << "the head hero (after the name's terminator)";
    EXPECT_EQ(ids(ask(20002, demo::BodyWriter().i32(roleId + 1).i32(10003))), (std::vector<uint16_t>{49991}));
}

}  // namespace
