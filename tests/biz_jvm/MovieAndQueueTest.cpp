// The end of a movie reaches whoever plays it; callbacks from Java threads run on the main thread
// in the scene that is running when they are handled, each once, none lost.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "BIZFixture.h"
#include "Platform/NativeExports.h"
#include "Platform/PlatformLayer.h"
#include "Platform/VideoPlayer.h"
#include "System/Player/Player.h"
#include "engine/Director.h"
#include "engine/MainQueue.h"
#include "support/JavaControl.h"

using namespace biztest;

namespace {

// A layer that plays movies, as the tutorial overlay and the battle story do.
class MovieLayer : public PlatformLayer, public VideoPlayerDelegate {
public:
    static MovieLayer* create() { return engine::createAutoreleased<MovieLayer>(); }
    void moviePlaybackFinished() override {
        ++finished;
        threads.push_back(std::this_thread::get_id());
    }
    int finished = 0;
    std::vector<std::thread::id> threads;
};

class MovieTest : public BIZTest {
protected:
    void TearDown() override {
        VideoPlayer::sharedInstance()->setDelegate(nullptr);
        BIZTest::TearDown();
    }
    // A scene whose layer holds a story layer and, deeper, a tutorial overlay under tag 1053.
    void openScene() {
        PlatformLayer* root = PlatformLayer::create();
        story = MovieLayer::create();
        root->addChild(story);
        engine::Node* holder = engine::Node::create();
        root->addChild(holder);
        tutorial = MovieLayer::create();
        holder->addChild(tutorial, 0, kTagTutorialLayer);
        harness::runScene(root);
    }
    MovieLayer* story = nullptr;
    MovieLayer* tutorial = nullptr;
};

TEST_F(MovieTest, TheEndReachesThePlayersDelegateThenTheTutorial) {
    openScene();
    VideoPlayer::sharedInstance()->playMovieWithFile("story.mp4", story);
    fire("movieFinishCallBack");
    EXPECT_EQ(story->finished, 0);
    harness::step(1);
    EXPECT_EQ(story->finished, 1);
    EXPECT_EQ(tutorial->finished, 0);
    EXPECT_EQ(VideoPlayer::sharedInstance()->delegate(), nullptr);
    // No movie with a delegate: the tutorial overlay is told.
    fire("movieFinishCallBack");
    harness::step(1);
    EXPECT_EQ(story->finished, 1);
    EXPECT_EQ(tutorial->finished, 1);
}

TEST_F(MovieTest, WithNeitherDelegateNorTutorialNothingHappens) {
    harness::runScene(PlatformLayer::create());
    fire("movieFinishCallBack");
    harness::step(1);
    deliverMovieFinished();
    EXPECT_EQ(engine::MainQueue::pending(), 0u);
}

TEST_F(MovieTest, ABurstDuringASceneReplacementRunsOnceEachInTheNewScene) {
    openScene();
    MovieLayer* oldTutorial = tutorial;
    oldTutorial->retain();
    engine::Scene* oldScene = harness::runningScene();
    // The replacement is pending until the next frame.
    engine::Scene* next = engine::Scene::create();
    PlatformLayer* root = PlatformLayer::create();
    MovieLayer* newTutorial = MovieLayer::create();
    root->addChild(newTutorial, 0, kTagTutorialLayer);
    next->addChild(root);
    engine::Director::getInstance()->replaceScene(next);
    constexpr int kBurst = 40;
    for (int i = 0; i < kBurst; ++i) support::JavaControl::fire("movieFinishCallBack");
    ASSERT_TRUE(support::JavaControl::awaitThreads());
    EXPECT_EQ(engine::MainQueue::pending(), static_cast<size_t>(kBurst));
    EXPECT_EQ(harness::runningScene(), oldScene);
    harness::step(1);
    EXPECT_EQ(harness::runningScene(), next);
    EXPECT_EQ(newTutorial->finished, kBurst);
    EXPECT_EQ(oldTutorial->finished, 0);
    for (std::thread::id id : newTutorial->threads) EXPECT_EQ(id, std::this_thread::get_id());
    harness::step(1);
    EXPECT_EQ(newTutorial->finished, kBurst);
    oldTutorial->release();
}

}  // namespace
