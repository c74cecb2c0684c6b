// The SDK side's logouts, by game state and form, against the scripted servers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BIZFixture.h"
#include "Network/AppClient.h"
#include "Network/AppConnect.h"
#include "Network/AppServer.h"
#include "Network/ClientConnect.h"
#include "Platform/BIZInterface.h"
#include "Platform/HttpDownload.h"
#include "Platform/PlatformLayer.h"
#include "Process/LoginScene.h"
#include "System/Player/Player.h"
#include "engine/HttpClient.h"
#include "support/JavaControl.h"

using namespace biztest;
using logintest::BodyBuilder;

namespace {

// Fixture for the logouts. It gives the tests a login scene with its loading indicator up, and a
// way to show that no log-off was kept for a later connection.
class LogoutTest : public BIZTest {
protected:
    LoginScene* openLoginScene() {
        LoginScene* login = LoginScene::layer();
        harness::runScene(login);
        EXPECT_EQ(Player::getInstance()->gameState, kGameStateLogin);
        // The indicator is put up here so that the tests can see the logout take it down.
        login->displayLoading(10, false, engine::Point());
        EXPECT_TRUE(login->isLoadingShown());
        return login;
    }
    // Connects to the zone server and sends 23402 there: requests held while disconnected would
    // have gone out before it.
    void reachZoneAndSendMarker() {
        m_client->reconnect("127.0.0.1", m_zone.port(), true);
        // The session has to be the zone server's before the marker is sent, or the marker would
        // belong to the old connection.
        ASSERT_TRUE(pumpUntil([&] { return sessionHandle() == zoneHandle(); }));
        AppConnect::server()->sendAddictionUndo();
        ASSERT_TRUE(waitUntil([&] { return !framesOf(m_zone, 23402).empty(); }));
    }
};

TEST_F(LogoutTest, OnTheLoginScreenTheCallbackLogsOffReconnectsAndLogsInAgain) {
    LoginScene* login = openLoginScene();
    connectToLogin();
    fire("nativeLogoutCallback");
    harness::step(1);
    EXPECT_FALSE(login->isLoadingShown());
    // The log-off left on the old connection before it was replaced.
    ASSERT_TRUE(waitUntil([&] { return !framesOf(m_login, 20011).empty(); }));
    expectFrame(framesOf(m_login, 20011).front(), 20011, {});
    // Only a reconnection asked for with the built-in address and port 7000 reaches the zone server.
    ASSERT_TRUE(pumpUntil([&] { return sessionHandle() == zoneHandle(); })) << "no forced reconnection";
    // No touch call is in the list, unlike the in-game logout, whose return to the login scene
    // adds one.
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{"initAndLoginGame()"}));
    EXPECT_EQ(BIZInterface::getInstance()->state, kBIZStateLogin);
}

TEST_F(LogoutTest, OnTheLoginScreenWithTheConnectionDownTheCallbackOnlyLogsInAgain) {
    LoginScene* login = openLoginScene();
    connectToLogin();
    AppConnect::stopConnect();
    ASSERT_FALSE(ClientConnect::getInstance()->connected());
    // Cleared after the connection has been stopped, so the list compared below holds the
    // callback's calls alone.
    support::JavaControl::clearCalls();
    // Host and port are noted before the callback. The first logout test ends on another server,
    // so unchanged values here show that no reconnection was asked for.
    const std::string host = m_client->host;
    const int port = m_client->port;
    fire("nativeLogoutCallback");
    harness::step(1);
    EXPECT_FALSE(login->isLoadingShown());
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{"initAndLoginGame()"}));
    EXPECT_EQ(m_client->host, host);
    EXPECT_EQ(m_client->port, port);
    reachZoneAndSendMarker();
    // Checked after the zone has received the marker: a log-off held back while offline would have
    // arrived there ahead of it.
    EXPECT_TRUE(framesOf(m_zone, 20011).empty());
    EXPECT_TRUE(framesOf(m_login, 20011).empty());
}

TEST_F(LogoutTest, OnTheLoginScreenTheActivityClosesTheConnectionAndAsksForTheSdkLogin) {
    LoginScene* login = openLoginScene();
    connectToLogin();
    fire("doLogout");
    harness::step(1);
    EXPECT_FALSE(login->isLoadingShown());
    EXPECT_FALSE(ClientConnect::getInstance()->connected());
    // The connection's threads have to be gone too, not just its connected state.
    EXPECT_FALSE(AppConnect::server()->threadsRunning());
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{"sdkLogin()"}));
    // This form closes the connection without a log-off frame, whereas nativeLogoutCallback on the
    // same screen sends 20011 first.
    EXPECT_TRUE(framesOf(m_login, 20011).empty());
}

// In the game, both forms: offline, the log-off written before the connection goes, the downloader
// reset, the HTTP client dropped with what it held, and the login scene.
class InGameLogoutTest : public LogoutTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(InGameLogoutTest, LeavesTheGameForTheLoginScene) {
    connectToGame();
    harness::runScene(PlatformLayer::create());
    Player::getInstance()->setGameState(kGameStateHometown);
    // Set to 1 so that the 0 expected after the logout shows a change.
    m_client->online = 1;
    HttpDownload::getInstance()->setResArray({"a.zip", "b.zip"});
    support::HttpReply slow;
    // Long enough for the request to be still unanswered when the logout comes.
    slow.delaySeconds = 30;
    http->route("/slow", slow);
    bool slowAnswered = false;
    engine::HttpRequest* pending = engine::HttpRequest::create();
    pending->setUrl(http->url("/slow"));
    pending->setResponseCallback(nullptr, [&](engine::HttpClient*, engine::HttpResponse*) { slowAnswered = true; });
    // The reference keeps the old client alive past the logout. Without it a new client could be
    // created at the same address, and the pointer comparison below would prove nothing.
    engine::Ref<engine::HttpClient> oldClient(engine::HttpClient::getInstance());
    ASSERT_TRUE(oldClient->send(pending));
    // The server must have the request before the logout, so that a request already under way is
    // dropped and not one still waiting to be sent.
    ASSERT_TRUE(waitUntil([&] { return !requestsTo("/slow").empty(); }));

    fire(GetParam());
    harness::step(1);
    EXPECT_EQ(m_client->online, 0);
    ASSERT_TRUE(waitUntil([&] { return !framesOf(m_game, 20011).empty(); }))
        << "the log-off was lost with the connection";
    expectFrame(framesOf(m_game, 20011).front(), 20011, {});
    EXPECT_TRUE(HttpDownload::getInstance()->getResArray().empty());
    EXPECT_NE(engine::HttpClient::getInstance(), oldClient.get());
    // Further frames let the pending login scene take over and give the dropped client's callback
    // the chance to run, which it must not take.
    harness::step(3);
    EXPECT_FALSE(slowAnswered);
    ASSERT_GT(harness::runningScene()->childrenCount(), 0u);
    EXPECT_NE(dynamic_cast<LoginScene*>(harness::runningScene()->getChildren().front()), nullptr);
    EXPECT_EQ(Player::getInstance()->gameState, kGameStateLogin);
    // Only the touches given back by the return to the login scene; no SDK call.
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{"toIgnorTouchEvent(false,0.0,false)"}));
}

// In the game both entry points must behave alike, so one body serves both; on the login screen
// they differ and have tests of their own.
INSTANTIATE_TEST_SUITE_P(Forms, InGameLogoutTest, ::testing::Values("nativeLogoutCallback", "doLogout"));

TEST_F(LogoutTest, InTheGameWithTheConnectionDownNoLogoffIsHeldForTheNextSession) {
    connectToGame();
    harness::runScene(PlatformLayer::create());
    Player::getInstance()->setGameState(kGameStateHometown);
    AppConnect::stopConnect();
    // The log-off can be held back only while there is no connection, so the test makes sure of
    // that before the callback.
    ASSERT_FALSE(ClientConnect::getInstance()->connected());
    support::JavaControl::clearCalls();
    fire("nativeLogoutCallback");
    harness::step(1);
    EXPECT_EQ(Player::getInstance()->gameState, kGameStateLogin);
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{"toIgnorTouchEvent(false,0.0,false)"}));
    // The new session is opened with the zone server, and its marker would follow any log-off left
    // over from the old one.
    reachZoneAndSendMarker();
    EXPECT_TRUE(framesOf(m_zone, 20011).empty());
}

}  // namespace
