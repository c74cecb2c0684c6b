// The relogin test with its logins from run-time configuration: the settings, the log-off dialog,
// the login scene typed and sent, home again; no configured login stops it at the login step. And
// the configuration itself: the file's lines, the environment and the host option.
#include <cstdlib>
#include <string>
#include <vector>

#include "Common/SetupLayer.h"
#include "Common/TipsSmall.h"
#include "Platform/BIZInterface.h"
#include "Platform/EditBoxAdditions.h"
#include "Process/LoginScene.h"
#include "Network/ResponseHelpers.h"
#include "RobotFixture.h"
#include "System/Hometown/HometownScene.h"
#include "System/Player/User.h"
#include "engine/Clock.h"
#include "engine/CredentialStore.h"
#include "engine/Settings.h"
#include "engine/Director.h"

namespace robottest {
namespace {

using testpeer::ScriptedPeer;

// Covers both separators, a comment and a blank line, and yields two logins. Accounts and
// passwords differ between the two, so a test can tell which one was picked and whether a pair got
// mixed up.
constexpr const char* kLogins = "robot1 pw0001\n# a comment\n\nrobot2\tpw00002\n";

// The tests share one path: logOffFromHome brings the robot to step 3, loginScene puts the login
// screen in front of it, and the frame helpers then look for the login on the three scripted
// servers. Run them in that order, since the robot's login steps need a login scene to type into.
class RobotLoginTest : public RobotTest {
protected:
    void SetUp() override {
        RobotTest::SetUp();
        // The variable belongs to the whole process. One set in the shell or by an earlier test
        // would supply logins to the tests that expect none.
        unsetenv(RobotLogins::kEnvironmentVariable);
    }
    void TearDown() override {
        unsetenv(RobotLogins::kEnvironmentVariable);
        RobotTest::TearDown();
    }

    // From home through the settings and the confirmed log-off to the SDK's log-off.
    void logOffFromHome() {
        // A failed ASSERT in here returns from this helper only, and the calling test carries on
        // with its next line.
        openHome();
        settle();
        // The SDK object is shared between tests, so its counter is compared with its value before
        // the run, not with a fixed number.
        const int logOffs = BIZInterface::getInstance()->logOffs;
        Robot::getInstance()->doTest(kRobotTestRelogin);
        // Each wait depends on the one before: the settings layer opens on the home city, the
        // confirmation dialog opens on that layer, and only then do the request and the SDK's
        // log-off follow.
        ASSERT_TRUE(pumpUntil([&] { return m_home->getChildByTag(kTagSetupLayer) != nullptr; }));
        auto* setup = dynamic_cast<SetupLayer*>(m_home->getChildByTag(kTagSetupLayer));
        ASSERT_TRUE(pumpUntil([&] { return setup->getChildByTag(kTagTipsSmall) != nullptr; }));
        ASSERT_TRUE(pumpUntil([&] { return !framesOf(m_game, 20011).empty(); })) << "the log-off request";
        ASSERT_TRUE(pumpUntil([&] { return BIZInterface::getInstance()->logOffs > logOffs; }));
        EXPECT_EQ(Robot::getInstance()->step(), 3);
    }
    // The channel SDK answers the log-off with the login scene.
    LoginScene* loginScene() {
        // The frame stepped after the replacement lets the director bring the new scene in before
        // the running one is looked up.
        engine::Director::getInstance()->replaceScene(LoginScene::scene());
        harness::step();
        return response::running<LoginScene>();
    }
    // Searches for the secret as a part of a line, and in all three places the recorder keeps
    // text: log lines, platform lines and message boxes.
    static bool anyLineHolds(const std::string& secret) {
        for (const std::string& l : engine::LogRecorder::logLines())
            if (l.find(secret) != std::string::npos) return true;
        for (const std::string& l : engine::LogRecorder::platformLines())
            if (l.find(secret) != std::string::npos) return true;
        for (const auto& b : engine::LogRecorder::messageBoxes())
            if (b.text.find(secret) != std::string::npos) return true;
        return false;
    }
    // Adds up the login frames over all three servers, so a login sent to the wrong one, or sent
    // twice, still shows in the count.
    size_t loginsSent() const {
        return framesOf(m_login, 30002).size() + framesOf(m_zone, 30002).size() + framesOf(m_game, 30002).size();
    }
    // Frames are grouped by server, login server first, and are not in order of arrival. Index 0
    // is certain to be the sent login only when loginsSent() is 1.
    std::vector<ReceivedFrame> loginFrames() const {
        std::vector<ReceivedFrame> out;
        for (const ScriptedPeer* peer : {&m_login, &m_zone, &m_game})
            for (const ReceivedFrame& f : framesOf(*peer, 30002)) out.push_back(f);
        return out;
    }
};

TEST_F(RobotLoginTest, AConfiguredLoginIsTypedSentAndTheTestGoesRoundAgain) {
    RobotLogins::getInstance()->setFile(temp().write("robot-logins.txt", kLogins));
    logOffFromHome();
    LoginScene* login = loginScene();
    ASSERT_NE(login, nullptr);
    // The log-off closed the connection: the login goes out on the next session, to the login server.
    ASSERT_TRUE(pumpUntil([&] { return Robot::getInstance()->step() == 5; }));
    m_client->reconnect("127.0.0.1", m_login.port(), true);
    ASSERT_TRUE(pumpUntil([&] { return loginsSent() == 1; }));
    // The pick is random here, so either login is accepted, but account and password must come
    // from the same line of the file.
    const std::string account = login->getEbAccount()->getText();
    const std::string password = login->getEbPassword()->getText();
    const bool first = account == "robot1" && password == "pw0001";
    const bool second = account == "robot2" && password == "pw00002";
    EXPECT_TRUE(first || second) << "typed " << account;
    expectFrame(loginFrames()[0], 30002, BodyBuilder().str(account).str(password).bytes());
    // Both passwords are searched for, whichever login was drawn, because loading the file handles
    // both.
    EXPECT_FALSE(anyLineHolds("pw0001"));
    EXPECT_FALSE(anyLineHolds("pw00002"));

    // Home again: after two ticks there the test starts over with the settings.
    m_home = HometownScene::layer();
    ASSERT_NE(m_home, nullptr);
    harness::runScene(m_home);
    ASSERT_TRUE(pumpUntil([&] { return m_home->getChildByTag(kTagSetupLayer) != nullptr; }));
    // Step 1 with the settings open is the start of the next round, with no new doTest call.
    EXPECT_EQ(Robot::getInstance()->step(), 1);
}

TEST_F(RobotLoginTest, TheEnginesSeededRandomSourceDecidesThePick) {
    RobotLogins::getInstance()->setFile(temp().write("robot-logins.txt", kLogins));
    logOffFromHome();
    // A seed that draws the second login, so a robot always taking the first would be caught.
    uint32_t seed = 1;
    // Tries seeds 1, 2, 3 and so on until the first draw from range(0, 1) gives 1, the index of
    // robot2.
    for (;; ++seed) {
        engine::Random::seed(seed);
        if (engine::Random::range(0, 1) == 1) break;
    }
    const int expected = 1;
    // The probe above used up the first draw, so the seed is set again to rewind the source. The
    // robot's pick must be the next draw; another use of the source in between would shift the
    // result.
    engine::Random::seed(seed);
    LoginScene* login = loginScene();
    ASSERT_NE(login, nullptr);
    // Waits for step 4 or later, since the robot may already have moved on when the condition is
    // looked at. The account is typed by then.
    ASSERT_TRUE(pumpUntil([&] { return Robot::getInstance()->step() >= 4; }));
    EXPECT_EQ(login->getEbAccount()->getText(), expected == 0 ? "robot1" : "robot2");
}

TEST_F(RobotLoginTest, WithoutAConfiguredLoginTheTestStopsAtItsLoginStepAndSaysSo) {
    logOffFromHome();
    LoginScene* login = loginScene();
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !Robot::getInstance()->ticking(); }));
    EXPECT_EQ(Robot::getInstance()->kind(), kRobotTestStop);
    EXPECT_TRUE(logged("Robot: no test login is configured, the relogin test stops"));
    EXPECT_TRUE(login->getEbAccount()->getText().empty());
    EXPECT_TRUE(login->getEbPassword()->getText().empty());
    // The session is brought up even though the robot has stopped. Without a connection no login
    // could go out, and a count of zero would prove nothing.
    m_client->reconnect("127.0.0.1", m_login.port(), true);
    ASSERT_TRUE(pumpUntil([&] { return !framesOf(m_login, 20012).empty() && sessionHandle() == loginHandle(); }));
    sendMarker(m_login);
    EXPECT_EQ(loginsSent(), 0u);
}

TEST_F(RobotLoginTest, AnUnreadableLoginFileGivesNoLoginAndNamesNothingOfIt) {
    // The path is never created. logged() compares whole lines, so the expected message is the
    // fixed sentence with no file name added.
    RobotLogins::getInstance()->setFile(temp().path() + "missing.txt");
    EXPECT_TRUE(RobotLogins::getInstance()->logins().empty());
    EXPECT_TRUE(logged("Robot: the test login file cannot be read"));
}

TEST_F(RobotLoginTest, TheEnvironmentNamesTheFileWhenTheHostGaveNone) {
    // The variable is set after SetUp has reset the logins and is still honoured, so the file is
    // looked up when logins() is called.
    setenv(RobotLogins::kEnvironmentVariable, temp().write("env-logins.txt", "envuser secret1\n").c_str(), 1);
    const std::vector<S_RobotLogin>& logins = RobotLogins::getInstance()->logins();
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].account, "envuser");
    EXPECT_EQ(logins[0].password, "secret1");
    EXPECT_TRUE(logged("Robot: 1 test logins configured"));
    EXPECT_FALSE(anyLineHolds("secret1"));
    // The host's file wins over the environment.
    RobotLogins::getInstance()->setFile(temp().write("host-logins.txt", "hostuser secret2\n"));
    // The list is fetched again after setFile. Its size of 1 shows that the host's login replaces
    // the one from the environment and is not added to it.
    ASSERT_EQ(RobotLogins::getInstance()->logins().size(), 1u);
    EXPECT_EQ(RobotLogins::getInstance()->logins()[0].account, "hostuser");
}

TEST_F(RobotLoginTest, ASuccessfulTestLoginIsNotRemembered) {
    RobotLogins::getInstance()->setFile(temp().write("robot-logins.txt", kLogins));
    // No robot test is started here: whether an account is remembered depends on its being among
    // the configured logins, not on a running robot.
    LoginScene* login = loginScene();
    ASSERT_NE(login, nullptr);
    // robot2 is in the configured file and must leave no trace; player7 is not and must be stored
    // as usual.
    struct Case {
        const char* account;
        const char* password;
        bool remembered;
    } cases[] = {{"robot2", "pw00002", false}, {"player7", "mine77", true}};
    for (const Case& c : cases) {
        // Removes the account left by an earlier save, so an empty result really means that this
        // saveUser wrote nothing.
        engine::Settings::getInstance()->remove(User::kKeyAccount);
        User* user = User::getInstance();
        user->accountName = c.account;
        user->password = c.password;
        login->saveUser();
        EXPECT_EQ(engine::Settings::getInstance()->getString(User::kKeyAccount), c.remembered ? c.account : "") << c.account;
        // The password is filed under the account name, so a remembered login needs both the
        // setting and this entry.
        EXPECT_EQ(engine::CredentialStore::getInstance()->get(c.account), c.remembered ? c.password : "") << c.account;
    }
}

TEST_F(RobotLoginTest, TheHostOptionIsTakenOutOfTheArguments) {
    const std::string file = temp().write("opt-logins.txt", "optuser secret3\n");
    // argv needs writable characters, so the arguments live in strings that outlast the call.
    std::string a0 = "game-client", a1 = "--frame", a2 = "960x640", a3 = "--robot-logins", a5 = "--jvm";
    std::string a4 = file;
    char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), a4.data(), a5.data(), nullptr};
    // The option and its value both go and the rest moves up: six arguments become four, --jvm
    // slides from index 5 to 3, and the closing null pointer to index 4.
    const int argc = RobotLogins::takeHostOption(6, argv);
    ASSERT_EQ(argc, 4);
    EXPECT_STREQ(argv[1], "--frame");
    EXPECT_STREQ(argv[2], "960x640");
    EXPECT_STREQ(argv[3], "--jvm");
    EXPECT_EQ(argv[4], nullptr);
    ASSERT_EQ(RobotLogins::getInstance()->logins().size(), 1u);
    EXPECT_EQ(RobotLogins::getInstance()->logins()[0].account, "optuser");
}

// parse works on text alone, so these cases need no fixture, server or file.
TEST(RobotLoginsFile, Lines) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<std::pair<std::string, std::string>> logins;
    };
    // A line counts only with both an account and a password; a bad line is dropped without ending
    // the read. The carriage return of a Windows line end must not become part of the password.
    const Case cases[] = {
        {"two pairs, space and tab", "abcdef 12345\nghijkl\t123456\n", {{"abcdef", "12345"}, {"ghijkl", "123456"}}},
        {"comments and blank lines skipped", "# test logins\n\n   \nabcdef 12345\n", {{"abcdef", "12345"}}},
        {"an account without a password is skipped", "abcdef\nghijkl 123456\n", {{"ghijkl", "123456"}}},
        {"Windows line ends", "abcdef 12345\r\n", {{"abcdef", "12345"}}},
        {"no end of line at the end", "abcdef 12345", {{"abcdef", "12345"}}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Copied into pairs so that one comparison covers number, order and content, and a failure
        // prints the values.
        std::vector<std::pair<std::string, std::string>> got;
        for (const S_RobotLogin& l : RobotLogins::parse(c.text)) got.emplace_back(l.account, l.password);
        EXPECT_EQ(got, c.logins);
    }
}

}  // namespace
}  // namespace robottest
