// The native-to-Java calls against the stand-in Java part: class paths, names, signatures and
// argument conversion, skipped calls without the activity, and the exit dialog's native.
#include <gtest/gtest.h>

#include "LaunchFixture.h"
#include "Platform/JniBridge.h"
#include "Platform/PlatformServices.h"
#include "Platform/VideoPlayer.h"
#include "engine/Director.h"
#include "support/JavaControl.h"
#include "support/RunUntil.h"

using launchtest::LaunchTest;

namespace {
class BridgeTest : public LaunchTest {};
}  // namespace

// Each wrapper runs once with distinct arguments, and the recorded calls are compared as one
// ordered list. A call added or moved here needs its entry at the same place in the expected list.
TEST_F(BridgeTest, EveryCallReachesItsJavaMethod) {
    support::JavaControl::answer("getDimHeight", "42.5");
    support::JavaControl::answer("checkForStorageSpace", "false");
    support::JavaControl::answer("getUnZipProcess", "37.5");
    EXPECT_EQ(toGetSdDirectory(), temp().writable());
    EXPECT_EQ(toCheckNetWorkState(), 2);
    EXPECT_EQ(toGetDeviceID(), "standin-device-0001");
    // The two integers leave as one string argument, recorded as "x=12-y=-3", so the sign and the
    // separators are part of what Java receives.
    getScaleFactor(12, -3);
    EXPECT_EQ(getVersionJNI(), "1.0.0");
    // The text mixes Chinese characters with a line break to show that the string conversion keeps
    // both. The float 20 is recorded as 20.0.
    EXPECT_FLOAT_EQ(getDimHeightJNI("两行\n文字", 20.f, 300), 42.5f);
    EXPECT_TRUE(initPayKernelJNI());
    startPayJNI(7, "6.00", "CNY", "60 gold", "http://pay/n", 1001, "名字");
    unZipAssetsJNI("");
    setUnZipProcessJNI(12.5f);
    EXPECT_FLOAT_EQ(getUnZipProcessJNI(), 37.5f);
    EXPECT_FALSE(checkForStorageJNI(100));
    ignorTouchEventJNI(true, 0.5f, false);
    loginGameJNI();
    submitGameInfoJNI(1, "a", 2, 3, "b");
    setGameInfoJNI(4, "v");
    loginSdkJNI();
    createFloatMenuJNI();
    showFloatMenuJNI(1.5f, 2.5f, true);
    ucPayJNI(false, 9.5f, 3, "d", "e", "f", "g");
    enterUCUserCenterJNI();
    logoutSDKJNI();
    showSDKToolBarJNI();
    hideSDKToolBarJNI();
    enterPlatformCenterJNI();
    DKLogoff();
    openUrlJNI("http://store.example/app");
    showAnnounceJNI("公告");
    checkAddictionSDKJNI();
    playVideoJNI();
    // Work started by these calls may still be running on Java threads, so it has to end before
    // the record is read.
    ASSERT_TRUE(support::JavaControl::awaitThreads());

    std::vector<std::string> calls;
    // Instance calls look up the activity first. Those lookups are dropped so that the list holds
    // just the calls made above.
    for (const std::string& c : support::JavaControl::calls())
        if (c != "getActivity()") calls.push_back(c);
    const std::vector<std::string> expected = {
        "getSdDirectory()", "checkNetworkState()", "getDeviceID()", "setBackgroundView(x=12-y=-3)",
        "getTavelVersion()", "getDimHeight(两行\n文字,20.0,300)", "initPayEnv()",
        "sendStartPay(7,6.00,CNY,60 gold,http://pay/n,1001,名字)", "unZipAssetsFile()", "setUnZipProcess(12.5)",
        "getUnZipProcess()", "checkForStorageSpace(100)", "toIgnorTouchEvent(true,0.5,false)", "initAndLoginGame()",
        "submitExtendData(1,a,2,3,b)", "setVerifyInfo(4,v)", "sdkLogin()", "createFloatButton()",
        "showFloatButton(1.5,2.5,true)", "pay(false,9.5,3,d,e,f,g)", "enterUserCenter()", "logoutSDK()",
        "showToolBar()", "hideToolBar()", "enterPlatformCenter()", "DuokuLogout()",
        "openUrl(http://store.example/app)", "showScrollLabel(公告)", "checkAddictionSDK()", "playVideo()"};
    EXPECT_EQ(calls, expected);
}

TEST_F(BridgeTest, WithoutTheActivityInstanceCallsAreSkipped) {
    // With the activity gone, an instance call must come back with 0, an empty string or false and
    // must leave no record of its Java method.
    support::JavaControl::removeActivity();
    EXPECT_EQ(toCheckNetWorkState(), 0);
    EXPECT_EQ(toGetDeviceID(), "");
    EXPECT_EQ(getVersionJNI(), "");
    EXPECT_FALSE(initPayKernelJNI());
    openUrlJNI("http://x.example/");
    // Static calls still go through.
    EXPECT_TRUE(checkForStorageJNI(10));
    // Failed activity lookups and the one static call are the two permitted records. Anything else
    // means that an instance method ran after all.
    for (const std::string& c : support::JavaControl::calls())
        EXPECT_TRUE(c == "getActivity()" || c == "checkForStorageSpace(10)") << c;
}

TEST_F(BridgeTest, PlatformServicesForwardAndAdapt) {
    // The negative second argument must arrive as 0.0, not as -2.0.
    PlatformServices::ignorInteractionEvents(true, -2.f, true);
    PlatformServices::setBackground(5, 6);
    PlatformServices::openURL("http://a.example/");
    PlatformServices::announce("hi");
    // The font name does not reach Java, and the width is cut to a whole number: 99.7 is recorded
    // as 99, not 100.
    EXPECT_FLOAT_EQ(PlatformServices::labelDimHeight("a", "Helvetica", 10.f, 99.7f), 10.f);
    EXPECT_EQ(PlatformServices::deviceUDID(), "standin-device-0001");
    EXPECT_EQ(PlatformServices::appVersion(true), "1.0.0");
    EXPECT_EQ(javaCalls("toIgnorTouchEvent"), (std::vector<std::string>{"toIgnorTouchEvent(true,0.0,true)"}));
    EXPECT_EQ(javaCalls("setBackgroundView"), (std::vector<std::string>{"setBackgroundView(x=5-y=6)"}));
    EXPECT_EQ(javaCalls("getDimHeight"), (std::vector<std::string>{"getDimHeight(a,10.0,99)"}));
}

// The fixture sets the failure count back before each test, so the first failing address finds it
// unused.
TEST_F(BridgeTest, NetworkFailureCountIsProcessWide) {
    support::JavaControl::setDefault("checkNetworkState", "0");
    // A null address gets 2 without asking Java at all.
    EXPECT_EQ(PlatformServices::networkEnable(nullptr), 2);
    EXPECT_TRUE(javaCalls("checkNetworkState").empty());
    EXPECT_EQ(PlatformServices::networkEnable("a"), 0);
    EXPECT_EQ(javaCalls("checkNetworkState").size(), 6u);  // the first answer and five repetitions
    support::JavaControl::clearCalls();
    // The repetitions were used up by "a". A different address gets a single question, which shows
    // that the count is not kept per address.
    EXPECT_EQ(PlatformServices::networkEnable("b"), 0);
    EXPECT_EQ(javaCalls("checkNetworkState").size(), 1u);
    support::JavaControl::setDefault("checkNetworkState", "2");
    EXPECT_EQ(PlatformServices::networkEnable("c"), 2);
}

TEST_F(BridgeTest, StorageDirectoryDecidesTheWritablePath) {
    support::JavaControl::setStorageDirectory("/sdcard/standin");
    // The locations are installed again after each change of the storage directory. This first one
    // also shows that a missing trailing slash is added.
    PlatformServices::installFileLocations();
    EXPECT_EQ(PlatformServices::getWriteablePath(), "/sdcard/standin/");
    support::JavaControl::setStorageDirectory("");
    PlatformServices::installFileLocations();
    EXPECT_EQ(PlatformServices::appResourcePath("log.txt"), temp().privateRoot() + "tavel.qorvin.vanu/log.txt");
    // Puts the test's own writable directory back, so that teardown does not work with the
    // directories tried above.
    support::JavaControl::setStorageDirectory(temp().writable());
    PlatformServices::installFileLocations();
}

TEST_F(BridgeTest, VideoPlayerAsksTheActivity) {
    struct Delegate : VideoPlayerDelegate {
        int finished = 0;
        void moviePlaybackFinished() override { ++finished; }
    } delegate;
    VideoPlayer* player = VideoPlayer::sharedInstance();
    player->playMovieWithFile("intro.mp4", &delegate);
    EXPECT_EQ(javaCalls("playVideo"), (std::vector<std::string>{"playVideo()"}));
    EXPECT_FALSE(player->isPlaying());
    // Reports the end of the film directly, in place of the Java side.
    player->impl()->onFinished();
    EXPECT_EQ(delegate.finished, 1);
    // The player is a shared instance and the delegate a local variable, so it must be taken off
    // before the test returns. A further report then leaves the count at 1.
    player->setDelegate(nullptr);
    player->impl()->onFinished();
    EXPECT_EQ(delegate.finished, 1);
    player->setNoSkip(false);
    // No expectation follows, as cancelling just has to run through with no delegate set.
    player->userCancelPlaying();
    player->setNoSkip(true);
}

TEST_F(BridgeTest, ExitDialogEndsTheMainLoop) {
    EXPECT_FALSE(engine::Director::getInstance()->hasEnded());
    support::JavaControl::pressExit();
    // The press is completed on the Java side first, and one frame then lets the director act on
    // it.
    ASSERT_TRUE(support::JavaControl::awaitThreads());
    harness::step(1);
    EXPECT_TRUE(engine::Director::getInstance()->hasEnded());
}
