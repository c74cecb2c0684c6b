// The bridge's operations and exported callbacks reach their Java calls and requests; the SDK login
// result is forwarded to the login server from the main thread.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BIZFixture.h"
#include "Network/AppServer.h"
#include "Platform/BIZInterface.h"
#include "Platform/PlatformLayer.h"
#include "Process/LoginScene.h"
#include "System/Player/Player.h"
#include "engine/Log.h"
#include "engine/MainQueue.h"
#include "engine/Settings.h"
#include "support/JavaControl.h"

using namespace biztest;
using logintest::BodyBuilder;

namespace {

// Short form for the expected frame bodies, so that expectFrame can be given the builder's byte
// vector from within a single expression.
std::vector<uint8_t> bytes(const BodyBuilder& b) { return b.bytes(); }

class BIZInterfaceTest : public BIZTest {};

TEST_F(BIZInterfaceTest, LoginInfoFromAJavaThreadIsSentFromTheMainThreadAtTheNextFrame) {
    connectToLogin();
    // The id goes in as a plain int. The frame expected below carries it twice, once as that int
    // and once as its decimal text.
    fire("sendLoginInfo", 123456789);
    // The Java thread has returned; its work waits in the main-loop queue.
    EXPECT_EQ(engine::MainQueue::pending(), 1u);
    // Nothing may have reached the server yet. A frame here would mean that the Java thread had
    // done the sending itself instead of leaving it to the main loop.
    EXPECT_TRUE(framesOf(m_login, 30007).empty());
    harness::step(1);
    EXPECT_EQ(engine::MainQueue::pending(), 0u);
    // The server receives over a real connection, so the frame is polled for after the step
    // instead of being looked for at once.
    ASSERT_TRUE(waitUntil([&] { return !framesOf(m_login, 30007).empty(); }));
    expectFrame(framesOf(m_login, 30007).front(), 30007,
                bytes(BodyBuilder().i32(12).i32(123456789).str("123456789")));
    // One callback gives one frame. A second one would mean that the queued work ran twice.
    EXPECT_EQ(framesOf(m_login, 30007).size(), 1u);
    // The SDK's user id is the account's credential: it is never written to the log.
    for (const std::string& line : engine::LogRecorder::logLines())
        EXPECT_EQ(line.find("123456789"), std::string::npos) << line;
}

TEST_F(BIZInterfaceTest, LoginStartsTheSdkLogin) {
    BIZInterface* biz = BIZInterface::getInstance();
    biz->onLogin();
    // The bridge's state and the Java call are checked together, because onLogin has to do both.
    EXPECT_EQ(biz->state, kBIZStateLogin);
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{"initAndLoginGame()"}));
    const auto lines = engine::LogRecorder::logLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "loginGameJNI......"), lines.end());
}

// Each operation or exported callback, and the Java calls it makes (none for the empty ones).
struct Forward {
    const char* name;
    std::function<void()> run;
    // The expected calls in order, each written as name(arguments). Whole vectors are compared, so
    // a missing, extra or reordered call fails the row.
    std::vector<std::string> calls;
};

TEST_F(BIZInterfaceTest, EveryOperationAndCallbackReachesItsJavaCall) {
    BIZInterface* biz = BIZInterface::getInstance();
    // Wraps an exported callback as a table entry. After firing it steps one frame, because the
    // callback's work sits in the main queue until then and its Java calls would not be recorded
    // yet.
    auto exported = [](const char* callback, int arg = 0) {
        return [callback, arg] {
            fire(callback, arg);
            harness::step(1);
        };
    };
    // The state is set when the row runs, not when the table is built. Otherwise the home town row
    // would overwrite the login state before either row had run.
    auto inState = [](E_GameState state, std::function<void()> run) {
        return [state, run] {
            Player::getInstance()->setGameState(state);
            run();
        };
    };
    const std::vector<Forward> table = {
        {"onLogOff", [biz] { biz->onLogOff(); }, {"logoutSDK()"}},
        {"logOffCallBack", [biz] { biz->logOffCallBack(); }, {"logoutSDK()"}},
        {"logOffPlatform", [biz] { biz->logOffPlatform(); }, {"logoutSDK()"}},
        {"onBIZCenter", [biz] { biz->onBIZCenter(); }, {"DuokuLogout()"}},
        {"submitGameInfo", [biz] { biz->submitGameInfo(3, "名字", 30, 5, "一区"); }, {"submitExtendData(3,名字,30,5,一区)"}},
        {"setVerifyInfo", [biz] { biz->setVerifyInfo(4, "v1"); }, {"setVerifyInfo(4,v1)"}},
        {"showSDKToolBar", [biz] { biz->showSDKToolBar(); }, {"showToolBar()"}},
        {"hideSDKToolBar", [biz] { biz->hideSDKToolBar(); }, {"hideToolBar()"}},
        {"checkAddiction", [biz] { biz->checkAddiction(); }, {"checkAddictionSDK()"}},
        {"closePageViewCallBack on the login screen", inState(kGameStateLogin, [biz] { biz->closePageViewCallBack(); }),
         {"initAndLoginGame()"}},
        {"closePageViewCallBack in the home town", inState(kGameStateHometown, [biz] { biz->closePageViewCallBack(); }),
         {}},
        {"onRecharge", [biz] { biz->onRecharge(6.0); }, {}},
        {"bindingCallBack", [biz] { biz->bindingCallBack(); }, {}},
        {"removeCallBack", [biz] { biz->removeCallBack(); }, {}},
        {"loginCallBack", [biz] { biz->loginCallBack(); }, {}},
        {"postBillNoCallBack", [biz] { biz->postBillNoCallBack(); }, {}},
        {"closeWebViewCallBack", [biz] { biz->closeWebViewCallBack(); }, {}},
        {"sdkInitAndroid", [biz] { biz->sdkInitAndroid(); }, {}},
        {"sdkInitSuccessCallBack", exported("sdkInitSuccessCallBack"), {"sdkLogin()"}},
        {"nativeLoginResultCallback", exported("nativeLoginResultCallback", 1), {}},
        {"nativeFloatMenuCallback", exported("nativeFloatMenuCallback", 2), {}},
    };
    for (const Forward& row : table) {
        SCOPED_TRACE(row.name);
        // Each row is compared with its own calls alone, so those of the row before are dropped
        // first.
        support::JavaControl::clearCalls();
        row.run();
        // The Java threads must have ended before the calls are compared and the queue is counted,
        // or a late one could change both afterwards.
        ASSERT_TRUE(support::JavaControl::awaitThreads());
        EXPECT_EQ(javaCalls(), row.calls);
        // Work left in the queue would run in a later row's step and be counted against that row.
        EXPECT_EQ(engine::MainQueue::pending(), 0u);
    }
}

TEST_F(BIZInterfaceTest, UndoAddictionIsSentToTheServer) {
    connectToLogin();
    fire("sendUndoAddiction");
    harness::step(1);
    ASSERT_TRUE(waitUntil([&] { return !framesOf(m_login, 23402).empty(); }));
    // The frame has an empty body; its id is the whole message.
    expectFrame(framesOf(m_login, 23402).front(), 23402, {});
}

TEST_F(BIZInterfaceTest, JumpToLoginSceneReturnsToTheLoginScene) {
    harness::runScene(PlatformLayer::create());
    Player::getInstance()->setGameState(kGameStateHometown);
    fire("nativeJumpToLoginScene");
    // Two frames are needed. The first runs the queued callback, which asks for the login scene,
    // and the replacement takes effect at the start of the next.
    harness::step(2);
    ASSERT_NE(harness::runningScene(), nullptr);
    // front() on an empty child list is undefined, so the count is asserted before the first child
    // is taken.
    ASSERT_GT(harness::runningScene()->childrenCount(), 0u);
    EXPECT_NE(dynamic_cast<LoginScene*>(harness::runningScene()->getChildren().front()), nullptr);
    EXPECT_EQ(Player::getInstance()->gameState, kGameStateLogin);
}

TEST_F(BIZInterfaceTest, BuiltInAddressesComeFromTheSettings) {
    // A new instance is made first, so the addresses compared are those it takes from the settings
    // and not ones that an earlier test assigned to its fields.
    BIZInterface::destroyInstance();
    EXPECT_EQ(BIZInterface::getInstance()->notifyAddress, "http://pay.yinyue.example:8081/appstore.jsp");
    EXPECT_EQ(BIZInterface::getInstance()->defaultLoginServer, "127.0.0.1");
    engine::Settings::getInstance()->setString("payNotifyAddress", "https://pay.example/n.jsp");
    engine::Settings::getInstance()->setString("loginServer", "login.example");
    // Made anew after the settings were written, so that the second pair of checks sees the new
    // values.
    BIZInterface::destroyInstance();
    EXPECT_EQ(BIZInterface::getInstance()->notifyAddress, "https://pay.example/n.jsp");
    EXPECT_EQ(BIZInterface::getInstance()->defaultLoginServer, "login.example");
}

}  // namespace
