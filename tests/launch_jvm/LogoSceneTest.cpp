// The splash scene against the stand-in Java side: first-run unpacking, the settings stamp and the
// hand-over to the update check.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "LaunchFixture.h"
#include "Platform/ZipArchive.h"
#include "Process/LogoScene.h"
#include "Process/WelcomeScene.h"
#include "System/Player/Player.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/TextLabel.h"
#include "support/JavaControl.h"
#include "support/ZipBuilder.h"
#include "support/PlayerView.h"

using launchtest::LaunchTest;

namespace {
// Every test here starts with a real zip at the package path. They run the scene by advancing the
// engine clock, and wait in real time where a Java thread does the unpacking.
class LogoSceneTest : public LaunchTest {
protected:
    void SetUp() override {
        // The base setup comes first because it provides the temporary directory and tells the
        // Java side where the package will be. The file itself is written after that.
        LaunchTest::SetUp();
        support::ZipBuilder package;
        package.add("assets/", "").add("assets/pingbi.txt", "badword\n").add("assets/35Actor.plist", "<plist/>").add("assets/ready.png", "x");
        ASSERT_TRUE(package.write(temp().packagePath()));
        engine::FileUtils::getInstance()->setPackagePath(temp().packagePath());
    }
    // Gives null if the scene's first child is of another type.
    LogoScene* start() {
        engine::Scene* scene = LogoScene::scene();
        harness::director()->runWithScene(scene);
        return dynamic_cast<LogoScene*>(scene->childAt(0));
    }
    bool welcomeRunning() {
        engine::Scene* s = harness::runningScene();
        return s && dynamic_cast<WelcomeScene*>(s->childAt(0)) != nullptr;
    }
    std::string status(LogoScene* logo) { return player::shownText(logo->getChildByTag(LogoScene::kTagStatus)); }
};
}  // namespace

TEST_F(LogoSceneTest, FirstLaunchUnpacksStampsAndMovesOn) {
    // Three of these old files must go and 10093.xml must stay, which puts it just outside the
    // range that is cleared.
    for (const char* stale : {"10001.xml", "10050.xml", "10092.xml", "10093.xml"}) temp().write(std::string("writable/") + stale, "old");
    // Both values are deliberately stale, so that the stamp has something to overwrite: 90 becomes
    // 76 and true becomes false.
    engine::Settings::getInstance()->setInt("res", 90);
    engine::Settings::getInstance()->setBool("join", true);
    // Each poll takes the next answer. 98.7 is shown as 98%, cut and not rounded, and 99 is
    // already enough to finish, shown as 100%.
    support::JavaControl::answer("getUnZipProcess", "98.7");
    support::JavaControl::answer("getUnZipProcess", "98.7");
    support::JavaControl::answer("getUnZipProcess", "99");

    LogoScene* logo = start();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(Player::getInstance()->gameState, kGameStateLogo);
    ASSERT_EQ(logo->getChildren().size(), 4u);
    for (int tag = 1; tag <= 4; ++tag) {
        ASSERT_NE(logo->getChildByTag(tag), nullptr) << tag;
        EXPECT_TRUE(player::shown(logo->getChildByTag(tag))) << tag;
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
    // This file is expected at once, ahead of the wait for the Java threads at the end of the
    // test.
    EXPECT_EQ(temp().read("writable/pingbi.txt"), "badword\n");

    // Each step of 0.04 seconds covers one poll, so the three steps use up the three answers in
    // turn.
    harness::advance(0.04);
    EXPECT_EQ(status(logo), "正在努力加载...98%");
    harness::advance(0.04);
    EXPECT_EQ(status(logo), "正在努力加载...98%");
    EXPECT_FALSE(welcomeRunning());
    harness::advance(0.04);
    EXPECT_EQ(status(logo), "正在努力加载...100%");
    // The scene change takes effect on the following frame.
    harness::step(1);
    EXPECT_TRUE(welcomeRunning());
    EXPECT_EQ(Player::getInstance()->gameState, kGameStateWelcome);

    // Dropping the instance forces a fresh read from storage, so a value that was set but not
    // flushed would show up as missing.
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
    // Together with the matching version and language below, this makes the directory look like
    // one that has been unpacked before.
    temp().write("writable/35Actor.plist", "<plist/>");
    engine::Settings::getInstance()->setString("version", "1.0.0");
    engine::Settings::getInstance()->setInt("language", 1);
    start();
    harness::advance(0.5);
    harness::step(1);
    EXPECT_TRUE(welcomeRunning());
    EXPECT_TRUE(javaCalls("unZipAssetsFile").empty());

    harness::director()->reset();
    // The state has to go back to none for the second start to count as a launch, since a later
    // state skips the unpacking.
    Player::getInstance()->gameState = kGameStateNone;
    support::JavaControl::clearCalls();
    // The stored language is still 1, so 0 is a change although the version is the same.
    engine::Application::setCurrentLanguage(0);
    start();
    harness::advance(0.5);
    EXPECT_EQ(javaCalls("unZipAssetsFile").size(), 1u);
    ASSERT_TRUE(pumpUntil([&] { return welcomeRunning(); }));
    EXPECT_EQ(engine::Settings::getInstance()->getInt("language", -1), 0);
}

TEST_F(LogoSceneTest, RefusedStorageShowsTheBoxAndStays) {
    // Set as the default and not as a single answer, so that every question about storage is
    // refused.
    support::JavaControl::setDefault("checkForStorageSpace", "false");
    LogoScene* logo = start();
    // Three seconds is well beyond the half second at which the check runs. Exactly one box shows
    // that it is not raised again.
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
    // Set after the start, because starting the scene sets the state to logo. The direct call then
    // asks for 10 units of space where a first launch asks for 100.
    Player::getInstance()->gameState = kGameStateLogin;
    support::JavaControl::clearCalls();
    logo->onGetReady(0);
    harness::step(1);
    EXPECT_TRUE(welcomeRunning());
    EXPECT_EQ(javaCalls("checkForStorageSpace"), (std::vector<std::string>{"checkForStorageSpace(10)"}));
    EXPECT_TRUE(javaCalls("unZipAssetsFile").empty());
}

TEST_F(LogoSceneTest, RefusedPackageEndsTheWaitWithTheBox) {
    // Stands beside the writable directory as the target of the link in the last case. Nothing may
    // appear in it.
    const std::string outside = temp().path() + "outside";
    ASSERT_EQ(::mkdir(outside.c_str(), 0775), 0);
    // Valid entries come first in these packages. If the unpacker wrote as it went along, they
    // would be left behind, and the checks below look for them.
    auto good = [] {
        support::ZipBuilder z;
        z.add("assets/35Actor.plist", "<plist/>").addDeflated("assets/ui/big.txt", std::string(50000, 'u'));
        return z;
    };
    uint32_t bombCrc = 0;
    const uint64_t bombSize = 300ull << 20;
    // 300 MiB of zeros packs to roughly 300 KB, as deflate reaches a little over 1000 to 1. The
    // same data also serves the case that declares 5000 bytes, where the declared ratio looks
    // harmless and only counting the output exposes it.
    const std::string bombData = support::ZipBuilder::deflateZeros(bombSize, bombCrc);
    ASSERT_GT(bombSize / bombData.size(), ZipArchive::kMaxExpansionRatio);  // a real bomb, over the ratio
    struct Case {
        const char* name;
        std::function<std::string()> package;
        // Null unless a case needs something on disk beforehand, and the reason is a part of the
        // failure text, not the whole.
        std::function<void()> prepare;
        const char* reason;
    } cases[] = {
        {"bomb", [&] { return good().addPacked("assets/bomb.bin", bombData, bombCrc, bombSize).bytes(); }, nullptr,
         "more than 1000 times"},
        {"bomb declaring a small size",
         [&] { return good().addPacked("assets/bomb.bin", bombData, bombCrc, 5000).bytes(); }, nullptr,
         "more than its declared 5000 bytes"},
        {"too many entries",
         [] {
             support::ZipBuilder z;
             // The entries are empty, so the refusal can come only from their number and not from
             // their size.
             for (int i = 0; i < 30000; ++i) z.add("assets/e" + std::to_string(i), "");
             return z.bytes();
         },
         nullptr, "30000 entries, more than 20000"},
        {"truncated", [&] { const std::string b = good().bytes(); return b.substr(0, b.size() / 2); }, nullptr,
         "unreadable"},
        {"link entry", [&] { return good().addSymlink("assets/link.png", "/etc/passwd").bytes(); }, nullptr,
         "symbolic link"},
        {"path escaping", [&] { return good().add("assets/../../escaped.txt", "evil").bytes(); }, nullptr,
         "name leaves the destination"},
        {"through a link in the destination", [&] { return good().add("assets/linked/x.txt", "evil").bytes(); },
         [&] { ASSERT_EQ(::symlink(outside.c_str(), (temp().writable() + "linked").c_str()), 0); },
         "goes through a file or link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness::director()->reset();
        Player::getInstance()->gameState = kGameStateNone;
        // One test runs all the cases, so the fixture's work is repeated by hand. The reset comes
        // first, and the two paths are then given again.
        support::JavaControl::reset();
        support::JavaControl::setStorageDirectory(temp().writable());
        support::JavaControl::setPackagePath(temp().packagePath());
        engine::LogRecorder::clear();
        ASSERT_FALSE(temp().write("package.apk", c.package()).empty());
        // The link is made just before its own case, which is the last, so the earlier ones run
        // without it.
        if (c.prepare) c.prepare();

        LogoScene* logo = start();
        harness::advance(0.5);
        ASSERT_EQ(javaCalls("unZipAssetsFile").size(), 1u);
        // The refusal is reported from a Java thread, so this waits in real time instead of
        // advancing a fixed span.
        ASSERT_TRUE(pumpUntil([] { return !engine::LogRecorder::messageBoxes().empty(); }));
        auto boxes = engine::LogRecorder::messageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "设备空间不足，请清理后重试");
        EXPECT_EQ(boxes[0].title, "温馨提示");
        // The poll has stopped, the scene stays, nothing is stamped and nothing of it was written.
        const size_t polls = javaCalls("getUnZipProcess").size();
        // Two seconds would hold about fifty polls at the 0.04 second pace, so an unchanged count
        // means that the polling has ended.
        harness::advance(2);
        EXPECT_EQ(javaCalls("getUnZipProcess").size(), polls);
        EXPECT_EQ(harness::runningScene()->childAt(0), logo);
        EXPECT_FALSE(welcomeRunning());
        EXPECT_NE(engine::Settings::getInstance()->getInt("res", 0), LogoScene::kPackagedResourceNumber);
        // One list serves all the cases. It names the valid entries, the refused ones and the two
        // places outside the writable directory where an entry might have landed.
        for (const char* name : {"writable/35Actor.plist", "writable/ui", "writable/bomb.bin", "escaped.txt",
                                 "outside/x.txt", "writable/e0", "writable/link.png"})
            EXPECT_FALSE(temp().exists(name)) << name;
        ASSERT_TRUE(support::JavaControl::awaitThreads());
        // Checked again once the threads have ended, since a late report could still have opened a
        // second box.
        EXPECT_EQ(engine::LogRecorder::messageBoxes().size(), 1u);
        const auto refused = support::JavaControl::unzipFailures();
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_NE(refused[0].find(c.reason), std::string::npos) << refused[0];
    }
}
