// Launch, background and foreground of the application object.
#include "ConnectionFixture.h"

#include "Common/Robot.h"
#include "Network/AppDelegate.h"
#include "Process/LogoScene.h"
#include "engine/AudioPlayer.h"
#include "engine/Log.h"

namespace conntest {
namespace {

class LifecycleTest : public ConnectionTest {};

// Matches any part of a line, so prefixes added by the logger do not matter.
bool loggedLine(const std::string& text) {
    for (const std::string& line : engine::LogRecorder::logLines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

TEST_F(LifecycleTest, LaunchShowsTheDesignAreaLetterboxedAndRunsTheSplash) {
    engine::Director* director = harness::director();
    director->getView()->setFrameSize(1920, 1080);
    // Differs from the 0.042 expected below, so the check proves that launch sets the interval.
    director->setAnimationInterval(0.1);
    AppDelegate app;
    ASSERT_TRUE(harness::launch(app));

    engine::View* view = director->getView();
    // The smaller of 1920 / 960 = 2 and 1080 / 640 = 1.6875, so the whole design area fits the
    // frame.
    EXPECT_FLOAT_EQ(view->getScaleX(), 1.6875f);
    EXPECT_EQ(view->getDesignResolutionSize().width, 960.f);
    EXPECT_EQ(view->getDesignResolutionSize().height, 640.f);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 0.042);
    EXPECT_FALSE(director->isDisplayStats());
    // The design area is 960 * 1.6875 = 1620 wide, which leaves 300 of 1920, half on each side.
    // The height is filled exactly.
    EXPECT_EQ(AppDelegate::letterboxOffsets().x, 150.f);
    EXPECT_EQ(AppDelegate::letterboxOffsets().y, 0.f);
    EXPECT_TRUE(loggedLine("setBackgroundView x=150-y=0"));

    ASSERT_NE(harness::runningScene(), nullptr);
    ASSERT_GT(harness::runningScene()->childrenCount(), 0u);
    EXPECT_NE(dynamic_cast<LogoScene*>(harness::runningScene()->childAt(0)), nullptr);
    // No connection before the welcome scene asks for one.
    EXPECT_FALSE(AppConnect::hasServer());
}

TEST_F(LifecycleTest, LetterboxOffsetsForOtherFrames) {
    struct Case {
        float w, h;
        float x, y;
    };
    // Horizontal scale used on both axes, each offset truncated.
    const Case cases[] = {{960, 640, 0, 0}, {1920, 1080, 150, 0}, {1280, 1024, 0, 85}, {1001, 640, 20, 0}};
    // For 1280 x 1024 the scale is 1.3333, the area is 853.33 high and half of the remaining
    // 170.67 is 85.33, cut to 85. For 1001 x 640 the scale is 1 and 41 / 2 = 20.5 becomes 20.
    for (const Case& c : cases) {
        harness::director()->getView()->setFrameSize(c.w, c.h);
        EXPECT_EQ(AppDelegate::letterboxOffsets().x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(AppDelegate::letterboxOffsets().y, c.y) << c.w << "x" << c.h;
    }
}

TEST_F(LifecycleTest, BackgroundClosesTheConnectionAndForegroundSchedulesTheResume) {
    AppDelegate app;
    ASSERT_TRUE(harness::launch(app));
    AppServer* server = connectAndShake();
    // Set by hand, like the robot test started below, so that the checks after enterBackground see
    // a real change back to 0 and to the stopped state.
    m_client->online = 1;
    engine::Scheduler* scheduler = harness::director()->getScheduler();
    EXPECT_TRUE(server->threadsRunning());
    EXPECT_EQ(scheduler->timerCount(server), 2u);
    Robot::getInstance()->doTest(kRobotTestArena);
    // Launch may already have caused such calls, so only the increase by one is checked.
    const int finishCalls = harness::director()->getView()->finishPendingWorkCount();

    harness::enterBackground(app);
    EXPECT_FALSE(server->threadsRunning());
    EXPECT_EQ(scheduler->timerCount(server), 0u);
    EXPECT_FALSE(m_connect->connected());
    EXPECT_TRUE(m_connect->openSockets().empty());
    EXPECT_EQ(m_connect->loginSocket.load(), -1);
    EXPECT_EQ(m_connect->sessionHandle(), -1);
    EXPECT_EQ(m_client->online, 0);
    EXPECT_EQ(Robot::getInstance()->kind(), kRobotTestStop);
    EXPECT_TRUE(harness::director()->isPaused());
    EXPECT_FALSE(harness::director()->isAnimating());
    EXPECT_EQ(harness::director()->getView()->finishPendingWorkCount(), finishCalls + 1);
    // The peer sees the connection end.
    EXPECT_TRUE(waitUntil([&] { return !m_peer.send(12345, testpeer::BodyBuilder(), kHandle); }));

    // Back within 0.5 s: the resume still waits its full 0.5 s.
    harness::enterForeground(app);
    EXPECT_FALSE(harness::director()->isPaused());
    EXPECT_TRUE(harness::director()->isAnimating());
    EXPECT_TRUE(scheduler->isScheduled(m_client, &AppClient::resumeConnect));
    // Four steps make 0.4 s, short of the delay. The next step of 0.11 s brings 0.51 s, clear of
    // rounding in the summed floats, and the timer runs once and is gone.
    harness::stepDt(0.1, 4);
    EXPECT_TRUE(scheduler->isScheduled(m_client, &AppClient::resumeConnect));
    harness::stepDt(0.11);
    EXPECT_FALSE(scheduler->isScheduled(m_client, &AppClient::resumeConnect));
}

TEST_F(LifecycleTest, ForegroundReplacesEarlierClientTimers) {
    AppDelegate app;
    ASSERT_TRUE(harness::launch(app));
    engine::Scheduler* scheduler = harness::director()->getScheduler();
    // A timer unrelated to the resume: it must be gone after the return, leaving the resume as the
    // client's only timer.
    scheduler->schedule(m_client, "tip", [](float) {}, 1.0f);
    harness::enterBackground(app);
    harness::enterForeground(app);
    EXPECT_FALSE(scheduler->isScheduled(m_client, "tip"));
    EXPECT_EQ(scheduler->timerCount(m_client), 1u);
    harness::stepDt(0.3);
    // A second return restarts the 0.5 s.
    harness::enterBackground(app);
    harness::enterForeground(app);
    // This is 0.6 s after the first return, when its timer would have fired, but only 0.3 s after
    // the second. Still being scheduled therefore proves the restart, and 0.21 s more completes
    // the new delay.
    harness::stepDt(0.3);
    EXPECT_TRUE(scheduler->isScheduled(m_client, &AppClient::resumeConnect));
    harness::stepDt(0.21);
    EXPECT_FALSE(scheduler->isScheduled(m_client, &AppClient::resumeConnect));
}

TEST_F(LifecycleTest, BackgroundWithoutAConnectionIsHarmless) {
    AppDelegate app;
    ASSERT_TRUE(harness::launch(app));
    harness::enterBackground(app);
    // hasServer only asks, whereas AppConnect::server() would create the sending side and connect,
    // which would spoil the check.
    EXPECT_FALSE(AppConnect::hasServer());
    harness::enterForeground(app);
    EXPECT_FALSE(AppConnect::hasServer());
}

TEST_F(LifecycleTest, MessagesWaitWhileDispatchIsPaused) {
    // The handshake has to be complete first, because frames whose handle differs from the
    // session's are dropped.
    connectAndShake();
    AppConnect::stopProcess();
    ASSERT_TRUE(m_peer.send(12345, testpeer::BodyBuilder(), kHandle));
    // Pausing stops execution, not reception. Waiting until the message is queued matters, as
    // otherwise a count of 0 below could just mean that it had not arrived yet.
    ASSERT_TRUE(pumpUntil([&] { return !m_connect->frame().receivedPackets.empty(); }));
    harness::stepDt(0.1, 3);
    EXPECT_EQ(executedCount(12345), 0u);
    AppConnect::resumeProcess();
    harness::stepDt(0.1);
    // Exactly one: the queued message survived the pause and is not executed twice.
    EXPECT_EQ(executedCount(12345), 1u);
}

}  // namespace
}  // namespace conntest
