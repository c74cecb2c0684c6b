// Heartbeat, delay warnings and refusals, and the loss report.
#include "ConnectionFixture.h"

#include "Network/AppDelegate.h"
#include "Platform/FloatingTip.h"
#include "support/PlayerView.h"
#include "support/RunUntil.h"
#include "engine/Log.h"

namespace conntest {
namespace {

// Frames of 0.042 s from one beat to the next (5.04 s).
constexpr int kBeatFrames = 120;

class HeartbeatTest : public ConnectionTest {
protected:
    void SetUp() override {
        ConnectionTest::SetUp();
        ASSERT_TRUE(harness::launch(m_app));
        m_server = connectAndShake();
        engine::LogRecorder::clear();
        m_peer.clearFrames();
        m_client->online = 1;
        // Timers from now on: beats at 5 s, 10 s, ...
        m_server->restartThread(false);
    }

    std::vector<std::string> tipTexts() {
        std::vector<std::string> out;
        for (engine::Node* n : harness::findAll(harness::runningScene(), [](engine::Node* n) {
                 return n->getTag() == kTagFlyTip;
             }))
            out.push_back(player::shownText(n));
        return out;
    }

    size_t boxes(const std::string& text, const std::string& title) {
        size_t n = 0;
        for (const auto& b : engine::LogRecorder::messageBoxes()) n += b.text == text && b.title == title;
        return n;
    }

    AppDelegate m_app;
    AppServer* m_server = nullptr;
};

TEST_F(HeartbeatTest, BeatsEveryFiveSecondsWhileOnline) {
    harness::step(3 * kBeatFrames);
    ASSERT_TRUE(waitUntil([&] { return peerCount(29999) == 3; }));
    const auto beats = peerFrames(29999);
    for (const auto& b : beats) {
        EXPECT_EQ(b.header.length, 18u);
        EXPECT_EQ(b.body, (std::vector<uint8_t>{0x2f, 0x75, 0, 0}));
    }
    m_client->online = 0;
    harness::advance(10.0);
    // Give the threads time to deliver anything stray, then make sure nothing came.
    EXPECT_EQ(m_server->sendRequest(11023, nullptr), 1);
    EXPECT_EQ(sendText("marker"), 1);
    ASSERT_TRUE(waitUntil([&] { return peerCount(11023) == 1; }));
    EXPECT_EQ(peerCount(29999), 3u);
    // sendRequest forwards only the heartbeat, and only while online.
    m_client->online = 1;
    EXPECT_EQ(m_server->sendRequest(29999, nullptr), 1);
    ASSERT_TRUE(waitUntil([&] { return peerCount(29999) == 4; }));
}

TEST_F(HeartbeatTest, AnsweredBeatsKeepTheDelayAtZero) {
    m_peer.onFrame(29999, [](testpeer::ScriptedPeer& peer, const testpeer::ReceivedFrame&) {
        peer.send(49999, testpeer::BodyBuilder(), kHandle);
    });
    for (int i = 0; i < 4; ++i) {
        harness::step(kBeatFrames);
        const size_t want = static_cast<size_t>(i + 1);
        ASSERT_TRUE(waitUntil([&] { return peerCount(29999) >= want; }));
        // Parse and execute without moving the clock, until the reply has cleared the beat.
        ASSERT_TRUE(support::runUntil([] { return PacketHBeat::getInstance()->firstUnanswered == 0; }, kWallLimit,
                                      [&] { m_server->processInMainThread(0.1f); }));
    }
    EXPECT_EQ(m_connect->heartbeatDelay(), 0);
    EXPECT_EQ(sendText("calm"), 1);
    EXPECT_TRUE(tipTexts().empty());
}

TEST_F(HeartbeatTest, SilentPeerWarnsThenRefuses) {
    m_client->setLogToFile(true);
    const std::string refusal = "请检查您的网络连接";
    const std::string refusalTitle = "连接失败";
    harness::step(kBeatFrames);  // the first unanswered beat
    size_t sent = 0;
    int warned = 0;
    for (int beat = 2; beat < 10; ++beat) {
        harness::step(kBeatFrames);
        ASSERT_TRUE(waitUntil([&] { return peerCount(29999) == static_cast<size_t>(beat); })) << beat;
        const int delay = m_connect->heartbeatDelay();
        ASSERT_GT(delay, 3);
        if (delay > 15) break;
        // Warned, and still sent.
        EXPECT_EQ(sendText("late"), 1);
        const auto tips = tipTexts();
        ASSERT_FALSE(tips.empty());
        EXPECT_EQ(tips.back(), "网络不稳定，延迟 " + std::to_string(delay) + " 秒");
        ++sent;
        ++warned;
        ASSERT_TRUE(waitUntil([&] { return peerCount(11023) == sent; }));
    }
    EXPECT_GE(warned, 2);
    ASSERT_GT(m_connect->heartbeatDelay(), 15);
    EXPECT_EQ(boxes(refusal, refusalTitle), 0u);
    EXPECT_EQ(sendText("refused"), 0);
    EXPECT_EQ(boxes(refusal, refusalTitle), 1u);
    EXPECT_NE(logFile().find("connectFail"), std::string::npos);
    // From now on the heartbeat itself is refused, silently.
    const size_t beats = peerCount(29999);
    harness::step(2 * kBeatFrames);
    EXPECT_EQ(boxes(refusal, refusalTitle), 1u);
    EXPECT_EQ(sendText("marker"), 0);
    EXPECT_EQ(boxes(refusal, refusalTitle), 2u);
    EXPECT_FALSE(waitUntil([&] { return peerCount(29999) != beats || peerCount(11023) != sent; }, 0.5));
}

TEST_F(HeartbeatTest, ClosedPeerShowsTheLossOnceAtTheNextFailedFlush) {
    m_client->online = 0;
    m_peer.closeClient();
    const std::string text = "通讯故障，请稍后重试";
    const std::string title = "温馨提示";
    // Requests until a flush fails (the first writes after the close may still be accepted).
    ASSERT_TRUE(support::runUntil(
        [&] { return boxes(text, title) == 1; }, kWallLimit,
        [&] {
            sendText("probe");
            harness::step(1);
        }));
    EXPECT_FALSE(m_connect->connected());
    EXPECT_TRUE(m_connect->lostNotified);
    EXPECT_EQ(m_connect->reconnectCredits, -1);
    EXPECT_EQ(sendText("after"), 0);
    harness::stepDt(0.2, 5);
    EXPECT_EQ(boxes(text, title), 1u);
}

}  // namespace
}  // namespace conntest
