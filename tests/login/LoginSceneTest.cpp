// The login scene from its shipped layout against a scripted login server on 127.0.0.1: the start
// screen's tap, the states, the own-account and registration forms, the stale-connection reset,
// the indicator's time-out and the set-up.
#include "Common/RobotLogins.h"
#include "LoginFixture.h"
#include "Platform/BIZInterface.h"
#include "Platform/EditBoxAdditions.h"
#include "Process/LoginScene.h"
#include "System/Player/Player.h"
#include "System/Player/User.h"
#include "engine/AudioPlayer.h"
#include "engine/Clock.h"
#include "engine/CredentialStore.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "support/WidgetFixtures.h"
#include "support/PlayerView.h"

namespace logintest {
namespace {

using support::typeInto;

class LoginSceneTest : public LoginTest {
protected:
    LoginScene* open(E_LoginState state = kLoginStateStart) {
        LoginScene* login = LoginScene::layer();
        EXPECT_NE(login, nullptr);
        if (!login) return nullptr;
        harness::runScene(login);
        if (state != kLoginStateStart) login->setState(state);
        return login;
    }
    void TearDown() override {
        RobotLogins::getInstance()->reset();
        LoginTest::TearDown();
    }
    static int sdkLogins() { return sdkLoginsLogged(); }
    void fill(LoginScene* login, const std::string& account, const std::string& password) {
        typeInto(login->getEbAccount(), account);
        typeInto(login->getEbPassword(), password);
    }
};

TEST_F(LoginSceneTest, ATapStartsTheSdkLoginOnlyOnTheStartScreen) {
    for (E_LoginState state : {kLoginStateStart, kLoginStateLogin, kLoginStateRegist, kLoginStateAuto}) {
        LoginScene* login = open(state);
        ASSERT_NE(login, nullptr);
        // Entering a form state starts the SDK login by itself.
        EXPECT_EQ(sdkLogins(), state == kLoginStateStart ? 0 : 1) << state;
        engine::LogRecorder::clear();
        harness::tap(engine::Point(480, 320));
        EXPECT_EQ(sdkLogins(), state == kLoginStateStart ? 1 : 0) << state;
        EXPECT_EQ(login->isLoadingShown(), state == kLoginStateStart) << state;
        if (state == kLoginStateStart) {
            EXPECT_EQ(BIZInterface::getInstance()->state, kBIZStateLogin);
            // The indicator waits 20 s: a second tap meanwhile does nothing.
            stepSeconds(19.9);
            EXPECT_TRUE(login->isLoadingShown());
            harness::tap(engine::Point(480, 320));
            EXPECT_EQ(sdkLogins(), 1);
            stepSeconds(0.2);
            EXPECT_FALSE(login->isLoadingShown());
        }
        engine::LogRecorder::clear();
    }
}

TEST_F(LoginSceneTest, LeavingTheLoginFormSlidesItOut) {
    LoginScene* login = open(kLoginStateLogin);
    ASSERT_NE(login, nullptr);
    ASSERT_NE(login->nodeLogin, nullptr);
    login->setState(kLoginStateStart);
    EXPECT_TRUE(player::shown(login->nodeStart));
    EXPECT_FALSE(player::shown(login->getEbAccount()));
    harness::stepDt(0.1);
    EXPECT_EQ(login->nodeLogin->getPosition(), engine::Point(0, -20));
    harness::stepDt(0.2);
    EXPECT_EQ(login->nodeLogin->getPosition(), engine::Point(0, 640));
    // Staying in a state does nothing more.
    engine::LogRecorder::clear();
    login->setState(kLoginStateStart);
    EXPECT_EQ(sdkLogins(), 0);
}

TEST_F(LoginSceneTest, TheOwnAccountGoesLowerCasedWithThePasswordAsTyped) {
    // The own-account form, slid in.
    LoginScene* login = open(kLoginStateLogin);
    ASSERT_NE(login, nullptr);
    connectToLogin();
    harness::advance(1.0);
    // The form is in view: its boxes and its button are where the player can touch them.
    EXPECT_TRUE(player::shown(login->getEbAccount()));
    EXPECT_TRUE(player::shown(login->getEbPassword()));
    fill(login, "AbC_12x", "Pw");
    ASSERT_TRUE(player::press("onLogin"));
    ASSERT_TRUE(waitUntil([&] { return !framesOf(m_login, 30002).empty(); }));
    expectFrame(framesOf(m_login, 30002).front(), 30002, BodyBuilder().str("abc_12x").str("Pw").bytes());
    EXPECT_FALSE(login->getEbAccount()->isEnabled());
    EXPECT_FALSE(login->getEbPassword()->isEnabled());
    EXPECT_TRUE(login->isLoadingShown());
    EXPECT_EQ(User::getInstance()->accountName, "abc_12x");
}

// A test login typed with capitals goes out lower-cased like any other, and is still known as the
// test player's: once the zone list has come, neither the account nor its password is remembered.
TEST_F(LoginSceneTest, ATestLoginTypedWithCapitalsIsNotRemembered) {
    RobotLogins::getInstance()->setFile(temp().write("robot-logins.txt", "Robot1 pw0001\n"));
    m_login.onFrame(30002, [this](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(50002, BodyBuilder().i32(901).str("robot1"), loginHandle());
        BodyBuilder zones;
        zones.i32(3).i32(4).i32(2);
        zoneRecord(zones, 1, "one", "Zone One", "127.0.0.1", m_zone.port(), 1);
        zoneRecord(zones, 2, "two", "Zone Two", "127.0.0.1", m_zone.port(), 1);
        p.send(50004, zones, loginHandle());
    });
    LoginScene* login = open(kLoginStateLogin);
    ASSERT_NE(login, nullptr);
    connectToLogin();
    harness::advance(1.0);
    fill(login, "Robot1", "pw0001");
    harness::tap(harness::byText(login, "登录"));
    ASSERT_TRUE(pumpUntil([&] { return User::getInstance()->zones().size() == 2; }));
    expectFrame(framesOf(m_login, 30002).front(), 30002, BodyBuilder().str("robot1").str("pw0001").bytes());
    EXPECT_EQ(engine::Settings::getInstance()->getString(User::kKeyAccount), "");
    EXPECT_EQ(engine::CredentialStore::getInstance()->get("robot1"), "");
    EXPECT_EQ(engine::CredentialStore::getInstance()->get("Robot1"), "");
}

TEST_F(LoginSceneTest, EmptyOrMismatchedFieldsSendNothing) {
    struct S_Case {
        bool regist;
        const char* account;
        const char* password;
        const char* confirmation;
        const char* tip;
    } cases[] = {
        {false, "", "Pw", "", "账号或密码为空"},
        {false, "alice1", "", "", "账号或密码为空"},
        {true, "alice1", "pw", "", "账号或密码为空"},
        {true, "", "pw", "pw", "账号或密码为空"},
        {true, "alice1", "pw", "pw2", "两次密码输入不一致"},
    };
    LoginScene* login = open(kLoginStateLogin);
    ASSERT_NE(login, nullptr);
    connectToLogin();
    harness::advance(1.0);
    for (const S_Case& c : cases) {
        for (EditBoxAdditions* box : {login->getEbAccount(), login->getEbPassword(), login->getEbRegAcnt(),
                                      login->getEbRegPsw(), login->getEbRegPswc()})
            box->setText("");
        // The form of the case, switched to by its own button and slid in.
        const bool onRegistration = player::shown(login->getEbRegAcnt());
        if (c.regist != onRegistration) {
            ASSERT_TRUE(player::press(c.regist ? "onRegist" : "onCancel"));
            harness::advance(1.0);
        }
        if (c.regist) {
            typeInto(login->getEbRegAcnt(), c.account);
            typeInto(login->getEbRegPsw(), c.password);
            typeInto(login->getEbRegPswc(), c.confirmation);
        } else {
            fill(login, c.account, c.password);
        }
        engine::Control* button = player::button(c.regist ? "onConfirm" : "onLogin");
        ASSERT_TRUE(player::touch(button));
        EXPECT_EQ(tipsOn(button), std::vector<std::string>{c.tip}) << c.account << "/" << c.confirmation;
        EXPECT_FALSE(login->isLoadingShown());
        harness::advance(3.0);  // the tip is gone
    }
    sendMarker(m_login);
    EXPECT_TRUE(framesOf(m_login, 30001).empty());
    EXPECT_TRUE(framesOf(m_login, 30002).empty());

    // Matching passwords: the registration goes, lower-cased.
    login->getEbRegAcnt()->setText("NewOne");
    login->getEbRegPsw()->setText("pw");
    login->getEbRegPswc()->setText("pw");
    ASSERT_TRUE(player::press("onConfirm"));
    ASSERT_TRUE(waitUntil([&] { return !framesOf(m_login, 30001).empty(); }));
    expectFrame(framesOf(m_login, 30001).front(), 30001, BodyBuilder().str("newone").str("pw").bytes());
    EXPECT_FALSE(login->getEbRegPswc()->isEnabled());
}

TEST_F(LoginSceneTest, AFreshLiveConnectionSendsAtOnceAStaleOneIsResetFirst) {
    // The own-account form, slid in.
    LoginScene* login = open(kLoginStateLogin);
    ASSERT_NE(login, nullptr);
    connectToLogin();
    harness::advance(1.0);
    // 100 s after the scene opened: at once, on the same session.
    harness::setClock(engine::Clock::now() + 100);
    fill(login, "alice1", "pw");
    ASSERT_TRUE(player::press("onLogin"));
    ASSERT_TRUE(waitUntil([&] { return framesOf(m_login, 30002).size() == 1; }));
    EXPECT_EQ(BIZInterface::getInstance()->logOffs, 0);
    EXPECT_EQ(framesOf(m_login, 20012).size(), 1u);

    // 200 s: the connection is closed, the SDK logged off half a second later, and the login waits
    // for the next session.
    login->hideLoading(0);
    harness::setClock(engine::Clock::now() + 100);
    ASSERT_TRUE(player::touch(player::button("onLogin")));  // the log-off below is timed from here
    EXPECT_FALSE(ClientConnect::getInstance()->connected());
    EXPECT_EQ(login->lastResetTime(), static_cast<long>(engine::Clock::now()));
    harness::stepDt(0.4);
    EXPECT_EQ(BIZInterface::getInstance()->logOffs, 0);
    harness::stepDt(0.2);
    EXPECT_EQ(BIZInterface::getInstance()->logOffs, 1);
    m_client->reconnect(m_client->host, m_client->port, true);
    ASSERT_TRUE(pumpUntil([&] { return framesOf(m_login, 30002).size() == 2; }));
    expectFrame(framesOf(m_login, 30002).back(), 30002, BodyBuilder().str("alice1").str("pw").bytes());
}

TEST_F(LoginSceneTest, AnExpiredIndicatorReconnectsAndEnablesTheBoxesAQuietHideDoesNot) {
    m_client->setDetectioned("127.0.0.1", m_login.port());
    connectToLogin();
    for (E_LoginState state : {kLoginStateLogin, kLoginStateAuto}) {
        LoginScene* login = open(state);
        ASSERT_NE(login, nullptr);
        const size_t shakes = framesOf(m_login, 20012).size();
        login->getEbAccount()->setEnabled(false);
        login->getEbRegPswc()->setEnabled(false);
        // An answer hides it: no reconnection, no tip, the boxes enabled again.
        login->displayLoading(30, true, engine::Point());
        login->hideLoading(0);
        EXPECT_TRUE(login->getEbAccount()->isEnabled());
        EXPECT_TRUE(tipsOn(login).empty());
        EXPECT_EQ(login->loginState(), state == kLoginStateAuto ? kLoginStateLogin : state);

        login->setState(state);
        engine::LogRecorder::clear();
        login->getEbRegPswc()->setEnabled(false);
        login->displayLoading(30, true, engine::Point());
        stepSeconds(30.1);
        EXPECT_EQ(tipsOn(login), std::vector<std::string>{"请检查网络，稍后再试"});
        EXPECT_TRUE(login->getEbRegPswc()->isEnabled());
        // Forced, to the default address, which the detected login server stands for.
        ASSERT_TRUE(waitUntil([&] { return framesOf(m_login, 20012).size() > shakes; }));
        EXPECT_EQ(login->loginState(), state == kLoginStateAuto ? kLoginStateLogin : state);
        EXPECT_EQ(sdkLogins(), state == kLoginStateAuto ? 1 : 0);
        ASSERT_TRUE(pumpUntil([&] { return sessionHandle() == loginHandle(); }));
    }
}

TEST_F(LoginSceneTest, LeavingTheAutomaticLoginDropsItsIndicatorQuietlyAndFillsTheForm) {
    LoginScene* login = open(kLoginStateAuto);
    ASSERT_NE(login, nullptr);
    connectToLogin();
    User::getInstance()->accountName = "remembered";
    User::getInstance()->password = "kept-pw";
    login->displayLoading(30, true, engine::Point());
    engine::LogRecorder::clear();
    login->setState(kLoginStateLogin);
    EXPECT_FALSE(login->isLoadingShown());
    EXPECT_FALSE(player::shown(login->nodeAuto));
    // No time-out answer: no tip, no reconnection; the one SDK login is the one of entering state 1.
    EXPECT_TRUE(tipsOn(login).empty());
    EXPECT_EQ(sdkLogins(), 1);
    EXPECT_EQ(login->loginState(), kLoginStateLogin);
    EXPECT_EQ(login->getEbAccount()->getText(), "remembered");
    EXPECT_EQ(login->getEbPassword()->getText(), "kept-pw");
    stepSeconds(31);
    EXPECT_TRUE(tipsOn(login).empty()) << "the dropped indicator's time-out still ran";
    sendMarker(m_login);
    EXPECT_EQ(framesOf(m_login, 20012).size(), 1u);
}

TEST_F(LoginSceneTest, AccountNames) {
    const std::pair<const char*, bool> cases[] = {
        {"abcde", false},  {"_abcdef", false}, {"abcdefghijklmnopqrstu", false}, {"abc-def", false},
        {"abcdef", true},  {"123456", true},   {"a_bcdef", true},                {"abcdefghijklmnopqrst", true},
    };
    for (const auto& [name, valid] : cases) EXPECT_EQ(LoginScene::accountValid(name), valid) << name;
}

TEST_F(LoginSceneTest, SetUpBlinksThePromptAndPlaysTheLoginMusicOnce) {
    temp().write("writable/login.mp3", "music");
    User::getInstance()->setGameSet(true, true, true, false, 80, 80, false);
    engine::AudioPlayer::getInstance()->clearCalls();
    LoginScene* login = open();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->sprStart->numberOfRunningActions(), 1u);
    harness::stepDt(0.5);
    EXPECT_EQ(login->sprStart->getOpacity(), 255);
    harness::stepDt(1.0);
    EXPECT_EQ(login->sprStart->getOpacity(), 0);
    bool played = false, unloaded = false;
    for (const engine::AudioCall& c : engine::AudioPlayer::getInstance()->calls()) {
        if (c.call == "playBackgroundMusic") {
            played = c.path.size() >= 9 && c.path.compare(c.path.size() - 9, 9, "login.mp3") == 0 && !c.loop;
        }
        if (c.call == "unloadEffect" && c.path == "main.mp3") unloaded = true;
    }
    EXPECT_TRUE(played);
    EXPECT_TRUE(unloaded);
    EXPECT_EQ(Player::getInstance()->gameState, kGameStateLogin);
    // Music already playing: not started again.
    engine::AudioPlayer::getInstance()->clearCalls();
    open();
    for (const engine::AudioCall& c : engine::AudioPlayer::getInstance()->calls())
        EXPECT_NE(c.call, "playBackgroundMusic");
}

TEST_F(LoginSceneTest, ALayoutLackingAMemberOrPlaceholderStillRuns) {
    // The writable directory is searched first.
    temp().write("writable/Main.ccbi", R"(<?xml version="1.0" encoding="UTF-8"?>
<layout version="1">
  <layer class="LoginScene" size="960,640">
    <node member="nodeStart" size="960,640"><sprite member="sprStart" picture="nil.png"/></node>
    <node member="nodeLogin"><node size="300,44"/></node>
    <node member="nodeReg"><node/><node/><node/></node>
    <label member="ttfAcnt" text=""/>
  </layer>
</layout>
)");
    LoginScene* login = open();
    ASSERT_NE(login, nullptr);
    std::vector<std::string> boxes;
    for (const auto& b : engine::LogRecorder::messageBoxes()) boxes.push_back(b.title);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Assert error", "Assert error"}));  // nodeAuto, placeholder 1
    EXPECT_NE(login->getEbAccount(), nullptr);
    EXPECT_EQ(login->getEbPassword(), nullptr);
    // The form without its password box does nothing; the scene goes on. (The broken layout has no
    // login button a player could touch: the handler is called as the button would.)
    login->onLogin(nullptr, 0);
    login->setState(kLoginStateAuto);
    login->setState(kLoginStateLogin);
    harness::tap(engine::Point(480, 320));
    harness::step(2);
    EXPECT_EQ(Player::getInstance()->gameState, kGameStateLogin);
}

}  // namespace
}  // namespace logintest
