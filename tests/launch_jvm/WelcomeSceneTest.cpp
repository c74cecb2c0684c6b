// The update check against a loopback update server, the package downloads with real zips, the log
// upload, the table loading worker and the start of the connection to a scripted game server.
#include <gtest/gtest.h>

#include "LaunchFixture.h"
#include "Config/TextTables.h"
#include "Network/AppClient.h"
#include "Network/AppConnect.h"
#include "Platform/BIZInterface.h"
#include "Platform/HttpDownload.h"
#include "Platform/PlatformServices.h"
#include "Process/LoginScene.h"
#include "Process/WelcomeScene.h"
#include "System/Player/Player.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Settings.h"
#include "support/JavaControl.h"
#include "support/RunUntil.h"
#include "support/ZipBuilder.h"
#include "support/PlayerView.h"

using launchtest::LaunchTest;
using launchtest::reply;

namespace {
// Advancing the engine clock by this much runs the update check once.
constexpr double kTick = 1.0;

// The tests share one pattern: route a reply, start the scene, advance one tick so that the
// request goes out, then pump frames until the reply has been handled.
class WelcomeSceneTest : public LaunchTest {
protected:
    void SetUp() override {
        LaunchTest::SetUp();
        engine::Settings* s = engine::Settings::getInstance();
        s->setString("version", "1.0.0");
        s->setInt("res", 76);
        // Marks the full resources as fetched. Without it the request would ask from version 1
        // whatever number is stored.
        s->setBool("fullRes", true);
    }
    WelcomeScene* start() {
        engine::Scene* scene = WelcomeScene::scene();
        harness::director()->runWithScene(scene);
        // The other helpers read this pointer, so start() has to come before them, and again after
        // the director is reset.
        welcome = dynamic_cast<WelcomeScene*>(scene->childAt(0));
        return welcome;
    }
    std::string status() { return player::shownText(welcome->ttfUpdate); }
    // One check tick and its answer.
    bool tickAndAnswer() {
        const size_t before = checks().size();
        harness::advance(kTick);
        return pumpUntil([&] { return checks().size() > before && WelcomeScene::checkCounter() != 1; }, 10) ||
               checks().size() > before;
    }
    bool answered() {
        return pumpUntil([&] { return status() != "正在检测更新"; }, 10);
    }
    // The zip is built in memory with a single entry, ready to be used as a reply body.
    std::string zipWith(const std::string& name, const std::string& content) {
        support::ZipBuilder z;
        z.add(name, content);
        return z.bytes();
    }
    WelcomeScene* welcome = nullptr;
};
}  // namespace

TEST_F(WelcomeSceneTest, BindsItsLayoutAndAppliesTheSettings) {
    // Lies above the floor of 76, so the number is shown and used as stored.
    engine::Settings::getInstance()->setInt("res", 80);
    ASSERT_NE(start(), nullptr);
    for (engine::Node* n : {welcome->nodeUpdate, welcome->ttfUpdate, welcome->ttfVersion, welcome->ttfDataByte,
                            welcome->nodeNewVer, welcome->nodeNoWifi})
        EXPECT_NE(n, nullptr);
    EXPECT_TRUE(engine::LogRecorder::messageBoxes().empty());
    EXPECT_EQ(player::shownText(welcome->ttfVersion), "1.0.0 (80)");
    EXPECT_EQ(welcome->resourceNumber(), 80);
    EXPECT_EQ(Player::getInstance()->gameState, kGameStateWelcome);
    EXPECT_TRUE(welcome->isLoadingShown());
    // First run: the default player settings are stored.
    EXPECT_TRUE(engine::Settings::getInstance()->getBool("setted"));
    EXPECT_EQ(engine::Settings::getInstance()->getInt("musicVoice"), 80);
}

TEST_F(WelcomeSceneTest, StoredResourceNumberHasAFloor) {
    // The values are nothing stored, one below the floor and the floor itself, and all three must
    // give 76.
    for (int stored : {0, 50, 76}) {
        engine::Settings::getInstance()->setInt("res", stored);
        start();
        EXPECT_EQ(welcome->resourceNumber(), 76) << stored;
        // The number is read when the scene starts, so each value needs a new scene.
        harness::director()->reset();
    }
}

TEST_F(WelcomeSceneTest, RequestCarriesTheQuery) {
    routeCheck(replyLine("1.0.0", "0", {}, 77));
    engine::Settings::getInstance()->setInt("res", 80);
    start();
    harness::advance(kTick);
    ASSERT_TRUE(pumpUntil([&] { return checks().size() == 1; }));
    EXPECT_EQ(checks()[0].query, "version=80&appVersion=1.0.0&platform=12&device=10");
    // The reply's 77 is taken over although the stored number is 80, so the two are not compared
    // at this point.
    EXPECT_TRUE(pumpUntil([&] { return welcome->nextResourceNumber() == 77; }));
}

TEST_F(WelcomeSceneTest, FirstRunAsksForTheFullResources) {
    routeCheck(replyLine("1.0.0", "0", {}, 77));
    // The stored number is still 76, but the request must carry version=1.
    engine::Settings::getInstance()->setBool("fullRes", false);
    start();
    harness::advance(kTick);
    ASSERT_TRUE(pumpUntil([&] { return checks().size() == 1; }));
    EXPECT_EQ(checks()[0].query, "version=1&appVersion=1.0.0&platform=12&device=10");
}

TEST_F(WelcomeSceneTest, NoNetworkSendsNothing) {
    support::JavaControl::setDefault("checkNetworkState", "0");
    // A good reply is ready, so the missing request can be due only to the network state.
    routeCheck(replyLine("1.0.0", "0", {}, 77));
    start();
    harness::advance(3 * kTick);
    EXPECT_EQ(status(), "请检查您的网络连接");
    EXPECT_TRUE(checks().empty());
}

TEST_F(WelcomeSceneTest, NoReplyTimesOutOnThe29thTickAndSendsAgain) {
    support::HttpReply slow = reply(200, replyLine("9.9.9", "1", {}, 77));  // would force an update
    // The delay is in real time while the ticks follow the engine clock, so the time-out can come
    // before the reply does.
    slow.delaySeconds = 2;
    routeCheck("");
    server->route("/update", slow);
    start();
    harness::advance(kTick);
    // A counter of 1 means that the request has just gone out.
    EXPECT_EQ(WelcomeScene::checkCounter(), 1);
    // Each later tick counts; the 29th after the request reaches 30 and times out.
    auto nextTick = [&](int expected) {
        return pumpUntil([&] { return WelcomeScene::checkCounter() == expected; }, 5);
    };
    // Values 2 to 29 are 28 ticks without a time-out. The next one would make it 30 and sets the
    // counter back to 0 instead.
    for (int counter = 2; counter <= 29; ++counter) ASSERT_TRUE(nextTick(counter)) << counter;
    EXPECT_NE(status(), "更新超时！正在尝试重检");
    ASSERT_TRUE(nextTick(0));
    EXPECT_EQ(status(), "更新超时！正在尝试重检");
    EXPECT_EQ(checks().size(), 1u);
    // Replaced only once the first request is under way, so that request keeps its slow reply and
    // the second gets this one.
    routeCheck(replyLine("1.0.0", "0", {}, 77));
    ASSERT_TRUE(nextTick(1));
    EXPECT_EQ(status(), "正在检测更新");
    // The late reply to the first request is not used; the second one is.
    // Only the queue is pumped: the engine clock stands still, so the second check cannot time out.
    ASSERT_TRUE(support::runUntil([&] { return status() == "正在加载配置文件"; }, 15));
    EXPECT_FALSE(player::shown(welcome->nodeNewVer));
    // Two requests in all: the one that timed out and its repetition.
    EXPECT_EQ(checks().size(), 2u);
}

TEST_F(WelcomeSceneTest, ReplyVariants) {
    // The delay before the next scene depends on the box: 0.5 seconds without it, 3 seconds when
    // the update may be put off, and never when it is forced.
    struct Case {
        const char* name;
        std::string body;
        bool box;
        bool buttonEnabled;
        double nextAfter;  // < 0: never
    } cases[] = {
        {"same version", replyLine("1.0.0", "0", {}, 77, "", "10.1.2.3", 7123), false, false, 0.5},
        {"newer, not forced", replyLine("1.0.1", "0", {}, 77, "", "10.1.2.3", 7123), true, true, 3.0},
        {"forced", replyLine("1.0.1", "1", {}, 77, "", "10.1.2.3", 7123), true, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        routeCheck(c.body);
        start();
        harness::advance(kTick);
        // Either sign ends the wait, the box for a newer version or the loading text for the same
        // one.
        ASSERT_TRUE(pumpUntil([&] { return player::shown(welcome->nodeNewVer) || status() == "正在加载配置文件"; }));
        EXPECT_EQ(player::shown(welcome->nodeNewVer), c.box);
        if (c.box) {
            EXPECT_EQ(player::shownText(welcome->nodeNewVer->childAt(0)), "1.0.1");
            auto* button = dynamic_cast<engine::Control*>(welcome->nodeNewVer->childAt(1));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->isEnabled(), c.buttonEnabled);
            EXPECT_EQ(welcome->storeLink(), "http://store.example/app");
        }
        if (c.nextAfter < 0) {
            // Five seconds is longer than the 3 that an optional update waits, so a scheduled
            // scene change would be seen by then.
            harness::advance(5);
            EXPECT_FALSE(welcome->isScheduled(&WelcomeScene::toNextScene));
            EXPECT_EQ(AppConnect::client()->port, AppClient::kDefaultLoginPort);  // nothing else of the reply
        } else {
            // Brackets the moment by a tenth of a second on each side: for 0.5 seconds it looks at
            // 0.4 and 0.6, for 3 at 2.9 and 3.1.
            harness::advance(c.nextAfter - 0.1);
            EXPECT_FALSE(welcome->isScheduled(&WelcomeScene::toNextScene));
            harness::advance(0.2);
            EXPECT_TRUE(welcome->isScheduled(&WelcomeScene::toNextScene));
            EXPECT_EQ(AppConnect::client()->host, "10.1.2.3");
            EXPECT_EQ(AppConnect::client()->port, 7123);
            EXPECT_EQ(AppConnect::client()->detectedHost, "10.1.2.3");
            EXPECT_EQ(AppConnect::client()->detectedPort, 7123);
            EXPECT_EQ(BIZInterface::getInstance()->registAddress, "http://reg.example/r");
            EXPECT_EQ(BIZInterface::getInstance()->gameId, 1);
            EXPECT_EQ(BIZInterface::getInstance()->notifyAddress, "http://pay.example:8081/notify");
        }
        harness::director()->reset();
        support::JavaControl::awaitThreads();
        // The table loading runs in the background and reports through the shared progress value.
        // It has to end before that value is cleared, or it would write into the next case.
        if (c.nextAfter >= 0) pumpUntil([] { return WelcomeScene::loadingProgress().load() >= 100; }, 20);
        WelcomeScene::loadingProgress().store(0);
        // Drops the address taken from the reply. The forced case runs last and expects the
        // default port, not the 7123 left by the others.
        AppConnect::purge();
    }
}

TEST_F(WelcomeSceneTest, StoreLinkOpensOnlyWhenWellFormed) {
    // Written out by hand because replyLine always puts in a valid store address. The notify and
    // log fields are empty and the package count is 0.
    routeCheck("1.0.1,0,javascript:alert(1),http://res.example/base,,,0,77,127.0.0.1,7000,\n");
    start();
    harness::advance(kTick);
    ASSERT_TRUE(pumpUntil([&] { return player::shown(welcome->nodeNewVer); }));
    // A link that is not a web address is replaced by the built-in one, and the button below must
    // open that one.
    EXPECT_EQ(welcome->storeLink(), WelcomeScene::defaultStoreLink());
    ASSERT_TRUE(player::press("onUpdate"));
    ASSERT_EQ(javaCalls("openUrl").size(), 1u);
    EXPECT_EQ(javaCalls("openUrl")[0], "openUrl(" + WelcomeScene::defaultStoreLink() + ")");
    ASSERT_TRUE(player::press("onCancel"));
    EXPECT_FALSE(player::shown(welcome->nodeNewVer));
}

TEST_F(WelcomeSceneTest, BadAddressesInTheReplyAreNotUsed) {
    const std::string defaultNotify = BIZInterface::getInstance()->notifyAddress;
    // The object is shared between tests, so an address from an earlier one is cleared. Finding it
    // still empty at the end then shows that the bad one was not stored.
    BIZInterface::getInstance()->registAddress.clear();
    temp().write("writable/log.txt", "line\n");
    // Marks the player settings as already made. On a first run the defaults would be applied and
    // would switch join off again.
    engine::Settings::getInstance()->setBool("setted", true);
    engine::Settings::getInstance()->setBool("join", true);
    // Every address fails in its own way: a wrong scheme for the store, base and registration, a
    // space in the notify host, and port 99999, above the limit of 65535, for the log.
    routeCheck("1.0.0,0,ftp://store/x,file:///etc,http://pay example/n,http://127.0.0.1:99999/log,0,77,"
               "127.0.0.1,7000,javascript:x\n");
    start();
    harness::advance(kTick);
    // Bad addresses do not fail the check as a whole, and the scene still goes on.
    ASSERT_TRUE(pumpUntil([&] { return welcome->isScheduled(&WelcomeScene::toNextScene); }));
    EXPECT_EQ(welcome->storeLink(), WelcomeScene::defaultStoreLink());
    EXPECT_EQ(welcome->logUploadAddress(), "");
    EXPECT_EQ(BIZInterface::getInstance()->notifyAddress, defaultNotify);
    EXPECT_EQ(BIZInterface::getInstance()->registAddress, "");
    EXPECT_EQ(HttpDownload::getInstance()->getBaseAddress(), HttpDownload::defaultBaseAddress());
    EXPECT_FALSE(temp().exists("writable/log.txt"));  // deleted, not uploaded
    EXPECT_EQ(engine::Settings::getInstance()->getString("log"), "");
}

TEST_F(WelcomeSceneTest, MalformedRepliesAreFailedChecks) {
    // Two bodies break the field layout. One announces 4 package fields, which with the four
    // closing fields needs 8 more, but only 6 follow. The other has a word where the count
    // belongs.
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool truncate;
    } cases[] = {
        {"404", 404, replyLine("1.0.0", "0", {}, 77), false},
        {"500", 500, replyLine("1.0.0", "0", {}, 77), false},
        {"empty", 200, "", false},
        {"too few fields", 200, "1.0.0,0,,,,,4,http://x/a.zip,1,80,h,1,", false},
        {"not a number", 200, "1.0.0,0,,,,,zwei,80,h,1,", false},
        {"truncated", 200, replyLine("1.0.0", "0", {}, 80), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        support::HttpReply r = reply(c.status, c.body);
        // The reply breaks off after 10 bytes, although the whole line would have been valid.
        if (c.truncate) r.truncateAfter = 10;
        server->route("/update", r);
        start();
        harness::advance(kTick);
        ASSERT_TRUE(pumpUntil([&] { return status() == "更新失败！正在尝试重检"; }));
        // The counter is back at 0, so the next tick sends a request at once and does not wait for
        // the time-out.
        EXPECT_EQ(WelcomeScene::checkCounter(), 0);
        EXPECT_FALSE(player::shown(welcome->nodeNewVer));
        // 77 is the value held before any reply. The truncated line carries 80, so a partly used
        // reply would show here.
        EXPECT_EQ(welcome->nextResourceNumber(), 77);  // nothing of it used
        // The server keeps its record across the cases, so the new request is counted from here
        // and not from zero.
        const size_t sent = checks().size();
        harness::advance(kTick);  // the check starts again
        EXPECT_TRUE(pumpUntil([&] { return checks().size() == sent + 1; }));
        harness::director()->reset();
    }
    // A refused connection likewise.
    server->stop();
    start();
    harness::advance(kTick);
    EXPECT_TRUE(pumpUntil([&] { return status() == "更新失败！正在尝试重检"; }));
}

TEST_F(WelcomeSceneTest, PackagesDownloadOneAtATimeAndAdvanceTheResourceNumber) {
    std::vector<std::pair<std::string, int>> packages;
    // Each zip unpacks into its own directory, so the content can be traced back to its package.
    for (int i = 1; i <= 3; ++i) {
        const std::string path = "/pkg/p" + std::to_string(i) + ".zip";
        server->route(path, reply(200, zipWith("dir" + std::to_string(i) + "/f.txt", "content " + std::to_string(i))));
        packages.emplace_back(server->url(path), 10);
    }
    packages.emplace_back(server->url("/pkg/zero.png"), 0);  // a size of 0 shows no percentage
    server->route("/pkg/zero.png", reply(200, "png"));
    routeCheck(replyLine("1.0.0", "0", packages, 81));
    start();
    harness::advance(kTick);
    std::vector<std::string> seen;
    // The condition also collects each new status text as frames go by, because the intermediate
    // counts are gone by the time the update has ended.
    ASSERT_TRUE(pumpUntil([&] {
        std::string s = status();
        if (seen.empty() || seen.back() != s) seen.push_back(s);
        return s == "更新完成！加载配置文件";
    }));
    EXPECT_NE(std::find(seen.begin(), seen.end(), "正在更新 (0/4)"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "正在更新 (2/4)"), seen.end());
    EXPECT_EQ(player::shownText(welcome->ttfVersion), "1.0.0 (81)");
    // The new number is stored once the update is complete. A failed one leaves the old number, as
    // the next test shows.
    EXPECT_EQ(engine::Settings::getInstance()->getInt("res"), 81);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(temp().read("writable/dir" + std::to_string(i) + "/f.txt"), "content " + std::to_string(i));
        // A zip is removed after unpacking, while a file that is not a zip stays as it was
        // downloaded.
        EXPECT_FALSE(temp().exists("writable/p" + std::to_string(i) + ".zip"));
    }
    EXPECT_EQ(temp().read("writable/zero.png"), "png");
    // The percentage is of the package's size in kilobytes; a size of 0 shows none. The update is
    // over and its progress line is off the screen, so the label is read as written, not as shown.
    welcome->updateDownloadProgress(0, 4, 5120);
    // 5120 bytes are 5 KB of the 10 KB given for the first package.
    EXPECT_EQ(harness::textOf(welcome->ttfDataByte), "50.0%");
    welcome->updateDownloadProgress(3, 4, 500);
    // The fourth package has size 0, so the label is left alone and still reads 50.0%.
    EXPECT_EQ(harness::textOf(welcome->ttfDataByte), "50.0%");
    // One request at a time, in order.
    std::vector<std::string> order;
    for (const auto& r : server->requests())
        if (r.path.rfind("/pkg/", 0) == 0) order.push_back(r.path);
    EXPECT_EQ(order, (std::vector<std::string>{"/pkg/p1.zip", "/pkg/p2.zip", "/pkg/p3.zip", "/pkg/zero.png"}));
}

TEST_F(WelcomeSceneTest, FailureOnTheThirdOfFiveFetchesOnlyWhatIsMissingNextTime) {
    std::vector<std::pair<std::string, int>> packages;
    for (int i = 1; i <= 5; ++i) {
        const std::string path = "/pkg/p" + std::to_string(i) + ".zip";
        // The third package is listed in the reply but has no route, so its download fails after
        // two have succeeded.
        if (i != 3) server->route(path, reply(200, zipWith("f" + std::to_string(i) + ".txt", "x")));
        packages.emplace_back(server->url(path), 4);
    }
    routeCheck(replyLine("1.0.0", "0", packages, 82));
    start();
    harness::advance(kTick);
    ASSERT_TRUE(pumpUntil([&] { return status() == "更新失败！正在尝试重检"; }));
    // Two packages are already unpacked, yet the number stays, so the next check asks for the same
    // update again.
    EXPECT_EQ(engine::Settings::getInstance()->getInt("res"), 76);
    EXPECT_EQ(welcome->fetchedCount(), 2);

    // The file becomes available before the retry, and the update reply stays the same.
    server->route("/pkg/p3.zip", reply(200, zipWith("f3.txt", "x")));
    harness::advance(kTick);
    ASSERT_TRUE(pumpUntil([&] { return status() == "更新完成！加载配置文件"; }));
    EXPECT_EQ(engine::Settings::getInstance()->getInt("res"), 82);
    // A fetched package keeps its place in the lists with a placeholder address and a size of 1,
    // so the positions of the others do not shift.
    EXPECT_EQ(welcome->packageNames()[0], WelcomeScene::placeholderAddress());
    EXPECT_EQ(welcome->packageSizes()[1], 1);
    std::vector<std::string> order;
    for (const auto& r : server->requests())
        if (r.path.rfind("/pkg/", 0) == 0) order.push_back(r.path);
    // The first two appear once and the third twice, so the retry starts at the package that
    // failed.
    EXPECT_EQ(order, (std::vector<std::string>{"/pkg/p1.zip", "/pkg/p2.zip", "/pkg/p3.zip", "/pkg/p3.zip",
                                               "/pkg/p4.zip", "/pkg/p5.zip"}));
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(temp().exists("writable/f" + std::to_string(i) + ".txt")) << i;
}

TEST_F(WelcomeSceneTest, CorruptPackageLeavesTheResourceNumber) {
    // The download succeeds and the body begins like a zip, so the failure comes from the
    // unpacking. It must count as a failed update all the same.
    server->route("/pkg/bad.zip", reply(200, "PK\x03\x04 not really a zip"));
    routeCheck(replyLine("1.0.0", "0", {{server->url("/pkg/bad.zip"), 4}}, 83));
    start();
    harness::advance(kTick);
    ASSERT_TRUE(pumpUntil([&] { return status() == "更新失败！正在尝试重检"; }));
    EXPECT_EQ(engine::Settings::getInstance()->getInt("res"), 76);
}

TEST_F(WelcomeSceneTest, OffWifiAsksFirst) {
    // State 1 brings up the question before any package is fetched, whereas with the state of 2
    // the downloads start by themselves.
    support::JavaControl::setDefault("checkNetworkState", "1");
    server->route("/pkg/a.zip", reply(200, zipWith("a.txt", "a")));
    routeCheck(replyLine("1.0.0", "0", {{server->url("/pkg/a.zip"), 4}}, 84));
    start();
    harness::advance(kTick);
    ASSERT_TRUE(pumpUntil([&] { return player::shown(welcome->nodeNoWifi); }));
    EXPECT_EQ(player::shownText(welcome->nodeNoWifi->childAt(0)), "1");
    // The loading display is hidden while the question is open and comes back once the player
    // agrees.
    EXPECT_FALSE(welcome->isLoadingShown());
    ASSERT_TRUE(player::press("onUpdateRes"));
    EXPECT_FALSE(player::shown(welcome->nodeNoWifi));
    EXPECT_TRUE(welcome->isLoadingShown());
    ASSERT_TRUE(pumpUntil([&] { return status() == "更新完成！加载配置文件"; }));
    EXPECT_EQ(engine::Settings::getInstance()->getInt("res"), 84);
}

TEST_F(WelcomeSceneTest, LogUploadAndItsCopy) {
    engine::Settings* s = engine::Settings::getInstance();
    s->setBool("setted", true);
    // Upload needs this consent, and the line above keeps the first-run defaults from taking it
    // away.
    s->setBool("join", true);
    // Names the copy kept from the previous upload, which must be deleted when a new one is made.
    s->setString("log", "old-copy.txt");
    temp().write("writable/old-copy.txt", "uploaded last time");
    temp().write("writable/log.txt", "2023-11-14 22:13:20>> hello\n");
    server->route("/log", reply(200, "ok"));
    routeCheck(replyLine("1.0.0", "0", {}, 77, server->url("/log")));
    start();
    harness::advance(kTick);
    ASSERT_TRUE(pumpUntil([&] { return welcome->isScheduled(&WelcomeScene::toNextScene); }));
    EXPECT_FALSE(temp().exists("writable/old-copy.txt"));
    EXPECT_FALSE(temp().exists("writable/log.txt"));
    const std::string copy = engine::Settings::getInstance()->getString("log");
    // The copy is named after the device and the local time, and the setting remembers it so that
    // the next upload can remove it.
    EXPECT_EQ(copy, "standin-device-0001[" + PlatformServices::localTimeText(0) + "].txt");
    EXPECT_EQ(temp().read("writable/" + copy), "2023-11-14 22:13:20>> hello\n");
    // The log must go out exactly once, as a single form part. Its content is compared with the
    // original text because log.txt is gone by now.
    std::vector<support::HttpRecord> uploads;
    for (const auto& r : server->requests())
        if (r.path == "/log") uploads.push_back(r);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].method, "POST");
    ASSERT_EQ(uploads[0].parts.size(), 1u);
    EXPECT_EQ(uploads[0].parts[0].name, "file");
    EXPECT_EQ(uploads[0].parts[0].contentType, "application/octet-stream");
    EXPECT_EQ(uploads[0].parts[0].content, "2023-11-14 22:13:20>> hello\n");
}

TEST_F(WelcomeSceneTest, NoUploadWithoutOptInAndNoLogNothingButTheNameCleared) {
    engine::Settings::getInstance()->setString("log", "old-copy.txt");
    temp().write("writable/log.txt", "line\n");
    server->route("/log", reply(200, "ok"));
    routeCheck(replyLine("1.0.0", "0", {}, 77, server->url("/log")));
    start();  // first run: join off
    harness::advance(kTick);
    ASSERT_TRUE(pumpUntil([&] { return welcome->isScheduled(&WelcomeScene::toNextScene); }));
    // The log is deleted even though it was not sent.
    EXPECT_FALSE(temp().exists("writable/log.txt"));
    // The fallback "unset" tells a name that was cleared from one that was never stored.
    EXPECT_EQ(engine::Settings::getInstance()->getString("log", "unset"), "");
    for (const auto& r : server->requests()) EXPECT_NE(r.path, "/log");
}

TEST_F(WelcomeSceneTest, TablesLoadThenTheConnectionStartsAndTheHandshakeOpensTheLogin) {
    AppConnect::client()->host = "127.0.0.1";
    // Sends the client to the scripted game server, whose port is known only at run time.
    routeCheck(replyLine("1.0.0", "0", {}, 77, "", "127.0.0.1", peer.port()));
    start();
    harness::advance(kTick);
    // The tables are loaded by a background worker, so the limit is longer than usual.
    ASSERT_TRUE(pumpUntil([&] { return status() == "连接服务器"; }, 30));
    EXPECT_EQ(WelcomeScene::loadingProgress().load(), 101);
    ASSERT_TRUE(peer.waitForFrames(0, std::chrono::milliseconds(10)));
    // The login scene opens only after the game server's handshake reply has been handled, which
    // also takes frames.
    ASSERT_TRUE(pumpUntil([&] {
        engine::Scene* s = harness::runningScene();
        return s && dynamic_cast<LoginScene*>(s->childAt(0)) != nullptr;
    }, 20));
    // Confirms from the server's side that the client did send the handshake.
    bool handshake = false;
    for (const auto& f : peer.frames()) handshake |= f.header.id == 20012;
    EXPECT_TRUE(handshake);
    EXPECT_TRUE(engine::Settings::getInstance()->getBool("fullRes"));
    EXPECT_EQ(Player::getInstance()->gameState, kGameStateLogin);
}

TEST_F(WelcomeSceneTest, RequestTheClientRefusesWaitsForTheTimeOutAFailedOneIsSentOnTheNextTick) {
    // A request the HTTP client will not take counts as outstanding, so it is tried again only
    // after the time-out; a refused connection is a failed reply and the check starts again.
    struct Case {
        // The last field is the tick on which the second attempt is due. All the ticks before it
        // must pass without a new one.
        const char* name;
        std::string address;
        int ticksToNextAttempt;
    } cases[] = {
        {"refused by the client", "ftp://127.0.0.1/update", WelcomeScene::kCheckTimeoutTicks},
        {"refused connection", "http://127.0.0.1:" + std::to_string(support::HttpTestServer::unusedPort()) + "/update", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        temp().write("writable/biz_c.xml",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><biz><item><type>2</type><title>t</title>"
                     "<appId>1</appId><appKey>k</appKey><updateURL>" + c.address +
                         "</updateURL><BillNo>http://127.0.0.1/b</BillNo><BBS>0</BBS><appExt></appExt></item></biz>"
                         "</config>\n");
        // The address is held in memory after the first reading, so the table is dropped to make
        // the next scene read the new file.
        ConfigBIZ::destroyInstance();
        engine::LogRecorder::clear();
        // Neither address leads to the test server, so attempts are counted from the request lines
        // in the log.
        auto attempts = [&] {
            size_t n = 0;
            for (const std::string& line : engine::LogRecorder::logLines())
                if (line.find(c.address + "?version=") != std::string::npos) ++n;
            return n;
        };
        start();
        harness::advance(kTick);
        ASSERT_EQ(attempts(), 1u);
        // Both cases show the failure text at first. They differ in whether the counter starts
        // over or runs on to the time-out.
        ASSERT_TRUE(pumpUntil([&] { return status() == "更新失败！正在尝试重检"; }));
        // Does not run at all for the refused connection, whose second attempt is due on the first
        // tick.
        for (int tick = 1; tick < c.ticksToNextAttempt; ++tick) {
            harness::advance(kTick);
            ASSERT_EQ(attempts(), 1u) << "tick " << tick;
        }
        if (c.ticksToNextAttempt > 1) {
            // The last quiet tick is the one that times out, and the request goes out again on the
            // tick after it.
            EXPECT_EQ(status(), "更新超时！正在尝试重检");
        }
        harness::advance(kTick);
        EXPECT_EQ(attempts(), 2u);
        ASSERT_TRUE(pumpUntil([&] { return status() == "更新失败！正在尝试重检"; }));
        EXPECT_TRUE(checks().empty());
        harness::director()->reset();
    }
}
