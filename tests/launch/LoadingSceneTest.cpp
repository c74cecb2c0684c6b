// The home loading scene: its counter, its downloads and the hand-over to the home city.
#include <gtest/gtest.h>

#include "Platform/HttpDownload.h"
#include "Process/LoadingScene.h"
#include "System/Player/Player.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TextLabel.h"
#include "support/EngineHarness.h"
#include "support/HttpTestServer.h"
#include "support/RunUntil.h"
#include "support/PlayerView.h"

namespace {
// An empty layer that serves purely as a type to search for. The hometownScene link set in SetUp
// puts one into its scene, so finding it in the running scene proves that the hand-over took
// place.
class HomeMarker : public engine::Layer {
public:
    static HomeMarker* create() { return engine::createAutoreleased<HomeMarker>(); }
};

class LoadingSceneTest : public harness::EngineTest {
protected:
    // HttpDownload, Player and FileUtils are singletons that outlive a single test. The downloads
    // and the player state are therefore put back to a known start here, after the base harness is
    // up and before a scene exists.
    void SetUp() override {
        harness::EngineTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(GAME_RESOURCES_DIR);
        HttpDownload::getInstance()->reset();
        Player* player = Player::getInstance();
        player->tutorialsOn = false;
        player->gameState = kGameStateNone;
        // Stands in for the home city: the loading scene reaches its successor through this link,
        // so the test needs no real city scene.
        Player::links().hometownScene = [] {
            engine::Scene* s = engine::Scene::create();
            s->addChild(HomeMarker::create());
            return s;
        };
    }
    void TearDown() override {
        Player::links().hometownScene = nullptr;
        HttpDownload::getInstance()->reset();
        engine::FileUtils::getInstance()->clearSearchPaths();
        harness::EngineTest::TearDown();
    }
    // The loading layer is expected as child 0 of the scene. A different type there makes the cast
    // return null, which is why the tests assert on the result before using it.
    LoadingScene* start() {
        engine::Scene* scene = LoadingScene::scene();
        harness::director()->runWithScene(scene);
        return dynamic_cast<LoadingScene*>(scene->childAt(0));
    }
    bool home() { return harness::byType<HomeMarker>(harness::runningScene()) != nullptr; }
};
}  // namespace

TEST_F(LoadingSceneTest, BindsItsLayoutAndRecordsItsState) {
    LoadingScene* loading = start();
    ASSERT_NE(loading, nullptr);
    EXPECT_NE(loading->sprProgress, nullptr);
    EXPECT_NE(loading->ttfTip, nullptr);
    EXPECT_NE(loading->ttfDataByte, nullptr);
    // SetUp left the state at kGameStateNone, so kGameStateLoading here can only come from
    // building or running the scene.
    EXPECT_EQ(Player::getInstance()->gameState, kGameStateLoading);
    EXPECT_TRUE(loading->isLoadingShown());
    EXPECT_TRUE(engine::LogRecorder::messageBoxes().empty());
}

TEST_F(LoadingSceneTest, HandsOverOnTheSecondFrameWithoutDownloads) {
    LoadingScene* loading = start();
    ASSERT_NE(loading, nullptr);
    // With the home state set before the first frame, the counter alone decides when to hand over:
    // 0 to 5 in frame one, 10 and at once 100 in frame two.
    Player::getInstance()->gameState = kGameStateHometown;
    harness::step(1);
    EXPECT_EQ(loading->progress(), 5);
    EXPECT_FALSE(home());
    harness::step(1);  // 10 becomes 100 and the hand-over is asked for
    harness::step(1);  // the replacement takes effect
    EXPECT_TRUE(home());
}

TEST_F(LoadingSceneTest, WaitsForTheHomeStateAndForDownloads) {
    LoadingScene* loading = start();
    ASSERT_NE(loading, nullptr);
    // Five frames at 5 each would give just 25. Reaching 100 shows that the jump at 10 does not
    // depend on the home state; it is the hand-over that waits for it.
    harness::step(5);
    EXPECT_EQ(loading->progress(), 100);
    EXPECT_FALSE(home());  // the player model is not in the home city yet

    // A finished download puts the counter back to 80 even though it had reached 100. From there
    // it climbs by 5 a frame without a jump: 85, 90, 95 after three frames, 100 after the fourth,
    // and the home scene runs after the fifth.
    loading->onHttpDownloadSuccess();
    EXPECT_EQ(loading->progress(), 80);
    EXPECT_EQ(player::shownText(loading->ttfTip), "正在加载资源");
    Player::getInstance()->gameState = kGameStateHometown;
    harness::step(3);
    EXPECT_EQ(loading->progress(), 95);
    harness::step(1);
    EXPECT_EQ(loading->progress(), 100);
    harness::step(1);
    EXPECT_TRUE(home());
}

TEST_F(LoadingSceneTest, DownloadFailureShowsThePathAndGoesOnFrom80) {
    support::HttpTestServer server;
    LoadingScene* loading = start();
    ASSERT_NE(loading, nullptr);
    // Nothing is set up on the test server for home.zip, so the request fails. The tip counts
    // finished files against the total, hence 0/1 at the start.
    loading->downloadResource(server.url("/r"), {"home.zip"});
    EXPECT_EQ(player::shownText(loading->ttfTip), "准备资源 (0/1)");
    EXPECT_TRUE(player::shown(loading->ttfDataByte));
    // The byte label is visible while a download runs, so its disappearance marks the end. The
    // last argument steps a frame between polls, which lets the scene keep working while the test
    // waits.
    ASSERT_TRUE(support::runUntil([&] { return !player::shown(loading->ttfDataByte); }, 10, [] { harness::step(1); }));
    EXPECT_NE(player::shownText(loading->ttfTip).find("资源下载失败 ["), std::string::npos);
    EXPECT_NE(player::shownText(loading->ttfTip).find("home.zip]"), std::string::npos);
    // The bound is a minimum because frames that run during the advance may already have moved the
    // counter on from 80.
    harness::advance(1.1);
    EXPECT_GE(loading->progress(), 80);
}
