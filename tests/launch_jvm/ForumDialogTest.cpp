// The confirm dialog's Java-side roads: the forum address goes to the system browser only when it
// is a well-formed web address, and the play-time notice asks for the SDK's check.
#include <gtest/gtest.h>

#include <fstream>

#include "LaunchFixture.h"
#include "Common/TipsSmall.h"
#include "Config/ConfigTable.h"
#include "Platform/PlatformLayer.h"
#include "support/EngineHarness.h"
#include "support/JavaControl.h"
#include "Platform/ShownNodes.h"
#include "support/PlayerView.h"

namespace launchtest {
namespace {

class ForumDialogTest : public LaunchTest {
protected:
    // Touches the dialog's confirm where it is shown, down and up with no frame run: this fixture has
    // no game connection, and the Java side's answers to the dialog's calls, run on a frame, would
    // try the connection and take the game back to the login screen.
    static ::testing::AssertionResult confirm() {
        engine::Control* button = player::button("onConfirm");
        if (!button) return ::testing::AssertionFailure() << "no shown confirm";
        const engine::Point at = ShownNodes::centreOf(button);
        harness::touchDown(1, at);
        harness::touchUp(1, at);
        return ::testing::AssertionSuccess();
    }
    void writeForum(const std::string& address) {
        configregistry::destroyAll();
        std::ofstream(temp().writable() + "biz_c.xml")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n  <biz>\n"
            << "    <item><type>12</type><title>t</title><appId>1</appId><appKey>k</appKey><updateURL></updateURL>"
            << "<BillNo></BillNo><BBS>" << address << "</BBS><appExt></appExt></item>\n  </biz>\n</config>\n";
    }
    void TearDown() override {
        configregistry::destroyAll();
        LaunchTest::TearDown();
    }
};

TEST_F(ForumDialogTest, OnlyAWebAddressLeavesForTheBrowser) {
    struct Case {
        const char* address;
        bool opened;
    } cases[] = {
        {"http://bbs.yinyue.example/forum", true},
        {"https://bbs.yinyue.example/", true},
        {"0", false},
        {"javascript:alert(1)", false},
        {"file:///data/data/app/shared_prefs", false},
        {"", false},
    };
    auto* screen = PlatformLayer::create();
    harness::runScene(screen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        writeForum(c.address);
        support::JavaControl::clearCalls();
        TipsSmall* dialog = presentTipsSmall(screen, 1, [](TipsSmall* d) { d->setTipType(kTipSmallForum); });
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(confirm());
        EXPECT_EQ(screen->getChildByTag(kTagTipsSmall), nullptr);
        const auto opened = javaCalls("openUrl");
        if (c.opened) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0], std::string("openUrl(") + c.address + ")");
        } else {
            EXPECT_TRUE(opened.empty());
        }
        EXPECT_TRUE(javaCalls("checkAddictionSDK").empty());
    }
}

TEST_F(ForumDialogTest, ThePlayTimeNoticeAsksForTheCheckAndCloses) {
    auto* screen = PlatformLayer::create();
    harness::runScene(screen);
    support::JavaControl::clearCalls();
    TipsSmall* dialog =
        presentTipsSmall(screen, 11, [](TipsSmall* d) { ASSERT_NE(d->displayNodeWithTag(kTipSmallAddiction), nullptr); });
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(confirm());
    EXPECT_EQ(javaCalls("checkAddictionSDK"), (std::vector<std::string>{"checkAddictionSDK()"}));
    EXPECT_TRUE(javaCalls("openUrl").empty());
    EXPECT_EQ(screen->getChildByTag(kTagTipsSmall), nullptr);
    EXPECT_TRUE(screen->isAcceptTouch());
}

}  // namespace
}  // namespace launchtest
