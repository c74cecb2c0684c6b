// The older home HUD and its expandable menu, built and driven as classes (no screen creates them).
#include <cstdio>

#include "Common/MainUILayer.h"
#include "Config/TextTables.h"
#include "HudFixture.h"
#include "support/PlayerView.h"
#include "Network/ResponseHelpers.h"
#include "System/Hometown/HomeUILayer.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace logintest {
namespace {

// The two tests of the menu alone attach it to a bare PlatformLayer in the campaign state, because
// at home it would start open. The tests that read or press the HUD itself go through
// openOldHud().
class OldHudTest : public HudTest {
protected:
    // openHome() has to come first, since m_home is the parent the HUD is attached to. A null
    // layer is returned unattached, so callers assert on the result before using it. Player values
    // the HUD should show are set before this call.
    HomeUILayer* openOldHud() {
        openHome();
        HomeUILayer* old = HomeUILayer::layer();
        if (old) m_home->addChild(old, 20);
        return old;
    }
    // The inner cast serves as the search test: the first node under the HUD that is a MainUILayer
    // matches. The outer cast passes a null result through.
    static MainUILayer* menuOf(HomeUILayer* old) {
        return dynamic_cast<MainUILayer*>(harness::findNode(old, [](engine::Node* n) { return dynamic_cast<MainUILayer*>(n); }));
    }
};

TEST_F(OldHudTest, OutsideHomeTheMenuStartsFoldedAndUnfoldsWithAnOvershoot) {
    Player* p = Player::getInstance();
    // Function 10 is left out on purpose, so that one button under nodeOptionR can be checked to
    // stay hidden after unfolding. The ids are also added out of numeric order.
    for (int id : {9, 12, 11, 14}) p->appendOpenFunc(id);
    harness::runScene(PlatformLayer::create());
    // The state must be set before the menu is built and attached, because it decides whether the
    // menu starts folded, as here, or open, as at home.
    p->gameState = kGameStateCampaign;
    MainUILayer* menu = MainUILayer::layer();
    ASSERT_NE(menu, nullptr);
    response::runningLayer()->addChild(menu);
    EXPECT_FALSE(menu->isOpen());
    EXPECT_FLOAT_EQ(menu->sprControl->getRotation(), -45.f);
    for (engine::Node* b : menu->nodeOptionR->getChildren()) EXPECT_FALSE(player::shown(b)) << b->getTag();
    // The toggle, touched where it is shown; the frames after the touch are the test's own.
    engine::Control* toggle = player::button("onSwitchOption");
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(player::reaches(harness::worldCenter(toggle), toggle));
    harness::tap(toggle);
    engine::Node* up2 = menu->nodeOptionR->getChildByTag(12);  // the second opened one upwards
    engine::Node* left1 = menu->nodeOptionB->getChildByTag(11);
    // Slots lie 100 apart, and the unfolding first runs 5% too far: the second button upwards
    // reaches 2 x 105 = 210 and the first to the left reaches -105. One step of exactly 0.3 s
    // lands on that peak; another 0.05 s brings them back to 200 and -100.
    harness::stepDt(0.3, 1);
    EXPECT_NEAR(up2->getPositionY(), 210.f, 0.01);
    EXPECT_NEAR(left1->getPositionX(), -105.f, 0.01);
    harness::stepDt(0.05, 1);
    EXPECT_NEAR(up2->getPositionY(), 200.f, 0.01);
    EXPECT_NEAR(left1->getPositionX(), -100.f, 0.01);
    EXPECT_FALSE(player::shown(menu->nodeOptionR->getChildByTag(10))) << "not opened, never shown";
    EXPECT_NEAR(menu->sprControl->getRotation(), 0.f, 0.01);
    // Folding, once the toggle's cool-down has passed: back to the roots, then hidden.
    harness::stepDt(0.2, 1);
    // By now 0.3 + 0.05 + 0.2 = 0.55 s have passed since the first touch, and the toggle must take
    // touches again before the second tap can mean anything.
    ASSERT_TRUE(player::reaches(harness::worldCenter(toggle), toggle));
    harness::tap(toggle);
    harness::stepDt(0.31, 1);
    EXPECT_FALSE(player::shown(up2));
    EXPECT_NEAR(up2->getPositionY(), 0.f, 0.01);
}

TEST_F(OldHudTest, OpeningAFunctionOnAFoldedMenuUnfoldsItAndChecksTheTutorialLater) {
    Player* p = Player::getInstance();
    p->appendOpenFunc(9);
    harness::runScene(PlatformLayer::create());
    p->gameState = kGameStateCampaign;
    MainUILayer* menu = MainUILayer::layer();
    ASSERT_NE(menu, nullptr);
    response::runningLayer()->addChild(menu);
    menu->openFunction(9);
    EXPECT_TRUE(menu->isOpen());
    // The check is a one-shot timer: it is pending right after openFunction() and must have
    // removed itself once 0.6 s have passed.
    EXPECT_TRUE(menu->isScheduled(&MainUILayer::checkTutorial));
    harness::stepDt(0.6, 1);
    EXPECT_FALSE(menu->isScheduled(&MainUILayer::checkTutorial));
}

TEST_F(OldHudTest, AtHomeTheMenuStartsOpenAndTheHudShowsStaminaAsAFraction) {
    Player* p = Player::getInstance();
    p->stamina = 30;
    p->staminaCap = 120;
    p->appendOpenFunc(9);
    HomeUILayer* old = openOldHud();
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(player::shownText(old->ttfPower), "30/120");
    // 30 / 120 = 0.25, used directly as the horizontal scale of the bar.
    EXPECT_FLOAT_EQ(old->sprPower->getScaleX(), 0.25f);
    EXPECT_TRUE(player::shown(old->btnState));
    EXPECT_FALSE(player::shown(old->btnMission));
    MainUILayer* menu = menuOf(old);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isOpen());
    // A maximum of 0 leaves the bar alone.
    p->staminaCap = 0;
    // The text still follows the new maximum, while the bar keeps its earlier 0.25 because there
    // is no ratio to compute with a divisor of 0.
    old->updateInfo();
    EXPECT_EQ(player::shownText(old->ttfPower), "30/0");
    EXPECT_FLOAT_EQ(old->sprPower->getScaleX(), 0.25f);
    EXPECT_EQ(asserts(), 0);
}

TEST(OldHudChatLine, OtherSendersOutsideThePrivateChannelShareOneFormat) {
    // The expected lines show how the numbers are used: channel, own id, sender id, receiver id.
    // In channel 4, sender 9 writing to own id 1 gives "Ann对我说", and own id 1 writing to 9 gives
    // "我对Bob说".
    EXPECT_EQ(HomeUILayer::chatLine(4, 1, 9, 1, "私", "Ann", "Bob", "hi"), "[私] Ann对我说:hi");
    EXPECT_EQ(HomeUILayer::chatLine(4, 1, 1, 9, "私", "Ann", "Bob", "hi"), "[私] 我对Bob说:hi");
    EXPECT_EQ(HomeUILayer::chatLine(1, 1, 1, 0, "世", "Ann", "", "hi"), "[世] 我说:hi");
    EXPECT_EQ(HomeUILayer::chatLine(1, 1, 9, 0, "世", "Ann", "", "hi"), "[世] Ann:hi");
    // A sender id of 0 is treated like any other id that differs from the player's own, so the
    // name is still printed.
    EXPECT_EQ(HomeUILayer::chatLine(1, 1, 0, 0, "世", "Ann", "", "hi"), "[世] Ann:hi");
}

TEST_F(OldHudTest, ItsButtonsSendTheirRequests) {
    HomeUILayer* old = openOldHud();
    ASSERT_NE(old, nullptr);
    struct Case {
        const char* selector;
        std::vector<std::pair<uint16_t, Bytes>> frames;
    };
    // The two gift buttons share request 21601 and differ only in the second integer, 2 or 3, so
    // the bodies are compared as well as the ids.
    const Case cases[] = {
        {"onBattle", {{21001, {}}}},
        {"onState", {{20114, {}}}},
        {"onGift", {{21601, BodyBuilder().i32(0).i32(2).bytes()}}},
        {"onGiftRecharge", {{21601, BodyBuilder().i32(0).i32(3).bytes()}}},
        {"onMission", {{21501, {}}}},
        {"onRecharge", {{21401, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selector);
        settle();
        // No scene or reply creates this older HUD, so no player meets its buttons: they run directly.
        engine::ControlHandler h = old->resolveSelector(c.selector);
        ASSERT_TRUE(h);
        h(old, 0);
        const auto sent = newFrames();
        // The sizes must match before the loop below, which indexes c.frames by the position in
        // sent.
        ASSERT_EQ(sent.size(), c.frames.size());
        for (size_t i = 0; i < sent.size(); ++i) expectFrame(sent[i], c.frames[i].first, c.frames[i].second);
    }
    EXPECT_EQ(Player::getInstance()->queueSelector, 1);
}

TEST_F(OldHudTest, TheForumButtonOpensOnlyAWebAddress) {
    std::FILE* f = std::fopen((engine::FileUtils::getInstance()->getWritablePath() + "biz_c.xml").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><biz>\n"
               "<item><type>12</type><title>t</title><appId>1</appId><appKey>k</appKey><updateURL>u</updateURL>"
               "<BillNo>b</BillNo><BBS>javascript:alert(1)</BBS><appExt></appExt></item>\n</biz></config>\n", f);
    std::fclose(f);
    // The configuration object is dropped after the file is closed, so that the HUD built next
    // reads the entry just written.
    ConfigBIZ::destroyInstance();
    HomeUILayer* old = openOldHud();
    ASSERT_NE(old, nullptr);
    // The button is shown for whatever address is configured; the refusal comes only when it is
    // pressed.
    EXPECT_TRUE(player::shown(old->btnBBS));
    engine::LogRecorder::clear();
    ASSERT_TRUE(player::press("onBBS"));
    bool refused = false;
    for (const std::string& l : engine::LogRecorder::logLines())
        if (l.find("not opened") != std::string::npos) refused = true;
    EXPECT_TRUE(refused);
    ConfigBIZ::destroyInstance();
}

}  // namespace
}  // namespace logintest
