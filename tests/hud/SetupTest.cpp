// The settings panel the menu bar opens: its switches, its close that stores the settings, the test
// buttons and the account switch.
#include "Common/Robot.h"
#include "Common/SetupLayer.h"
#include "Common/TipsSmall.h"
#include "HudFixture.h"
#include "Process/ChooseZone.h"
#include "engine/AudioPlayer.h"
#include "engine/Button.h"
#include "engine/Settings.h"
#include "support/PlayerView.h"

namespace logintest {
namespace {

class SetupTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        Player::getInstance()->appendOpenFunc(21);  // the menu bar's settings entry
    }
    SetupLayer* openSettings() {
        settle();
        press("onSet");
        return dynamic_cast<SetupLayer*>(m_home->getChildByTag(kTagSetupLayer));
    }
};

TEST_F(SetupTest, ClosingStoresBothVolumesAt80AndGivesTouchesBack) {
    User::getInstance()->setGameSet(true, true, true, false, 30, 40, false);
    openHome();
    SetupLayer* setup = openSettings();
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->getZOrder(), 11);
    EXPECT_EQ(setup->btnUserCenter->titleForState(engine::kControlStateNormal), "切换账号");
    EXPECT_TRUE(player::shown(setup->sprMusic));
    EXPECT_FALSE(player::shown(setup->sprJoin));
    EXPECT_FALSE(m_home->isAcceptTouch());
    ASSERT_TRUE(player::press("onJoin"));
    EXPECT_TRUE(player::shown(setup->sprJoin));
    ASSERT_TRUE(player::press("onCloseSet"));
    EXPECT_EQ(m_home->getChildByTag(kTagSetupLayer), nullptr);
    EXPECT_TRUE(m_home->isAcceptTouch());
    const S_GameSet& set = User::getInstance()->gameSet();
    EXPECT_EQ(set.musicVoice, 80);
    EXPECT_EQ(set.effeectVoice, 80);
    EXPECT_EQ(set.join, 1);
    engine::Settings* store = engine::Settings::getInstance();
    EXPECT_EQ(store->getInt(User::kKeyMusicVoice, 0), 80);
    EXPECT_EQ(store->getInt(User::kKeyEffeectVoice, 0), 80);
    EXPECT_TRUE(store->getBool(User::kKeyJoin, false));
    EXPECT_EQ(asserts(), 0);
}

TEST_F(SetupTest, EffectsOffStopsTheMusicWhileTheMusicSettingStaysOn) {
    User::getInstance()->setGameSet(true, true, true, false, 80, 80, false);
    openHome();
    engine::AudioPlayer* audio = engine::AudioPlayer::getInstance();
    audio->playBackgroundMusic("main.mp3", true);
    SetupLayer* setup = openSettings();
    ASSERT_NE(setup, nullptr);
    ASSERT_TRUE(player::press("onSound"));
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_FALSE(player::shown(setup->sprSound));
    EXPECT_TRUE(setup->settings().musicOn);
    EXPECT_FALSE(setup->settings().effectOn);
    const size_t calls = audio->calls().size();
    ASSERT_TRUE(player::press("onSound"));
    bool restarted = false;
    for (size_t i = calls; i < audio->calls().size(); ++i)
        if (audio->calls()[i].path.find("main.mp3") != std::string::npos) restarted = true;
    EXPECT_TRUE(restarted) << "music is on and nothing plays";
    ASSERT_TRUE(player::press("onMusic"));
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_FALSE(player::shown(setup->sprMusic));
}

// The panel switches the account's own settings: a zone change from its chooser leaves the game with
// the panel still open, and back home the panel shows the switches as they were left.
TEST_F(SetupTest, AZoneChangeFromThePanelKeepsItsSwitches) {
    User* user = User::getInstance();
    user->setGameSet(true, true, true, false, 80, 80, false);
    S_GameZone one;
    one.zoneId = 1;
    one.zoneName = "一区";
    one.host = "127.0.0.1";
    one.port = m_zone.port();
    one.state = 1;
    S_GameZone two = one;
    two.zoneId = 2;
    two.zoneName = "二区";
    user->setGameZones({one, two}, 2);
    user->setCurrentZone(&one);
    user->currentZoneId = 1;
    openHome();
    SetupLayer* setup = openSettings();
    ASSERT_NE(setup, nullptr);
    harness::tap(harness::byText(setup, "音乐"));
    harness::tap(harness::byText(setup, "音效"));
    EXPECT_FALSE(player::shown(setup->sprMusic));
    EXPECT_FALSE(player::shown(setup->sprSound));
    harness::tap(harness::byText(setup, "选择服务器"));
    stepSeconds(0.5);
    auto* zones = dynamic_cast<ChooseZone*>(setup->getChildByTag(kTagChooseZone));
    ASSERT_NE(zones, nullptr);
    harness::tap(harness::byText(zones, "二区"));
    harness::step(2);
    ASSERT_EQ(user->currentZoneId, 2);

    // Home again (now on the new zone's connection): the panel shows the switches as they were left.
    Player::getInstance()->appendOpenFunc(21);
    openHome(false);
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(bar, nullptr);
    SetupLayer* again = openSettings();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(player::shown(again->sprMusic));
    EXPECT_FALSE(player::shown(again->sprSound));
    EXPECT_TRUE(harness::visibleChain(again->sprAnnounce));
}

TEST_F(SetupTest, ATestButtonStartsItsTestThenCloses) {
    openHome();
    SetupLayer* setup = openSettings();
    ASSERT_NE(setup, nullptr);
    engine::Node* button = setup->nodeRobot->getContainer()->getChildByTag(6);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(player::tap(button));
    EXPECT_EQ(Robot::getInstance()->kind(), kRobotTestCityHall);
    EXPECT_EQ(m_home->getChildByTag(kTagSetupLayer), nullptr);
    Robot::getInstance()->stopTest();
}

TEST_F(SetupTest, TheAccountSwitchDialogOpensOnThePanelUnlessOneIsOnTheScreen) {
    openHome();
    SetupLayer* setup = openSettings();
    ASSERT_NE(setup, nullptr);
    // No button of the panel is bound to the account switch: the test robot calls it.
    setup->onLogOff(nullptr, 0);
    auto* dialog = dynamic_cast<TipsSmall*>(setup->getChildByTag(kTagTipsSmall));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getZOrder(), 11);
    EXPECT_EQ(dialog->tipType, kTipSmallSwitchAccount);
    ASSERT_TRUE(player::press("onCancel"));  // the player answers no
    EXPECT_EQ(setup->getChildByTag(kTagTipsSmall), nullptr);
    // A dialog of the screen's own stands under the panel (the state the robot meets).
    m_home->addChild(TipsSmall::layer(), 1, kTagTipsSmall);
    setup->onLogOff(nullptr, 0);
    EXPECT_EQ(setup->getChildByTag(kTagTipsSmall), nullptr);
}

}  // namespace
}  // namespace logintest
