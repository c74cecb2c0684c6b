// The splash scene against the stand-in Java side: first-run unpacking, the settings stamp and the
// hand-over to the update check.
#include <gtest/gtest.h>

#include "LaunchFixture.h"
#include "Process/LogoScene.h"
#include "Process/WelcomeScene.h"
#include "System/Player/Player.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/TextLabel.h"
#include "support/JavaControl.h"
#include "support/ZipBuilder.h"

using launchtest::LaunchTest;

namespace {
class LogoSceneTest : public LaunchTest {
protected:
    void SetUp() override {
        LaunchTest::SetUp();
        support::ZipBuilder package;
        package.add("assets/pingbi.txt", "badword\n").add("assets/35Actor.plist", "<plist/>").add("assets/ready.png", "x");
        ASSERT_TRUE(package.write(temp().packagePath()));
        engine::FileUtils::getInstance()->setPackagePath(temp().packagePath());
    }
    LogoScene* start() {
        engine::Scene* scene = LogoScene::scene();
        harness::director()->runWithScene(scene);
        return dynamic_cast<LogoScene*>(scene->childAt(0));
    }
    bool welcomeRunning() {
        engine::Scene* s = harness::runningScene();
        return s && dynamic_cast<WelcomeScene*>(s->childAt(0)) != nullptr;
    }
    std::string status(LogoScene* logo) { return harness::textOf(logo->getChildByTag(LogoScene::kTagStatus)); }
};
}  // namespace

TEST_F(LogoSceneTest, FirstLaunchUnpacksStampsAndMovesOn) {
    for (const char* stale : {"10001.xml", "10050.xml", "10092.xml", "10093.xml"}) temp().write(std::string("writable/") + stale, "old");
    engine::Settings::getInstance()->setInt("res", 90);
    engine::Settings::getInstance()->setBool("join", true);
    support::JavaControl::answer("getUnZipProcess", "98.7");
    support::JavaControl::answer("getUnZipProcess", "98.7");
    support::JavaControl::answer("getUnZipProcess", "99");

    LogoScene* logo = start();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(Player::getInstance()->gameState, kGameStateLogo);
    ASSERT_EQ(logo->getChildren().size(), 4u);
    for (int tag = 1; tag <= 4; ++tag) {
        ASSERT_NE(logo->getChildByTag(tag), nullptr) << tag;
        EXPECT_TRUE(logo->getChildByTag(tag)->isVisible()) << tag;
    }
    EXPECT_EQ(status(logo), "正在准备资源");
    EXPECT_EQ(logo->getChildByTag(2)->getPosition().y, 92);
    EXPECT_EQ(logo->getChildByTag(4)->getPosition(), engine::Point(480, 92));

    harness::advance(0.5);
    EXPECT_EQ(javaCalls("checkForStorageSpace"), (std::vector<std::string>{"checkForStorageSpace(100)"}));
    EXPECT_EQ(javaCalls("unZipAssetsFile"), (std::vector<std::string>{"unZipAssetsFile()"}));
    EXPECT_FALSE(temp().exists("writable/10001.xml"));
    EXPECT_FALSE(temp().exists("writable/10050.xml"));
    EXPECT_FALSE(temp().exists("writable/10092.xml"));
    EXPECT_TRUE(temp().exists("writable/10093.xml"));
    EXPECT_EQ(temp().read("writable/pingbi.txt"), "badword\n");

    harness::advance(0.04);
    EXPECT_EQ(status(logo), "正在努力加载...98%");
    harness::advance(0.04);
    EXPECT_EQ(status(logo), "正在努力加载...98%");
    EXPECT_FALSE(welcomeRunning());
    harness::advance(0.04);
    EXPECT_EQ(status(logo), "正在努力加载...100%");
    harness::step(1);
    EXPECT_TRUE(welcomeRunning());
    EXPECT_EQ(Player::getInstance()->gameState, kGameStateWelcome);

    engine::Settings::destroyInstance();  // what was flushed
    engine::Settings* stored = engine::Settings::getInstance();
    EXPECT_EQ(stored->getString("version"), "1.0.0");
    EXPECT_EQ(stored->getInt("language", -1), 1);
    EXPECT_EQ(stored->getInt("res"), 76);
    EXPECT_EQ(stored->getString("join"), "false");
    ASSERT_TRUE(support::JavaControl::awaitThreads());
    EXPECT_TRUE(temp().exists("writable/35Actor.plist"));  // the Java side unpacked the assets
}

TEST_F(LogoSceneTest, SameVersionAndLanguageUnpackNothingAChangedLanguageUnpacksAgain) {
    temp().write("writable/35Actor.plist", "<plist/>");
    engine::Settings::getInstance()->setString("version", "1.0.0");
    engine::Settings::getInstance()->setInt("language", 1);
    start();
    harness::advance(0.5);
    harness::step(1);
    EXPECT_TRUE(welcomeRunning());
    EXPECT_TRUE(javaCalls("unZipAssetsFile").empty());

    harness::director()->reset();
    Player::getInstance()->gameState = kGameStateNone;
    support::JavaControl::clearCalls();
    engine::Application::setCurrentLanguage(0);
    start();
    harness::advance(0.5);
    EXPECT_EQ(javaCalls("unZipAssetsFile").size(), 1u);
    ASSERT_TRUE(pumpUntil([&] { return welcomeRunning(); }));
    EXPECT_EQ(engine::Settings::getInstance()->getInt("language", -1), 0);
}

TEST_F(LogoSceneTest, RefusedStorageShowsTheBoxAndStays) {
    support::JavaControl::setDefault("checkForStorageSpace", "false");
    LogoScene* logo = start();
    harness::advance(3);
    auto boxes = engine::LogRecorder::messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "设备空间不足，请清理后重试");
    EXPECT_EQ(boxes[0].title, "温馨提示");
    EXPECT_EQ(harness::runningScene()->childAt(0), logo);
    EXPECT_TRUE(javaCalls("unZipAssetsFile").empty());
}

TEST_F(LogoSceneTest, LaterStatesGoStraightOnWhenStorageAllows) {
    LogoScene* logo = start();
    Player::getInstance()->gameState = kGameStateLogin;
    support::JavaControl::clearCalls();
    logo->onGetReady(0);
    harness::step(1);
    EXPECT_TRUE(welcomeRunning());
    EXPECT_EQ(javaCalls("checkForStorageSpace"), (std::vector<std::string>{"checkForStorageSpace(10)"}));
    EXPECT_TRUE(javaCalls("unZipAssetsFile").empty());
}
