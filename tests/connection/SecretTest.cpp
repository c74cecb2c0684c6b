// A login request's password is left in none of the buffers it passes: the ring that encodes held
// requests, the held copy, the output ring and the batch the send thread hands to the socket.
#include <mutex>

#include "ConnectionFixture.h"

#include "Network/SecretBytes.h"
#include "Protocol/Login/LoginMessages.h"

namespace conntest {
namespace {

struct Released {
    std::string what;
    size_t size;
    bool zeroed;
};
std::mutex g_releasedMutex;
std::vector<Released> g_released;

void watchRelease(const char* what, const char* bytes, size_t n) {
    bool zeroed = true;
    for (size_t i = 0; i < n; ++i) zeroed = zeroed && bytes[i] == 0;
    std::lock_guard<std::mutex> lock(g_releasedMutex);
    g_released.push_back({what, n, zeroed});
}

std::vector<Released> released() {
    std::lock_guard<std::mutex> lock(g_releasedMutex);
    return g_released;
}

class SecretTest : public ConnectionTest {
protected:
    void SetUp() override {
        ConnectionTest::SetUp();
        {
            std::lock_guard<std::mutex> lock(g_releasedMutex);
            g_released.clear();
        }
        setSecretReleaseWatcher(&watchRelease);
    }
    void TearDown() override {
        ConnectionTest::TearDown();
        setSecretReleaseWatcher(nullptr);
    }
};

TEST_F(SecretTest, PasswordIsInNoBufferOnceTheLoginFrameIsSent) {
    const std::string account = "player-one";
    const std::string password = "Secret#Pass-1234";
    // The handshake stays unanswered for now, so the login is held behind it.
    m_peer.onFrame(20012, [](testpeer::ScriptedPeer&, const testpeer::ReceivedFrame&) {});
    AppServer* server = AppConnect::server();
    ASSERT_TRUE(m_connect->connected());
    ASSERT_EQ(server->sendLogin(account, password), 1);
    EXPECT_EQ(m_connect->savedCount(), 1u);
    EXPECT_FALSE(m_connect->ringsHold(password)) << "the encoding ring kept the password";
    EXPECT_TRUE(PacketLogin::getInstance()->password.empty());

    // The reply lets the held login go out.
    ASSERT_TRUE(waitUntil([&] { return peerCount(20012) >= 1; }));
    ASSERT_TRUE(m_peer.send(40015, testpeer::BodyBuilder().u16(kHandle), kHandle));
    ASSERT_TRUE(pumpUntil([&] { return peerCount(30002) == 1; }));
    const testpeer::ReceivedFrame login = peerFrames(30002)[0];
    EXPECT_EQ(login.body, testpeer::BodyBuilder().str(account).str(password).bytes());
    const size_t frameLength = login.header.length;
    // The send thread releases its batch right after the send that the peer has just seen.
    ASSERT_TRUE(waitUntil([&] {
        for (const Released& r : released())
            if (r.what == "send batch" && r.size >= frameLength) return true;
        return false;
    }));

    EXPECT_EQ(m_connect->savedCount(), 0u);
    EXPECT_FALSE(m_connect->ringsHold(password)) << "a ring kept the password";
    EXPECT_FALSE(m_connect->ringsHold(account));
    size_t held = 0;
    for (const Released& r : released()) {
        EXPECT_TRUE(r.zeroed) << r.what << " of " << r.size << " bytes released unwiped";
        held += r.what == "held request";
    }
    EXPECT_EQ(held, 1u);  // the held copy went when it was framed
}

// A held request dropped with the connection is wiped as well.
TEST_F(SecretTest, DroppedHeldRequestIsWiped) {
    m_peer.onFrame(20012, [](testpeer::ScriptedPeer&, const testpeer::ReceivedFrame&) {});
    AppServer* server = AppConnect::server();
    ASSERT_TRUE(m_connect->connected());
    ASSERT_EQ(server->sendRegist("someone", "another-Secret-99"), 1);  // held behind the handshake
    EXPECT_EQ(m_connect->savedCount(), 1u);
    AppConnect::stopConnect();
    EXPECT_EQ(m_connect->savedCount(), 0u);
    size_t held = 0;
    for (const Released& r : released()) {
        EXPECT_TRUE(r.zeroed) << r.what;
        if (r.what == "held request") {
            ++held;
            EXPECT_GT(r.size, 0u);
        }
    }
    EXPECT_EQ(held, 1u);
}

}  // namespace
}  // namespace conntest
