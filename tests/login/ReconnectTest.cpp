// Switching server address, the attempt limit, the update check's login server, and the session
// resume after the foreground.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>


#include "LoginFixture.h"
#include "Platform/BIZInterface.h"
#include "Platform/PlatformLayer.h"
#include "Process/LoginScene.h"
#include "Process/WelcomeScene.h"
#include "System/Player/Player.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"

namespace logintest {
namespace {

// A loopback port nobody listens on.
int closedPort() {
    // The port in the zeroed address is 0, so bind lets the system pick a free one and getsockname
    // reads back which it was. The socket never listens and is closed again, so a connection to
    // that port is refused.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // In and out value: the room in the address on entry, the length used on return.
    socklen_t n = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(s);
    return ntohs(a.sin_port);
}

// Adds a session that looks like a game coming back from the background: a named player in a
// chosen state, connected to the scripted game server, but not marked online.
class ReconnectTest : public LoginTest {
protected:
    void enterGameSession(E_GameState state) {
        harness::runScene(PlatformLayer::create());
        Player* p = Player::getInstance();
        p->setGameState(state);
        p->playerId = 4711;
        p->name = "Resumer";
        // The port has to be set before the connect, which goes to the address the client holds at
        // that moment.
        m_client->port = m_game.port();
        AppConnect::server();
        ASSERT_TRUE(pumpUntil([&] { return sessionHandle() == gameHandle(); }));
        m_client->online = 0;  // as after the background
    }
};

// The welcome state is set before connecting, because the handshake reply acts on the state the
// player is in when it arrives.
TEST_F(ReconnectTest, TheHandshakeReplyMovesTheWelcomeSceneOnToTheLoginScene) {
    WelcomeScene* welcome = WelcomeScene::create();
    ASSERT_NE(welcome, nullptr);
    harness::runScene(welcome);
    Player::getInstance()->setGameState(kGameStateWelcome);
    connectToLogin();
    ASSERT_TRUE(pumpUntil([&] { return harness::byType<LoginScene>(harness::runningScene()) != nullptr; }));
    EXPECT_EQ(Player::getInstance()->gameState, kGameStateLogin);
    EXPECT_TRUE(AppConnect::processing());
}

TEST_F(ReconnectTest, AHandshakeReplyLaterLeavesTheSceneAlone) {
    auto* layer = PlatformLayer::create();
    harness::runScene(layer);
    Player::getInstance()->setGameState(kGameStateHometown);
    connectToLogin();
    // Two frames give a wrongly started scene change the time to show.
    harness::step(2);
    EXPECT_EQ(harness::runningScene()->getChildren().front(), layer);
}

// Without force, a reconnect to the address already in use does nothing and is not counted. With
// force it counts as one attempt and repeats the handshake, and a single open socket shows that
// the old connection was closed.
TEST_F(ReconnectTest, TheSameAddressIsOnlyReconnectedWhenForced) {
    connectToLogin();
    ASSERT_TRUE(waitUntil([&] { return framesOf(m_login, 20012).size() == 1; }));
    m_client->reconnect("127.0.0.1", m_login.port(), false);
    EXPECT_EQ(m_client->reconnectCount, 0);
    // The marker travels behind anything sent earlier, so finding only the handshake and the
    // marker proves that no second handshake went out.
    sendMarker(m_login);
    EXPECT_EQ(idsOf(m_login), (std::vector<uint16_t>{20012, kMarkerId}));

    m_client->reconnect("127.0.0.1", m_login.port(), true);
    EXPECT_EQ(m_client->reconnectCount, 1);
    ASSERT_TRUE(waitUntil([&] { return framesOf(m_login, 20012).size() == 2; }));
    EXPECT_EQ(ClientConnect::getInstance()->openSockets().size(), 1u);
}

// The port differs from the current one, so the switch happens even without force.
TEST_F(ReconnectTest, AnEmptyHostKeepsTheCurrentOne) {
    connectToLogin();
    m_client->reconnect("", m_zone.port(), false);
    EXPECT_EQ(m_client->host, "127.0.0.1");
    EXPECT_EQ(m_client->port, m_zone.port());
    ASSERT_TRUE(pumpUntil([&] { return sessionHandle() == zoneHandle(); }));
}

TEST_F(ReconnectTest, TheUpdateChecksLoginServerTakesOverTheDefaultAddress) {
    m_client->setDetectioned("127.0.0.1", m_zone.port());
    EXPECT_EQ(m_client->port, m_zone.port());
    // The client is moved back to the default host with a dead port, so only the address
    // remembered from setDetectioned can lead to the zone server.
    m_client->host = AppClient::kDefaultLoginHost;
    m_client->port = closedPort();
    m_client->reconnect(AppClient::kDefaultLoginHost, AppClient::kDefaultLoginPort, true);
    EXPECT_EQ(m_client->port, m_zone.port());
    ASSERT_TRUE(pumpUntil([&] { return sessionHandle() == zoneHandle(); }));
}

TEST_F(ReconnectTest, AtMostFourAttemptsInARowAndAnyMessageResetsTheCount) {
    Player::getInstance()->setGameState(kGameStateLogin);
    m_client->port = closedPort();
    // Every failed attempt restarts the channel login in the login state: one per attempt.
    AppConnect::server();
    // Cleared after the first connect, which fails too and would add a login of its own to the
    // count below.
    engine::LogRecorder::clear();
    // Each call raises the count, but only four lead to an attempt: five calls, a count of 5 and
    // four logged logins.
    for (int i = 0; i < 5; ++i) m_client->reconnect();
    EXPECT_EQ(m_client->reconnectCount, 5);
    EXPECT_EQ(sdkLoginsLogged(), 4);

    m_client->port = m_game.port();
    m_client->reconnect();
    EXPECT_EQ(sdkLoginsLogged(), 4);
    // A received message (from a connection opened otherwise) resets the count.
    AppConnect::stopConnect();
    EXPECT_EQ(m_client->reconnectCount, 0);
    // With the count at 0 again the call connects, and the count is back at 0 once the server has
    // answered.
    m_client->reconnect();
    ASSERT_TRUE(pumpUntil([&] { return sessionHandle() == gameHandle(); }));
    EXPECT_EQ(m_client->reconnectCount, 0);
}

// The resume opens a new connection, waits a second and then sends the player's id and name in
// 20004. A reply of 1 sets the client online.
TEST_F(ReconnectTest, ForegroundResumesTheSessionASecondAfterTheNewConnection) {
    m_game.onFrame(20004, [this](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(40004, BodyBuilder().i32(1), gameHandle());
    });
    enterGameSession(kGameStateHometown);
    const double start = engine::Clock::now();
    engine::Director::getInstance()->getScheduler()->scheduleOnce(m_client, &AppClient::resumeConnect, 0.5f);
    // The first handshake came from enterGameSession, the second from the resume.
    ASSERT_TRUE(pumpUntil([&] { return framesOf(m_game, 20012).size() == 2; }));
    ASSERT_TRUE(pumpUntil([&] { return !framesOf(m_game, 20004).empty(); }));
    // 0.5 s to the resume, 1 s to the request (the clock may have run on while the frame travelled).
    EXPECT_GE(engine::Clock::now() - start, 1.5 - 1e-6);
    expectFrame(framesOf(m_game, 20004).front(), 20004, BodyBuilder().i32(4711).str("Resumer").bytes());
    ASSERT_TRUE(pumpUntil([&] { return m_client->online == 1; }));
    EXPECT_TRUE(engine::LogRecorder::messageBoxes().empty());

    // Online again: the next 5 s tick beats; the 10 s limit was cancelled.
    const size_t beats = framesOf(m_game, 29999).size();
    // Long enough to pass both a 5 s beat and the 10 s limit, had that still been running.
    stepSeconds(10.5);
    ASSERT_TRUE(waitUntil([&] { return framesOf(m_game, 29999).size() > beats; }));
    EXPECT_TRUE(engine::LogRecorder::messageBoxes().empty());
    EXPECT_EQ(BIZInterface::getInstance()->logOffs, 0);
}

// The server answers the resume with 0 instead of 1. That must give exactly one message box and
// one channel logout, and leave the client offline.
TEST_F(ReconnectTest, AFailedResumeEndsInTheBoxAndTheChannelLogout) {
    m_game.onFrame(20004, [this](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(40004, BodyBuilder().i32(0), gameHandle());
    });
    enterGameSession(kGameStateCampaign);
    m_client->resumeConnect(0);
    ASSERT_TRUE(pumpUntil([&] { return BIZInterface::getInstance()->logOffs == 1; }));
    const auto boxes = engine::LogRecorder::messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "重连失败，请检查网络");
    EXPECT_EQ(boxes[0].title, "连接失败");
    EXPECT_EQ(m_client->online, 0);
}

TEST_F(ReconnectTest, TenSecondsOfSilenceEndTheResume) {
    enterGameSession(kGameStateNewWarrior);
    // Silenced only now, since enterGameSession needs its handshake answered.
    m_game.setSilent(true);
    const double start = engine::Clock::now();
    m_client->resumeConnect(0);
    // Silent: not even the handshake is answered; the request waits behind it.
    stepSeconds(9.8);
    // Makes sure the clock is still short of the limit; otherwise the check for no logout would
    // prove nothing.
    ASSERT_LT(engine::Clock::now() - start, 9.9);
    EXPECT_EQ(BIZInterface::getInstance()->logOffs, 0);
    ASSERT_TRUE(pumpUntil([&] { return BIZInterface::getInstance()->logOffs == 1; }));
    ASSERT_EQ(engine::LogRecorder::messageBoxes().size(), 1u);
    EXPECT_EQ(engine::LogRecorder::messageBoxes()[0].text, "重连失败，请检查网络");
}

// In the role-name state a resume repeats the handshake but sends no 20004. In the welcome state
// it does not even connect, so the number of handshakes stays at 2.
TEST_F(ReconnectTest, LoginStatesReconnectPlainlyEarlierStatesDoNothing) {
    enterGameSession(kGameStateNewName);
    m_client->resumeConnect(0);
    ASSERT_TRUE(waitUntil([&] { return framesOf(m_game, 20012).size() == 2; }));
    ASSERT_TRUE(pumpUntil([&] { return sessionHandle() == gameHandle(); }));
    // Waits past the one second after which a resume in the game would send its request.
    stepSeconds(1.5);
    sendMarker(m_game);
    EXPECT_TRUE(framesOf(m_game, 20004).empty());

    Player::getInstance()->setGameState(kGameStateWelcome);
    m_client->resumeConnect(0);
    stepSeconds(1.5);
    sendMarker(m_game);
    EXPECT_EQ(framesOf(m_game, 20012).size(), 2u);
    EXPECT_TRUE(framesOf(m_game, 20004).empty());
}

}  // namespace
}  // namespace logintest
