/*
 * Checks what a director does within one frame and what a frame draws. A frame first carries out a
 * pending scene change, then runs the tasks in the main queue, then moves the clock and ticks
 * timers and actions. The first tests make that order visible through a journal filled by probe
 * nodes and through clock values read inside callbacks. The drawing tests read back the records of
 * the last frame, or fill a DrawRecorder directly, and compare order, transforms and clip
 * rectangles.
 */
#include <gtest/gtest.h>

#include "Probes.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/DrawRecorder.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/MainQueue.h"
#include "support/EngineHarness.h"

using namespace engine;
using probes::Journal;
using probes::ProbeNode;
using probes::ProbeScene;

namespace {

// The journal outlives the scenes, which the tear-down exits.
class DirectorTest : public harness::EngineTest {
protected:
    Journal j;
};

// The type exists for its name: the log line of a scene change is expected to contain it,
// namespace included, so renaming or moving it changes the expected text.
class HomeLayer : public Layer {};

std::vector<std::string> sceneLines() {
    std::vector<std::string> out;
    for (const std::string& l : LogRecorder::logLines())
        if (l.rfind("scene: ", 0) == 0) out.push_back(l);
    return out;
}

// The old scene is taken down completely before the new one enters. Exit runs from the child up to
// the scene, cleanup from the scene down to the child.
TEST_F(DirectorTest, ReplaceSceneTakesEffectAtTheStartOfTheNextFrame) {
    bool oldGone = false;
    Director* d = Director::getInstance();
    ProbeScene* oldScene = ProbeScene::make("old", &j, &oldGone);
    oldScene->addChild(ProbeNode::make("old child", &j));
    d->runWithScene(oldScene);
    EXPECT_EQ(d->getRunningScene(), oldScene);
    EXPECT_EQ(j, (Journal{"old enter", "old child enter"}));
    j.clear();

    ProbeScene* next = ProbeScene::make("new", &j);
    auto* home = new HomeLayer();
    next->addChild(home);
    // The scene took its own reference in addChild, so the one from new is given up here and the
    // scene decides how long the layer lives.
    home->release();
    next->addChild(ProbeNode::make("new child", &j));
    d->replaceScene(next);
    EXPECT_EQ(d->getRunningScene(), oldScene);  // until the next frame
    EXPECT_TRUE(oldScene->isRunning());
    EXPECT_TRUE(j.empty());

    Scene* seenByQueue = nullptr;
    // The task runs in the same frame as the switch and must already see the new scene, which
    // fixes the order of the two.
    MainQueue::post([&seenByQueue, d] { seenByQueue = d->getRunningScene(); });
    harness::step();
    EXPECT_EQ(seenByQueue, next);  // the switch comes first in the frame
    EXPECT_EQ(j, (Journal{"old child exit", "old exit", "old cleanup", "old child cleanup", "new enter",
                          "new child enter"}));
    EXPECT_TRUE(oldGone);
    EXPECT_EQ(d->getRunningScene(), next);
    EXPECT_EQ(d->getRunningScene()->childAt(0), home);
    EXPECT_EQ(sceneLines().back(), "scene: (anonymous namespace)::HomeLayer");
}

// The second request drops the first scene, which is destroyed without ever entering, so the
// journal holds a single line.
TEST_F(DirectorTest, SeveralReplacementsInOneFrameLastWinsAndEarlierAreNeverEntered) {
    bool firstGone = false;
    Director* d = Director::getInstance();
    harness::runScene();
    d->replaceScene(ProbeScene::make("first", &j, &firstGone));
    ProbeScene* second = ProbeScene::make("second", &j);
    d->replaceScene(second);
    harness::step();
    EXPECT_EQ(j, (Journal{"second enter"}));
    EXPECT_TRUE(firstGone);
    EXPECT_EQ(d->getRunningScene(), second);
}

// The wrong call is reported but not lost: it turns into a replacement, which takes effect with
// the next frame like any other.
TEST_F(DirectorTest, RunWithSceneWhileRunningRaisesTheBoxAndReplaces) {
    Director* d = Director::getInstance();
    harness::runScene();
    Scene* other = Scene::create();
    d->runWithScene(other);
    ASSERT_EQ(LogRecorder::messageBoxes().size(), 1u);
    EXPECT_EQ(LogRecorder::messageBoxes()[0].title, "Assert error");
    EXPECT_NE(d->getRunningScene(), other);
    harness::step();
    EXPECT_EQ(d->getRunningScene(), other);
}

// The task posted to the queue still reads the old time, while the timer reads the time 0.5 s
// later. An interval of 0 makes the timer fire in each frame.
TEST_F(DirectorTest, AFrameDrainsTheQueueBeforeTheClockAdvancesAndTicksAfter) {
    harness::runScene();
    std::vector<double> seen;
    MainQueue::post([&seen] { seen.push_back(Clock::now()); });
    Director::getInstance()->getScheduler()->schedule(
        harness::runningScene(), "t", [&seen](float) { seen.push_back(Clock::now()); }, 0.f);
    harness::stepDt(0.5);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_DOUBLE_EQ(seen[0], harness::kFixedClock);
    EXPECT_DOUBLE_EQ(seen[1], harness::kFixedClock + 0.5);
    // Posted during a drain: a later frame.
    int ran = 0;
    // The inner task is posted while the queue is being drained. Were it run in the same drain, a
    // task that posts itself again would keep the frame from ending.
    MainQueue::post([&ran] { MainQueue::post([&ran] { ++ran; }); });
    harness::step();
    EXPECT_EQ(ran, 0);
    harness::step();
    EXPECT_EQ(ran, 1);
}

// Compares two ways to halt. With the animation stopped, step() does nothing at all: no frame is
// counted, the clock stands still and the task keeps waiting. While paused, frames go on, the
// clock moves and the queue is drained, but timers and actions rest.
TEST_F(DirectorTest, StoppedAnimationRunsNothingAndPauseStopsOnlyTheTicks) {
    Director* d = Director::getInstance();
    Node* n = Node::create();
    harness::runScene(n);
    int ticks = 0, tasks = 0;
    n->schedule("t", [&ticks](float) { ++ticks; }, 0.f);
    n->runAction(MoveBy::create(1.f, Point(10, 0)));
    d->stopAnimation();
    MainQueue::post([&tasks] { ++tasks; });
    harness::step(3);
    EXPECT_EQ(d->getFrameCount(), 0u);
    EXPECT_EQ(ticks + tasks, 0);
    EXPECT_DOUBLE_EQ(Clock::now(), harness::kFixedClock);
    d->startAnimation();
    d->pause();
    harness::stepDt(0.1, 2);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(tasks, 1);
    EXPECT_EQ(n->getPositionX(), 0.f);
    EXPECT_NEAR(Clock::now(), harness::kFixedClock + 0.2, 1e-6);
    d->resume();
    // The 0.2 s spent paused are not handed to the action: one frame of 0.1 s moves it to 1, not
    // 3. The frame count of 3 consists of two paused frames and this one.
    harness::stepDt(0.1);
    EXPECT_EQ(ticks, 1);
    EXPECT_NEAR(n->getPositionX(), 1.f, 1e-4);
    EXPECT_EQ(d->getFrameCount(), 3u);
}

TEST_F(DirectorTest, AdvanceStepsTheCeilingOfFrames) {
    struct Case {
        double seconds;
        int frames;
    };
    // At 0.042 s per frame, 0.043 s already needs a second frame and 10 s needs 239, as 10 / 0.042
    // is about 238.1. The 0.42 case is an exact multiple, where a rounding error must not add an
    // eleventh frame.
    const Case cases[] = {{0, 0}, {0.042, 1}, {0.043, 2}, {1.0, 24}, {10.0, 239}, {0.42, 10}, {2.5, 60}};
    for (const Case& c : cases) EXPECT_EQ(harness::framesFor(c.seconds), c.frames) << c.seconds;
    harness::runScene();
    harness::advance(10.0);
    EXPECT_EQ(Director::getInstance()->getFrameCount(), 239u);
}

TEST_F(DirectorTest, PurgeHandlersRunInOrderAndEndIsRecorded) {
    std::vector<int> order;
    Director* d = Director::getInstance();
    // Registered with the higher number first, so the result shows that handlers run by ascending
    // number and not in order of registration.
    int textures = d->addPurgeHandler(20, [&order] { order.push_back(20); });
    int frames = d->addPurgeHandler(10, [&order] { order.push_back(10); });
    d->purgeCachedData();
    EXPECT_EQ(order, (std::vector<int>{10, 20}));
    // The handlers refer to the local vector, so they are taken out before it goes away; the purge
    // that follows proves that they no longer run.
    d->removePurgeHandler(textures);
    d->removePurgeHandler(frames);
    d->purgeCachedData();
    EXPECT_EQ(order.size(), 2u);
    EXPECT_FALSE(d->hasEnded());
    d->end();
    EXPECT_TRUE(d->hasEnded());
}

// ---- draw recording

struct Marker : Node {
    std::string name;
    // Leaves one text record with its name, so the sequence of records spells out the order in
    // which nodes were visited.
    void draw(DrawRecorder& r) override {
        TextRecord t;
        t.node = this;
        t.text = name;
        r.text(t);
    }
};

Marker* marker(const std::string& name) {
    auto* m = new Marker();
    m->name = name;
    m->autorelease();
    return m;
}

std::vector<std::string> drawnTexts() {
    std::vector<std::string> out;
    // Records of other kinds are skipped, so just the markers count.
    for (const DrawRecord& r : Director::getInstance()->drawRecords())
        if (auto* t = std::get_if<TextRecord>(&r)) out.push_back(t->text);
    return out;
}

// Children with negative z are drawn before their parent, the others after it, and a child's whole
// subtree is drawn in its turn: "z-2 child" comes before "z-1". A hidden node takes its subtree
// with it, even though the child under it is itself visible.
TEST_F(DirectorTest, VisitOrderNegativeZFirstThenTheNodeThenTheRest) {
    Marker* root = marker("root");
    Marker* hidden = marker("hidden");
    hidden->addChild(marker("under hidden"));
    hidden->setVisible(false);
    root->addChild(marker("z1"), 1);
    root->addChild(marker("z-1"), -1);
    root->addChild(hidden, 0);
    root->addChild(marker("z0"), 0);
    Marker* deep = marker("z-2");
    deep->addChild(marker("z-2 child"));
    root->addChild(deep, -2);
    harness::runScene(root);
    harness::step();
    EXPECT_EQ(drawnTexts(), (std::vector<std::string>{"z-2", "z-2 child", "z-1", "root", "z0", "z1"}));
}

TEST_F(DirectorTest, ColorLayerQuadCarriesTheWorldTransform) {
    Node* holder = Node::create();
    holder->setPosition(100, 50);
    ColorLayer* layer = ColorLayer::create(Color4B{10, 20, 30, 128}, 200, 100);
    layer->setScale(0.5f);
    holder->addChild(layer);
    harness::runScene(holder);
    harness::step();
    const auto& records = Director::getInstance()->drawRecords();
    ASSERT_EQ(records.size(), 1u);
    const auto* q = std::get_if<QuadRecord>(&records[0]);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->node, layer);
    // The rectangle stays in the layer's own units; position and scale are found in the transform
    // alone. The far corner maps to 100 + 0.5 · 200 = 200 and 50 + 0.5 · 100 = 100.
    EXPECT_EQ(q->localRect, Rect(0, 0, 200, 100));
    EXPECT_EQ(q->color, (Color3B{10, 20, 30}));
    EXPECT_EQ(q->opacity, 128);
    // Anchor (0, 0): the half scale pivots on the corner, which sits at the holder's position.
    Point origin = q->transform.apply(Point(0, 0));
    Point far = q->transform.apply(Point(200, 100));
    EXPECT_NEAR(origin.x, 100, 1e-4);
    EXPECT_NEAR(origin.y, 50, 1e-4);
    EXPECT_NEAR(far.x, 200, 1e-4);
    EXPECT_NEAR(far.y, 100, 1e-4);
}

TEST_F(DirectorTest, NestedScissorsIntersectAndMapToFramePixels) {
    // The 960 × 640 design area scales by 1080 / 640 = 1.6875 and becomes 1620 pixels wide, which
    // leaves (1920 − 1620) / 2 = 150 pixels on either side and none above or below.
    Director::getInstance()->getView()->setFrameSize(1920, 1080);
    DrawRecorder r;
    View* v = Director::getInstance()->getView();
    r.begin(v->getScale(), v->getOffset());
    r.pushScissor(Rect(100, 100, 400, 300));
    // Overlaps the outer clip in x from 300 to 500 and in y from 100 to 250, hence the recorded
    // rectangle (300, 100, 200, 150).
    r.pushScissor(Rect(300, 0, 400, 250));
    r.popScissor();
    r.popScissor();
    const auto& recs = r.records();
    ASSERT_EQ(recs.size(), 4u);
    const auto* outer = std::get_if<ScissorBeginRecord>(&recs[0]);
    const auto* inner = std::get_if<ScissorBeginRecord>(&recs[1]);
    ASSERT_TRUE(outer && inner);
    EXPECT_EQ(inner->worldRect, Rect(300, 100, 200, 150));
    EXPECT_NEAR(outer->pixelRect.origin.x, 150 + 100 * 1.6875f, 1e-3);
    EXPECT_NEAR(outer->pixelRect.size.width, 400 * 1.6875f, 1e-3);
    EXPECT_NEAR(inner->pixelRect.origin.y, 100 * 1.6875f, 1e-3);
    EXPECT_TRUE(std::holds_alternative<ScissorEndRecord>(recs[2]));
}

}  // namespace
