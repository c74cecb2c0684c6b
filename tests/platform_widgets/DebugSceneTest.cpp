// The home layout's viewer: the shipped file under a class that takes nothing from it, touches
// answered only with the tap test.
#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/PlatformLayer.h"
#include "Platform/WidgetKinds.h"
#include "Process/DebugScene.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "support/WidgetFixtures.h"

using namespace engine;

namespace {

// Records every touch that reaches it after the viewer (a lower priority runs later).
class Below : public TouchHandler {
public:
    int began = 0;
    // Counts the touches that get this far; if the viewer swallowed one, the count would not
    // change.
    bool onTouchBegan(Touch*) override {
        ++began;
        return true;
    }
};

class DebugSceneTest : public ::testing::Test {
protected:
    support::WidgetEnv env;
    // The factories and the search path must be ready before DebugScene::layer() reads the shipped
    // layout. The log is cleared last, so the tests see only what loading the viewer wrote.
    void SetUp() override {
        installPlatformLayerKindFactory();
        installWidgetKindFactories();
        FileUtils::getInstance()->addSearchPath(GAME_RESOURCES_DIR);
        LoaderLibrary::shared()->unregisterLoader("HometownLayer");  // not needed: the root is the viewer
        LogRecorder::clear();
    }
};

}  // namespace

TEST_F(DebugSceneTest, TheHomeLayoutLoadsOnTheViewerWithEveryNameRefusedAndNoAssertBox) {
    DebugScene* viewer = DebugScene::layer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_GT(viewer->childrenCount(), 1u);
    EXPECT_TRUE(LogRecorder::messageBoxes().empty());
    const auto lines = LogRecorder::logLines();
    auto logged = [&](const std::string& part) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    // One refused name stands as the example for the rest. The line after it makes sure that the
    // layout did load, since an empty viewer would have no assert boxes either.
    EXPECT_TRUE(logged("member btnHouse05 not bound"));
    EXPECT_FALSE(logged("nothing loaded"));
}

TEST_F(DebugSceneTest, TouchesAreTakenOnlyWhenShownAndAcceptedAndNeverSwallowed) {
    DebugScene* viewer = DebugScene::layer();
    ASSERT_NE(viewer, nullptr);
    // The viewer gets a parent of its own, so the test can hide an ancestor while the viewer's own
    // visible flag stays on.
    Node* parent = Node::create();
    parent->addChild(viewer);
    env.runScene(parent);
    Below below;
    Director::getInstance()->getTouchDispatcher()->addTargetedHandler(&below, DebugScene::kTouchPriority + 1, true);

    env.tap(Point(480, 320));
    EXPECT_TRUE(viewer->lastTouchWasTap);
    EXPECT_EQ(below.began, 1);  // not swallowed

    env.touchDown(1, Point(100, 100));
    env.touchMove(1, Point(160, 100));  // 60 units: no longer a tap; the move itself does nothing
    env.touchUp(1, Point(160, 100));
    EXPECT_FALSE(viewer->lastTouchWasTap);

    struct Case {
        const char* what;
        bool parentVisible;
        bool accept;
    };
    const Case refused[] = {{"hidden parent", false, true}, {"touches switched off", true, false}};
    for (const auto& c : refused) {
        parent->setVisible(c.parentVisible);
        viewer->setAcceptTouchFlag(c.accept);
        // Cleared so that a true value after the tap could only come from this tap.
        viewer->lastTouchWasTap = false;
        env.tap(Point(480, 320));
        EXPECT_FALSE(viewer->lastTouchWasTap) << c.what;  // the end never reached it
    }
    // The handler is a local variable, so it has to leave the dispatcher before the test returns
    // and destroys it.
    Director::getInstance()->getTouchDispatcher()->removeHandler(&below);
}

TEST_F(DebugSceneTest, ToNextRemovesTheSecondChildAndNothingWithFewer) {
    // create() gives a viewer without the layout, so the two nodes added below are its only
    // children and the counts are exact.
    DebugScene* viewer = DebugScene::create();
    Node* first = Node::create();
    Node* second = Node::create();
    second->runAction(MoveBy::create(1.f, Point(10, 0)));
    viewer->addChild(first);
    viewer->addChild(second);
    // Keeps the second child alive once the viewer has removed it; its action count is read
    // afterwards.
    Ref<Node> keep(second);
    viewer->toNext(0);
    ASSERT_EQ(viewer->childrenCount(), 1u);
    EXPECT_EQ(viewer->childAt(0), first);
    EXPECT_EQ(second->numberOfRunningActions(), 0u);  // cleaned up
    viewer->toNext(0);
    EXPECT_EQ(viewer->childrenCount(), 1u);
}

TEST_F(DebugSceneTest, TheScenePausesRunningActionsAndTurnsTheBackKeyOn) {
    Node* moving = Node::create();
    env.runScene(moving);
    moving->runAction(MoveBy::create(1.f, Point(100, 0)));
    // The new scene is built but not run here, so the pause comes from scene() itself.
    Scene* scene = DebugScene::scene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->childrenCount(), 1u);
    auto* viewer = dynamic_cast<DebugScene*>(scene->childAt(0));
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isKeypadEnabled());
    // Twelve frames would have carried the node towards x = 100; that it still stands at 0 shows
    // the action is paused.
    env.step(12);
    EXPECT_FLOAT_EQ(moving->getPosition().x, 0.f);
}
