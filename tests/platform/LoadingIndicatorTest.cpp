// The loading indicator of the system's layers, the top-layer search, the back key without a
// Java VM and the layer kind made by the layout reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "PlatformFixture.h"
#include "Platform/ButtonTouchRule.h"
#include "Platform/PlatformLayer.h"
#include "engine/Button.h"
#include "engine/EditBox.h"
#include "engine/LayoutReader.h"
#include "engine/NineSliceSprite.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

using engine::Node;
using engine::Point;
using engine::Size;

namespace platformtest {
namespace {

// A panel that records what reaches its time-out handler, then answers as the base does.
class RecordingLayer : public PlatformLayer {
public:
    // The object comes back autoreleased, so a test that needs it over several frames must give it
    // a parent or hold it in an engine::Ref.
    static RecordingLayer* create() { return engine::createAutoreleased<RecordingLayer>(); }
    void onLoadingTimeout(float elapsed) override {
        // Stored before the base handler runs, so every call leaves one entry and an empty list
        // means the handler was never reached.
        timeouts.push_back(elapsed);
        PlatformLayer::onLoadingTimeout(elapsed);
    }
    std::vector<float> timeouts;
};

// Builds scene > layer > inner > button. The button is a grandchild of the layer, so its touch
// flag changes only if the indicator switches the whole subtree and not just the direct children.
class LoadingIndicatorTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        scene = runScene();
        layer = RecordingLayer::create();
        button = engine::Button::create();
        inner = Node::create();
        layer->addChild(inner);
        inner->addChild(button);
        // The layer must be in the running scene, since its time-out does not advance off stage
        // (see ATimeOutWaitsWhileTheLayerIsNotRunning).
        scene->addChild(layer);
    }
    // Looks at direct children only and goes by tag alone, so it also counts a node that a test
    // has added itself under the spinner's tag.
    std::vector<Node*> spinners() {
        std::vector<Node*> out;
        for (size_t i = 0; i < layer->childrenCount(); ++i)
            if (layer->childAt(i)->getTag() == kTagLoadingSpinner) out.push_back(layer->childAt(i));
        return out;
    }
    // Borrowed pointers: the node tree keeps these objects alive, not the fixture.
    engine::Scene* scene = nullptr;
    RecordingLayer* layer = nullptr;
    engine::Button* button = nullptr;
    Node* inner = nullptr;
};

TEST_F(LoadingIndicatorTest, ShowsOneRotatingSpinnerAtTheCentreAndSwitchesTouchesOff) {
    // A default Point() stands for "no position given" and puts the spinner at the centre, (480,
    // 320); another point is used as it is.
    layer->displayLoading(10, true, Point());
    ASSERT_EQ(spinners().size(), 1u);
    auto* spinner = dynamic_cast<engine::Sprite*>(spinners()[0]);
    ASSERT_TRUE(spinner);
    EXPECT_EQ(spinner->getZOrder(), kZLoadingSpinner);
    EXPECT_EQ(spinner->pictureName().find("loading.png") != std::string::npos, true) << spinner->pictureName();
    EXPECT_EQ(spinner->getAnchorPoint(), Point(0.5f, 0.5f));
    EXPECT_EQ(spinner->getPosition(), Point(480, 320));
    EXPECT_TRUE(layer->isLoadingShown());
    EXPECT_FALSE(layer->isAcceptTouch());
    EXPECT_FALSE(inner->isAcceptTouch());
    EXPECT_FALSE(button->isAcceptTouch());

    // 360 degrees per second, forever (within one frame's turn).
    const float perFrame = 360.f * static_cast<float>(kFrame);
    // A frame is 0.042 s, so it turns the spinner by 15.12 degrees. After 24 frames the angle is
    // about 362.88, past a full turn, so the check also needs an angle that keeps growing and does
    // not wrap to 0.
    step(24);
    EXPECT_NEAR(spinner->getRotation(), 24 * perFrame, perFrame + 0.01f);
    step(48);
    EXPECT_NEAR(spinner->getRotation(), 72 * perFrame, perFrame + 0.01f);
    // One endless action does all the turning; a count above 1 would mean rotations pile up.
    EXPECT_EQ(spinner->numberOfRunningActions(), 1u);
}

// Pins the time-out to one frame: with 0.042 s a frame, 238 frames stay below 10 s and the 239th
// passes it.
TEST_F(LoadingIndicatorTest, TimeOutAfterTenSecondsRestoresTouchesAndWarns) {
    layer->displayLoading(10, true, Point(100, 200));
    EXPECT_EQ(spinners()[0]->getPosition(), Point(100, 200));
    step(238);  // 9.996 s
    EXPECT_TRUE(layer->isLoadingShown());
    EXPECT_EQ(boxCount(), 0u);
    step(1);  // 10.038 s
    EXPECT_FALSE(layer->isLoadingShown());
    EXPECT_TRUE(spinners().empty());
    EXPECT_TRUE(layer->isAcceptTouch());
    EXPECT_TRUE(button->isAcceptTouch());
    ASSERT_EQ(layer->timeouts.size(), 1u);
    // The handler gets the time that really passed, about 10.038 s here, so it is compared with a
    // lower bound and not with 10 exactly.
    EXPECT_GE(layer->timeouts[0], 10.f);
    auto boxes = engine::LogRecorder::messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "请检查网络，稍后重试");
    EXPECT_EQ(boxes[0].title, "请求超时");
    // Twice the time-out again: a timer that repeated would add a second box and a second entry.
    advance(20);
    EXPECT_EQ(boxCount(), 1u);
    EXPECT_EQ(layer->timeouts.size(), 1u);
}

// Hides at about 2 s, then runs 20 s more, well past the 10 s at which the time-out would have
// fired.
TEST_F(LoadingIndicatorTest, AnAnswerHidesSilentlyAndCancelsTheTimeOut) {
    layer->displayLoading(10, true, Point());
    advance(2);
    layer->hideLoading(0);
    EXPECT_FALSE(layer->isLoadingShown());
    EXPECT_TRUE(spinners().empty());
    EXPECT_TRUE(layer->isAcceptTouch());
    EXPECT_TRUE(button->isAcceptTouch());
    advance(20);
    EXPECT_EQ(boxCount(), 0u);
    // The single 0 comes from hideLoading passing its argument on to the handler. A timer left
    // alive would have added an entry of 10 or more.
    EXPECT_EQ(layer->timeouts, std::vector<float>{0.f});
}

TEST_F(LoadingIndicatorTest, HideWithoutIndicatorStillCallsTheTimeOutHandler) {
    layer->hideLoading(0);
    EXPECT_EQ(layer->timeouts, std::vector<float>{0.f});
    EXPECT_EQ(boxCount(), 0u);
    // A hide longer than 3 s after the show warns even when the indicator is gone already.
    layer->hideLoading(3.5f);
    EXPECT_EQ(boxCount(), 1u);
    // The limit is exclusive: 3.0 does not warn, so the count stays at the 1 left by the 3.5 call.
    layer->hideLoading(3.0f);
    EXPECT_EQ(boxCount(), 1u);
}

// A show while the indicator is up changes neither the position nor the deadline. 120 + 118 frames
// make 9.996 s and one more ends it; had the second show restarted the timer, it would have run to
// about 15 s.
TEST_F(LoadingIndicatorTest, SecondShowIsIgnoredAndTheFirstTimeOutHolds) {
    layer->displayLoading(10, true, Point());
    advance(5.04);  // 120 frames
    layer->displayLoading(10, true, Point(50, 50));
    EXPECT_EQ(spinners().size(), 1u);
    EXPECT_EQ(spinners()[0]->getPosition(), Point(480, 320));
    step(118);  // 9.996 s after the first show
    EXPECT_TRUE(layer->isLoadingShown());
    step(1);
    EXPECT_FALSE(layer->isLoadingShown());
    EXPECT_EQ(boxCount(), 1u);
}

// A time-out of 0 sets no deadline, so the caller has to call hideLoading, or the touches stay
// off.
TEST_F(LoadingIndicatorTest, ZeroTimeOutNeverHidesByItself) {
    layer->displayLoading(0, true, Point());
    advance(60);
    EXPECT_TRUE(layer->isLoadingShown());
    EXPECT_EQ(spinners().size(), 1u);
    EXPECT_FALSE(button->isAcceptTouch());
    EXPECT_TRUE(layer->timeouts.empty());
    EXPECT_EQ(boxCount(), 0u);
    layer->hideLoading(0);
    EXPECT_FALSE(layer->isLoadingShown());
    EXPECT_EQ(boxCount(), 0u);
}

TEST_F(LoadingIndicatorTest, WithoutSpinnerOnlyTouchesGoOff) {
    // The shown state does not depend on a spinner node: without one, the touch switch and the
    // time-out work as usual.
    layer->displayLoading(10, false, Point());
    EXPECT_TRUE(spinners().empty());
    EXPECT_TRUE(layer->isLoadingShown());
    EXPECT_FALSE(button->isAcceptTouch());
    // 10.08 s is 240 frames, one more than the 239 the time-out needs.
    advance(10.08);
    EXPECT_TRUE(button->isAcceptTouch());
    EXPECT_EQ(boxCount(), 1u);
}

TEST_F(LoadingIndicatorTest, AMissingPictureStillBlocksTouchesAndTimesOut) {
    std::remove((m_dir->writable() + "loading.png").c_str());
    // Deleting the file is not enough, as a texture already in the cache could still supply the
    // picture.
    engine::TextureCache::getInstance()->removeAllTextures();
    layer->displayLoading(10, true, Point());
    EXPECT_TRUE(spinners().empty());
    EXPECT_TRUE(layer->isLoadingShown());
    EXPECT_FALSE(button->isAcceptTouch());
    advance(10.08);
    EXPECT_FALSE(layer->isLoadingShown());
    EXPECT_TRUE(button->isAcceptTouch());
}

TEST_F(LoadingIndicatorTest, AnExistingSpinnerChildIsReusedAndItsActionsRestarted) {
    layer->displayLoading(0, true, Point());
    Node* first = spinners()[0];
    layer->hideLoading(0);
    engine::Sprite* own = engine::Sprite::createWithFile("loading.png");
    // A leftover action that the reuse must stop. If it went on, two actions would run and the
    // sprite would drift away from the position asked for.
    own->runAction(engine::MoveBy::create(5, Point(100, 0)));
    // Added with a z order of its own; the tag is what makes displayLoading take this sprite
    // instead of creating another.
    layer->addChild(own, 1, kTagLoadingSpinner);
    layer->displayLoading(0, true, Point(10, 20));
    ASSERT_EQ(spinners().size(), 1u);
    EXPECT_EQ(spinners()[0], own);
    EXPECT_NE(spinners()[0], first);
    EXPECT_EQ(own->numberOfRunningActions(), 1u);  // the rotation only
    EXPECT_EQ(own->getPosition(), Point(10, 20));
}

TEST_F(LoadingIndicatorTest, ATimeOutWaitsWhileTheLayerIsNotRunning) {
    RecordingLayer* offstage = RecordingLayer::create();
    // The layer has no parent during the first 20 s, so this reference is what keeps the
    // autoreleased object alive over the frames.
    engine::Ref<RecordingLayer> keep(offstage);
    offstage->displayLoading(10, true, Point());
    advance(20);
    EXPECT_TRUE(offstage->isLoadingShown());
    // The 20 s spent off stage did not use up the time-out; it runs down only once the layer is in
    // the running scene.
    scene->addChild(offstage);
    advance(10.08);
    EXPECT_FALSE(offstage->isLoadingShown());
}

TEST_F(LoadingIndicatorTest, ButtonsUnderTheIndicatorIgnoreTapsUntilItGoes) {
    ButtonTouchRule* ok = ButtonTouchRule::create();
    ok->setPreferredSize(Size(160, 56));
    ok->setPosition(Point(300, 100));
    // Goes under inner and not directly under the layer, so the tap is blocked only if the switch
    // reaches deeper levels.
    inner->addChild(ok);
    int taps = 0;
    ok->addHandler([&taps](engine::Object*, unsigned) { ++taps; }, engine::kControlEventTouchUpInside);
    layer->displayLoading(10, true, Point());
    harness::tap(Point(300, 100));
    EXPECT_EQ(taps, 0);
    layer->hideLoading(0);
    // No frame passes between the hide and this tap, so touches must be back at once. The total of
    // 1 also shows that the blocked tap was dropped, not kept for later.
    harness::tap(Point(300, 100));
    EXPECT_EQ(taps, 1);
}

class TopLayerTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        screen = PlatformLayer::create();
        runScene()->addChild(screen);
    }
    PlatformLayer* screen = nullptr;
};

// A candidate must be visible and stand at the origin; half a point off is enough to rule it out.
// With no candidate left, the search returns the layer it started from, not null.
TEST_F(TopLayerTest, TheLastPlainLayerAtTheOriginWins) {
    engine::Layer* older = engine::Layer::create();
    engine::Layer* newer = engine::Layer::create();
    screen->addChild(older);
    screen->addChild(newer);
    EXPECT_EQ(screen->getTopLayer(false), newer);
    newer->setVisible(false);
    EXPECT_EQ(screen->getTopLayer(false), older);
    older->setPosition(Point(0, 0.5f));
    EXPECT_EQ(screen->getTopLayer(false), screen);
}

TEST_F(TopLayerTest, ScrollViewsWidgetsAndBackdropsAreSkipped) {
    engine::Layer* panel = engine::Layer::create();
    screen->addChild(panel);
    std::vector<Node*> skipped = {
        engine::ScrollView::create(Size(300, 200)),
        engine::ColorLayer::create(engine::Color4B{0, 0, 0, 150}),
        engine::Button::create(),
        engine::EditBox::create(Size(200, 40), engine::NineSliceSprite::create("loading.png")),
        engine::Sprite::createWithFile("loading.png"),
        Node::create(),
    };
    for (Node* n : skipped) {
        ASSERT_TRUE(n);
        // Put at the origin so that a node is passed over for its kind and not for its position.
        n->setPosition(Point());
        // The nodes pile up above the panel, so each round checks the new kind together with the
        // earlier ones, and each would win by order if it counted.
        screen->addChild(n);
        EXPECT_EQ(screen->getTopLayer(true), panel) << engine::className(n);
    }
    panel->removeFromParent();
    // With the panel gone the answer is the screen itself, not one of the skipped nodes.
    EXPECT_EQ(screen->getTopLayer(true), screen);
}

TEST_F(TopLayerTest, RecursiveSearchGoesIntoTheTopPanel) {
    PlatformLayer* panel = PlatformLayer::create();
    engine::Layer* dialog = engine::Layer::create();
    engine::Layer* nested = engine::Layer::create();
    screen->addChild(panel);
    panel->addChild(dialog);
    dialog->addChild(nested);
    // Added after the dialog, so it lies on top of it; the recursive search has to pass over it to
    // go down panel > dialog > nested.
    panel->addChild(engine::ScrollView::create(Size(100, 100)));
    EXPECT_EQ(screen->getTopLayer(false), panel);
    EXPECT_EQ(screen->getTopLayer(true), nested);
    // The static form starts from any node, here a plain engine::Layer, and gives null for null.
    EXPECT_EQ(LoadingIndicator::topLayerOf(dialog, false), nested);
    EXPECT_EQ(LoadingIndicator::topLayerOf(nullptr, true), nullptr);
}

// The layer with z 10 is added first, so an answer by arrival alone would be the other one.
TEST_F(TopLayerTest, ChildOrderFollowsZThenArrival) {
    engine::Layer* high = engine::Layer::create();
    engine::Layer* low = engine::Layer::create();
    screen->addChild(high, 10);
    screen->addChild(low, 1);
    EXPECT_EQ(screen->getTopLayer(false), high);
}

TEST_F(PlatformTest, BackKeyWithoutJavaIsSkipped) {
    PlatformLayer* layer = PlatformLayer::create();
    layer->setKeypadEnabled(true);
    runScene()->addChild(layer);
    // Without this check the test could pass simply because the key press never reached the layer.
    ASSERT_TRUE(director()->getKeypadDispatcher()->isRegistered(layer));
    harness::pressBack();
    EXPECT_EQ(boxCount(), 0u);
    EXPECT_FALSE(director()->hasEnded());
}

TEST_F(PlatformTest, LayoutLayersAreSystemLayers) {
    installPlatformLayerKindFactory();
    engine::Ref<Node> root(engine::LayoutReader::readFromData(
        R"(<?xml version="1.0" encoding="UTF-8"?><layout version="1"><layer><layer tag="4"/></layer></layout>)",
        "panel.ccbi"));
    // Reset before the assertions: a failing ASSERT leaves the test at once, and the factory would
    // then stay installed for later tests.
    engine::LayoutReader::resetKindFactories();
    ASSERT_TRUE(root);
    auto* outer = dynamic_cast<PlatformLayer*>(root.get());
    ASSERT_TRUE(outer);
    auto* inner = dynamic_cast<PlatformLayer*>(root->getChildByTag(4));
    ASSERT_TRUE(inner);
    outer->displayLoading(0, false, Point());
    EXPECT_TRUE(outer->isLoadingShown());
    EXPECT_FALSE(inner->isAcceptTouch());
    // The inner layer is found although its touches are off, so the search does not look at the
    // touch flag.
    EXPECT_EQ(outer->getTopLayer(false), inner);
}

}  // namespace
}  // namespace platformtest
