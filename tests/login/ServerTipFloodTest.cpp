// A peer that floods server tips: the waiting tips stay bounded, the newest are shown, the rest are
// dropped and counted with at most one log line per frame, and everything drains afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LoginFixture.h"
#include "Platform/FloatingTip.h"
#include "Platform/LabelEffects.h"
#include "Platform/PlatformLayer.h"
#include "Protocol/Session/SessionMessages.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "support/PlayerView.h"

namespace logintest {
namespace {

constexpr int kBound = AppClient::kMaxWaitingServerTips;

class ServerTipFloodTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        connectToGame();
        layer = PlatformLayer::create();
        harness::runScene(layer);
    }

    std::vector<LabelEffects*> tipLabels() const {
        std::vector<LabelEffects*> out;
        for (engine::Node* n : harness::findAll(layer, [](engine::Node* c) { return c->getTag() == kTagFlyTip; }))
            if (auto* l = dynamic_cast<LabelEffects*>(n)) out.push_back(l);
        return out;
    }
    std::vector<std::string> waitingTexts() const {
        std::vector<std::string> out;
        for (LabelEffects* l : tipLabels())
            if (!player::shown(l)) out.push_back(l->getString());
        return out;
    }
    size_t shownCount() const {
        size_t n = 0;
        for (LabelEffects* l : tipLabels()) n += player::shown(l) ? 1 : 0;
        return n;
    }
    static std::vector<std::string> dropLines() {
        std::vector<std::string> out;
        for (const std::string& l : engine::LogRecorder::logLines())
            if (l.rfind("server tips:", 0) == 0) out.push_back(l);
        return out;
    }
    void flood(int first, int count) {
        deliver([&] {
            for (int i = first; i < first + count; ++i)
                push(m_game, 49993, BodyBuilder().i32(1 + i % 4).str("tip " + std::to_string(i)), gameHandle());
        });
    }
    static std::vector<std::string> texts(int from, int to) {
        std::vector<std::string> out;
        for (int i = from; i < to; ++i) out.push_back("tip " + std::to_string(i));
        return out;
    }

    PlatformLayer* layer = nullptr;
};

TEST_F(ServerTipFloodTest, AFloodKeepsTheNewestWaitingAndCountsTheRest) {
    constexpr int kTips = 3000;
    engine::LogRecorder::clear();
    flood(0, kTips);
    // However the frames were split into batches, the newest wait and nothing else is left.
    EXPECT_EQ(waitingTexts(), texts(kTips - kBound, kTips));
    EXPECT_LE(tipLabels().size(), static_cast<size_t>(kBound) + shownCount());
    EXPECT_EQ(m_client->droppedServerTips, kTips - kBound - static_cast<int64_t>(shownCount()));
    const std::vector<std::string> lines = dropLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "server tips: " + std::to_string(m_client->droppedServerTips) + " dropped in all, the newest " +
                                std::to_string(kBound) + " wait");
    EXPECT_LE(m_client->tipDelay, 0.5f * (kBound + 1));

    // They drain one every half second or so, in order, and the stagger starts again.
    std::vector<std::string> shownOrder;
    std::vector<double> shownAt;
    double t = 0;
    std::vector<LabelEffects*> seen;
    while (t < 0.5 * (kBound + 1) + 0.2) {
        harness::step();
        t += harness::director()->getAnimationInterval();
        for (LabelEffects* l : tipLabels())
            if (player::shown(l) && std::find(seen.begin(), seen.end(), l) == seen.end()) {
                seen.push_back(l);
                shownOrder.push_back(l->getString());
                shownAt.push_back(t);
            }
    }
    std::vector<std::string> lastShown(shownOrder.end() - std::min<size_t>(shownOrder.size(), kBound), shownOrder.end());
    EXPECT_EQ(lastShown, texts(kTips - kBound, kTips));
    for (size_t i = 1; i < shownAt.size(); ++i) {
        EXPECT_GE(shownAt[i] - shownAt[i - 1], 0.4) << i;
        EXPECT_LE(shownAt[i] - shownAt[i - 1], 1.05) << i;
    }
    EXPECT_TRUE(waitingTexts().empty());
    stepSeconds(3.0);
    EXPECT_TRUE(tipLabels().empty());
    EXPECT_FLOAT_EQ(m_client->tipDelay, 0.5f);
}

TEST_F(ServerTipFloodTest, ASustainedFloodStaysBoundedAndDrainsPromptly) {
    int next = 0;
    for (int round = 0; round < 12; ++round) {
        flood(next, 400);
        next += 400;
        // Waiting tips at the bound, the shown ones are those a tip every half second allows.
        EXPECT_EQ(waitingTexts(), texts(next - kBound, next)) << round;
        EXPECT_LE(shownCount(), 7u) << round;
        EXPECT_LE(m_client->tipDelay, 0.5f * (kBound + 1)) << round;
        stepSeconds(0.7);
    }
    // At most two tips a round (0.7 s at one every half second) were given a node of their own.
    EXPECT_GE(m_client->droppedServerTips, next - kBound - 2 * 12 - 2);
    // After the flood everything has shown and gone within the bound's turns and a tip's life.
    stepSeconds(0.5 * (kBound + 1) + 2.6);
    EXPECT_TRUE(tipLabels().empty());
    EXPECT_FLOAT_EQ(m_client->tipDelay, 0.5f);
}

TEST_F(ServerTipFloodTest, OneDropLinePerFrameAtMost) {
    PacketServerTip* message = PacketServerTip::getInstance();
    auto batch = [&](int count) {
        for (int i = 0; i < count; ++i) message->tips.push_back(S_ServerTip{2, "t" + std::to_string(i)});
        m_client->onResponseServerTip(message);
    };
    engine::LogRecorder::clear();
    const int64_t before = m_client->droppedServerTips;
    batch(kBound);  // fills the waiting tips: nothing dropped
    EXPECT_TRUE(dropLines().empty());
    batch(5);
    batch(5);  // same frame: counted, not logged again
    EXPECT_EQ(m_client->droppedServerTips - before, 10);
    ASSERT_EQ(dropLines().size(), 1u);
    harness::step();
    batch(1);
    EXPECT_EQ(dropLines().size(), 2u);
    EXPECT_EQ(m_client->droppedServerTips - before, 11);
    EXPECT_EQ(waitingTexts().size(), static_cast<size_t>(kBound));
    EXPECT_TRUE(message->tips.empty());
}

TEST_F(ServerTipFloodTest, WithinTheBoundEveryTipShowsInItsOwnColour) {
    PacketServerTip* message = PacketServerTip::getInstance();
    struct Case {
        int32_t kind;
        engine::Color3B colour;
    } cases[] = {{1, {0, 255, 0}}, {2, {255, 255, 0}}, {3, {255, 0, 0}}, {0, {255, 255, 255}}, {7, {255, 255, 255}}};
    for (const Case& c : cases) message->tips.push_back(S_ServerTip{c.kind, "k" + std::to_string(c.kind)});
    m_client->onResponseServerTip(message);
    const std::vector<LabelEffects*> labels = tipLabels();
    ASSERT_EQ(labels.size(), std::size(cases));
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i]->getString(), "k" + std::to_string(cases[i].kind));
        EXPECT_EQ(labels[i]->getColor(), cases[i].colour) << i;
    }
    EXPECT_EQ(m_client->droppedServerTips, 0);
    EXPECT_FLOAT_EQ(m_client->tipDelay, 3.0f);
}

}  // namespace
}  // namespace logintest
