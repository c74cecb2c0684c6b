#include <gtest/gtest.h>

#include <thread>

#include "JvmNatives.h"
#include "engine/FileUtils.h"
#include "engine/Jni.h"
#include "engine/Log.h"
#include "engine/MainQueue.h"
#include "support/JavaControl.h"
#include "support/TempDir.h"
#include "support/ZipBuilder.h"

namespace jni = engine::jni;
using support::JavaControl;

namespace {

// JNI class names use slashes in place of dots.
constexpr const char* kActivity = "tavel/qorvin/vanu/TavelAndroid";

class JniTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stops the log from being echoed while it is still recorded, because one test searches
        // the recorded lines.
        engine::LogRecorder::setEcho(false);
        engine::LogRecorder::clear();
        engine::MainQueue::clear();
        JavaControl::reset();
        jvmtest::clearNativeCalls();
    }
    void TearDown() override {
        // A Java thread that outlived its test would write its calls into the next one's record,
        // after that one had cleared it.
        EXPECT_TRUE(JavaControl::awaitThreads());
        JNIEnv* env = jni::env();
        ASSERT_NE(env, nullptr);
        EXPECT_FALSE(env->ExceptionCheck());  // nothing left pending by the code under test
    }
    // The activity, as the system reaches it: static getActivity, then instance calls.
    jni::LocalRef activity() {
        // This call is recorded too, so the expected lists of tests that use it begin with
        // "getActivity()". After removeActivity the reference comes back empty.
        return jni::callObject(jni::staticMethod(kActivity, "getActivity", "()Ljava/lang/Object;"), nullptr);
    }
    support::TempDir dir;
};

TEST_F(JniTest, StaticCallsWithExactSignatures) {
    JavaControl::setStorageDirectory(dir.path() + "sd");
    auto sd = jni::staticMethod("tavel/qorvin/vanu/JniGetSDDirectory", "getSdDirectory", "()Ljava/lang/String;");
    ASSERT_TRUE(sd);
    EXPECT_EQ(jni::callString(sd, nullptr), dir.path() + "sd");
    JavaControl::answer("getSdDirectory", "");  // one scripted answer, then the default again
    EXPECT_EQ(jni::callString(sd, nullptr), "");
    EXPECT_EQ(jni::callString(sd, nullptr), dir.path() + "sd");

    auto setProgress = jni::staticMethod("tavel/qorvin/vanu/FileUtils", "setUnZipProcess", "(F)V");
    auto getProgress = jni::staticMethod("tavel/qorvin/vanu/FileUtils", "getUnZipProcess", "()F");
    // The value is kept on the Java side between the two calls, so the float has to cross unharmed
    // in both directions.
    jni::callVoid(setProgress, nullptr, 42.5f);
    EXPECT_FLOAT_EQ(jni::callFloat(getProgress, nullptr), 42.5f);

    EXPECT_TRUE(jni::callBoolean(jni::staticMethod(kActivity, "checkForStorageSpace", "(I)Z"), nullptr, 50));
    JavaControl::answer("checkForStorageSpace", "false");
    EXPECT_FALSE(jni::callBoolean(jni::staticMethod(kActivity, "checkForStorageSpace", "(I)Z"), nullptr, 50));

    // Numbers and strings are mixed so that an argument in the wrong slot would show up in the
    // recorded text.
    jni::callVoid(jni::staticMethod("cn/uc/gamesdk/jni/UCGameSdk", "submitExtendData",
                                    "(ILjava/lang/String;IILjava/lang/String;)V"),
                  nullptr, 1, std::string("英雄"), 30, 7, std::string("七区"));
    jni::callVoid(jni::staticMethod("tavel/qorvin/vanu/GameInfo", "setVerifyInfo", "(ILjava/lang/String;)V"), nullptr,
                  3, std::string("abc"));
    jni::callVoid(jni::staticMethod("tavel/qorvin/vanu/ExitDialog", "showTipDialog", "()V"), nullptr);
    // A lookup leaves no trace, just the calls do: getSdDirectory was looked up once but called
    // three times, so it is listed three times, the scripted empty answer included.
    EXPECT_EQ(JavaControl::calls(),
              (std::vector<std::string>{"getSdDirectory()", "getSdDirectory()", "getSdDirectory()", "setUnZipProcess(42.5)",
                                        "getUnZipProcess()", "checkForStorageSpace(50)", "checkForStorageSpace(50)",
                                        "submitExtendData(1,英雄,30,7,七区)", "setVerifyInfo(3,abc)", "showTipDialog()"}));
}

// The expected heights fit a rule where a wide character takes the full size and a Latin letter
// half of it. Text breaks when the next character would pass the width.
TEST_F(JniTest, DimHeightIsLinesTimesSize) {
    // For "中文ab" at size 24 and width 30, 中 fills a line with 24, 文 starts a second, and a would
    // make 36, so "ab" takes a third: 3 × 24 = 72. At size 10 and width 20, "abcd" is exactly 4 ×
    // 5 = 20 and stays on one line, while "abcde" needs 25 and wraps to two.
    struct Case {
        std::string text;
        float size;
        // Zero means no wrapping, so line breaks alone count: "a\nb\nc" at size 20 gives 60. An
        // empty text still takes one line.
        int width;
        float height;
    } cases[] = {
        {"abc", 24, 0, 24},          {"a\nb\nc", 20, 0, 60},     {"中文ab", 24, 30, 72},
        {"abcd", 10, 20, 10},        {"abcde", 10, 20, 20},      {"\xF0\x9F\x98\x80", 10, 15, 10},  // one wide character
        {"", 12, 100, 12},
    };
    auto m = jni::staticMethod(kActivity, "getDimHeight", "(Ljava/lang/String;FI)F");
    ASSERT_TRUE(m);
    for (const auto& c : cases) EXPECT_FLOAT_EQ(jni::callFloat(m, nullptr, c.text, c.size, c.width), c.height) << c.text;
}

TEST_F(JniTest, InstanceCallsOnTheActivity) {
    jni::LocalRef act = activity();
    ASSERT_TRUE(act);
    auto net = jni::method(kActivity, "checkNetworkState", "()I");
    ASSERT_TRUE(net);
    JavaControl::answer("checkNetworkState", "0");
    EXPECT_EQ(jni::callInt(net, act.get()), 0);
    EXPECT_EQ(jni::callInt(net, act.get()), 2);  // the default
    EXPECT_EQ(jni::callString(jni::method(kActivity, "getDeviceID", "()Ljava/lang/String;"), act.get()),
              "standin-device-0001");
    EXPECT_TRUE(jni::callBoolean(jni::method(kActivity, "initPayEnv", "()Z"), act.get()));
    jni::callVoid(jni::method(kActivity, "setBackgroundView", "(Ljava/lang/String;)V"), act.get(), "x=0-y=60");
    // A float between two booleans shows that arguments of different widths each keep their place.
    jni::callVoid(jni::method(kActivity, "toIgnorTouchEvent", "(ZFZ)V"), act.get(), true, 0.5f, false);
    // The longest mix here, with an int at the front and another between strings. The signature
    // must list the types in just this order, since JNI finds a method by the exact text.
    jni::callVoid(jni::method(kActivity, "sendStartPay",
                              "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;)V"),
                  act.get(), 77, "6.00", "金币", "60金币", "http://127.0.0.1:8081/appstore.jsp", 1234, "name");
    EXPECT_EQ(JavaControl::calls(),
              (std::vector<std::string>{"getActivity()", "checkNetworkState()", "checkNetworkState()", "getDeviceID()",
                                        "initPayEnv()", "setBackgroundView(x=0-y=60)", "toIgnorTouchEvent(true,0.5,false)",
                                        "sendStartPay(77,6.00,金币,60金币,http://127.0.0.1:8081/appstore.jsp,1234,name)"}));
}

// Looks the methods up without calling them, so a changed name, type or static flag on either side
// shows here even where no other test makes the call.
TEST_F(JniTest, EveryDeclaredMethodHasItsSignature) {
    struct Case {
        const char* cls;
        const char* name;
        const char* sig;
        // JNI has separate lookups for static and instance methods, and one does not find what
        // belongs to the other, so the flag chooses between them.
        bool isStatic;
    } cases[] = {
        {"tavel/qorvin/vanu/JniGetSDDirectory", "getSdDirectory", "()Ljava/lang/String;", true},
        {kActivity, "getActivity", "()Ljava/lang/Object;", true},
        {kActivity, "checkNetworkState", "()I", false},
        {kActivity, "getDeviceID", "()Ljava/lang/String;", false},
        {kActivity, "setBackgroundView", "(Ljava/lang/String;)V", false},
        {"tavel/qorvin/vanu/ExitDialog", "showTipDialog", "()V", true},
        {kActivity, "getTavelVersion", "()Ljava/lang/String;", false},
        {kActivity, "getDimHeight", "(Ljava/lang/String;FI)F", true},
        {kActivity, "initPayEnv", "()Z", false},
        {kActivity, "sendStartPay",
         "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;)V", false},
        {kActivity, "unZipAssetsFile", "(Ljava/lang/String;)V", false},
        {"tavel/qorvin/vanu/FileUtils", "setUnZipProcess", "(F)V", true},
        {"tavel/qorvin/vanu/FileUtils", "getUnZipProcess", "()F", true},
        {kActivity, "checkForStorageSpace", "(I)Z", true},
        {kActivity, "toIgnorTouchEvent", "(ZFZ)V", false},
        {kActivity, "initAndLoginGame", "()V", false},
        {"cn/uc/gamesdk/jni/UCGameSdk", "submitExtendData", "(ILjava/lang/String;IILjava/lang/String;)V", true},
        {"tavel/qorvin/vanu/GameInfo", "setVerifyInfo", "(ILjava/lang/String;)V", true},
        {kActivity, "sdkLogin", "()V", false},
        {"cn/uc/gamesdk/jni/UCGameSdk", "createFloatButton", "()V", true},
        {"cn/uc/gamesdk/jni/UCGameSdk", "showFloatButton", "(FFZ)V", true},
        {"cn/uc/gamesdk/jni/UCGameSdk", "pay",
         "(ZFILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", true},
        {"cn/uc/gamesdk/jni/UCGameSdk", "enterUserCenter", "()V", true},
        {kActivity, "logoutSDK", "()V", false},
        {kActivity, "showToolBar", "()V", false},
        {kActivity, "hideToolBar", "()V", false},
        {kActivity, "enterPlatformCenter", "()V", false},
        {kActivity, "DuokuLogout", "()V", false},
        {kActivity, "openUrl", "(Ljava/lang/String;)V", false},
        {kActivity, "showScrollLabel", "(Ljava/lang/String;)V", false},
        {kActivity, "checkAddictionSDK", "()V", false},
        {kActivity, "playVideo", "()V", false},
    };
    for (const auto& c : cases) {
        jni::Method m = c.isStatic ? jni::staticMethod(c.cls, c.name, c.sig) : jni::method(c.cls, c.name, c.sig);
        // The message joins class, name and signature, which tells the failing row without a
        // debugger.
        EXPECT_TRUE(m) << c.cls << "." << c.name << c.sig;
    }
}

// A failed lookup gives an empty Method that can still be called: it does nothing and returns the
// empty value of its type.
TEST_F(JniTest, MissingClassMethodOrSignatureIsSkipped) {
    struct Case {
        const char* cls;
        const char* name;
        const char* sig;
    } cases[] = {
        {"tavel/qorvin/vanu/NoSuchClass", "getSdDirectory", "()Ljava/lang/String;"},
        {"tavel/qorvin/vanu/JniGetSDDirectory", "noSuchMethod", "()Ljava/lang/String;"},
        {"tavel/qorvin/vanu/JniGetSDDirectory", "getSdDirectory", "()I"},         // wrong signature
        {"tavel/qorvin/vanu/JniGetSDDirectory", "getSdDirectory", "not a sig"},
        {kActivity, "checkNetworkState", "()I"},                                   // instance method, static lookup
    };
    for (const auto& c : cases) {
        jni::Method m = jni::staticMethod(c.cls, c.name, c.sig);
        EXPECT_FALSE(m) << c.name;
        EXPECT_EQ(jni::callString(m, nullptr), "");
        EXPECT_EQ(jni::callInt(m, nullptr), 0);
        // A failed JNI lookup raises a Java error, and with one pending most further JNI calls are
        // not allowed. The helper has to clear it itself, or the next round of this loop would
        // already start in that state.
        EXPECT_FALSE(jni::env()->ExceptionCheck());
    }
    jni::LocalRef act = activity();
    jni::Method missing = jni::method(kActivity, "checkNetworkStatus", "()I");
    EXPECT_FALSE(missing);
    // Here the object is present and the method is missing, the reverse of the test with the
    // removed activity. Both must end in the zero result.
    EXPECT_EQ(jni::callInt(missing, act.get()), 0);
    EXPECT_EQ(JavaControl::calls(), (std::vector<std::string>{"getActivity()"}));  // nothing else was called
}

TEST_F(JniTest, MissingActivitySkipsInstanceCalls) {
    // From here getActivity answers with null, as it would before an activity exists.
    JavaControl::removeActivity();
    jni::LocalRef act = activity();
    EXPECT_FALSE(act);
    jni::Method net = jni::method(kActivity, "checkNetworkState", "()I");
    ASSERT_TRUE(net);  // the method exists, there is just nothing to call it on
    EXPECT_EQ(jni::callInt(net, act.get()), 0);
    jni::callVoid(jni::method(kActivity, "sdkLogin", "()V"), act.get());
    // The two instance calls left no record, so they were dropped before reaching Java and not
    // merely answered with a default.
    EXPECT_EQ(JavaControl::calls(), (std::vector<std::string>{"getActivity()"}));
}

TEST_F(JniTest, StringsKeepFourByteCharactersBothWays) {
    const std::string text = "a\xF0\x9F\x98\x80中\xF0\xA0\x80\x80z";  // 😀 and 𠀀 need surrogate pairs in Java
    jni::LocalRef act = activity();
    // JNI's own UTF functions use a modified UTF-8 that has no four-byte form, so such characters
    // survive only if the helper converts through UTF-16.
    jni::callVoid(jni::method(kActivity, "showScrollLabel", "(Ljava/lang/String;)V"), act.get(), text);
    auto calls = JavaControl::calls();
    // The first entry is the getActivity call, the second the one under test.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], "showScrollLabel(" + text + ")");

    JNIEnv* env = jni::env();
    jni::LocalRef js = jni::newString(env, text);
    EXPECT_EQ(env->GetStringLength(static_cast<jstring>(js.get())), 7);  // a, 2 + 1 + 2 units, z
    EXPECT_EQ(jni::toString(env, static_cast<jstring>(js.get())), text);
    // Sends the same text the other way, as a return value coming from Java.
    JavaControl::answer("getTavelVersion", text);
    EXPECT_EQ(jni::callString(jni::method(kActivity, "getTavelVersion", "()Ljava/lang/String;"), act.get()), text);
}

TEST_F(JniTest, JavaExceptionIsReportedClearedAndGivesTheEmptyResult) {
    // setUnzipSteps(null) throws a NullPointerException inside Java.
    jni::callVoid(jni::staticMethod("standin/Control", "setUnzipSteps", "([F)V"), nullptr, static_cast<jobject>(nullptr));
    // The helper must clear the exception after logging it, or the calls further down would run
    // with it pending.
    EXPECT_FALSE(jni::env()->ExceptionCheck());
    bool reported = false;
    // Any line with the word counts, so the wording of the message is free. SetUp emptied the log,
    // so the line must stem from this test.
    for (const auto& line : engine::LogRecorder::logLines()) reported |= line.find("exception") != std::string::npos;
    EXPECT_TRUE(reported);
    JavaControl::answer("checkNetworkState", "not a number");  // falls back to the default
    jni::LocalRef act = activity();
    EXPECT_EQ(jni::callInt(jni::method(kActivity, "checkNetworkState", "()I"), act.get()), 2);
}

TEST_F(JniTest, OtherThreadsAreAttachedAndCanCall) {
    JavaControl::setStorageDirectory("/from/thread");
    // Asks Java itself how many threads it knows. The call attaches the calling thread if need be,
    // so a new native thread counts itself: it sees one more than the main thread did before.
    auto javaThreads = [] { return jni::callInt(jni::staticMethod("java/lang/Thread", "activeCount", "()I"), nullptr); };
    const int before = javaThreads();
    std::string seen;
    int during = 0;
    std::thread t([&] {
        during = javaThreads();
        seen = jni::callString(
            jni::staticMethod("tavel/qorvin/vanu/JniGetSDDirectory", "getSdDirectory", "()Ljava/lang/String;"), nullptr);
    });
    // The join lets the two plain variables be read without a lock, and it makes sure that the
    // thread's end, and with it the detaching, is over before the last count.
    t.join();
    EXPECT_EQ(seen, "/from/thread");
    EXPECT_EQ(during, before + 1);   // attached while it called
    EXPECT_EQ(javaThreads(), before);  // and detached when it ended
}

TEST_F(JniTest, ScriptedNativeCallbackRunsOnAJavaThreadAndReachesTheMainThread) {
    JavaControl::onCall("sdkLogin", "sendLoginInfo", 123456789);
    JavaControl::onCall("playVideo", "movieFinishCallBack");
    jni::LocalRef act = activity();
    jni::callVoid(jni::method(kActivity, "sdkLogin", "()V"), act.get());
    jni::callVoid(jni::method(kActivity, "playVideo", "()V"), act.get());
    JavaControl::pressExit();
    // The callbacks come on threads of their own, so the record is complete only after those
    // threads have ended.
    ASSERT_TRUE(JavaControl::awaitThreads());
    auto calls = jvmtest::nativeCalls();
    ASSERT_EQ(calls.size(), 3u);
    for (const auto& c : calls) EXPECT_NE(c.thread, std::this_thread::get_id()) << c.name;
    EXPECT_TRUE(jvmtest::mainThreadNotes().empty());  // nothing runs before the main thread drains
    engine::MainQueue::drain();
    auto notes = jvmtest::mainThreadNotes();
    // The three threads may post in any order, so the notes are sorted before they are compared.
    // Needs to follow the drain, which is what fills them.
    std::sort(notes.begin(), notes.end());
    EXPECT_EQ(notes, (std::vector<std::string>{"exitGame(0)", "movieFinishCallBack(0)", "sendLoginInfo(123456789)"}));
}

TEST_F(JniTest, UnboundNativeIsReportedNotFatal) {
    JavaControl::fire("payResult");  // no native bound in this binary
    ASSERT_TRUE(JavaControl::awaitThreads());
    auto fired = JavaControl::firedCallbacks();
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_NE(fired[0].find("payResult(0) failed: java.lang.UnsatisfiedLinkError"), std::string::npos) << fired[0];
}

TEST_F(JniTest, UnzipAssetsUnpacksIntoTheStorageDirectoryRaisingTheProgressTo100) {
    // Entries under assets/ are unpacked with that prefix taken off, so "assets/sub/b.xml" ends up
    // as "sub/b.xml". The entry under lib/ must be left out.
    support::ZipBuilder()
        .add("assets/a.txt", "A")
        .add("assets/sub/b.xml", "<b/>")
        .add("lib/x.so", "not an asset")
        .write(dir.packagePath());
    JavaControl::setPackagePath(dir.packagePath());
    JavaControl::setStorageDirectory(dir.writable());
    JavaControl::setUnzipSteps({30, 60, 100});
    jni::LocalRef act = activity();
    jni::callVoid(jni::method(kActivity, "unZipAssetsFile", "(Ljava/lang/String;)V"), act.get(), "");
    // The unpacking goes on after the call returns, so the files and the progress may be read only
    // once its thread is done.
    ASSERT_TRUE(JavaControl::awaitThreads());
    EXPECT_EQ(dir.read("writable/a.txt"), "A");
    EXPECT_EQ(dir.read("writable/sub/b.xml"), "<b/>");
    EXPECT_FALSE(dir.exists("writable/x.so"));
    EXPECT_FLOAT_EQ(
        jni::callFloat(jni::staticMethod("tavel/qorvin/vanu/FileUtils", "getUnZipProcess", "()F"), nullptr), 100.0f);
}

}  // namespace
