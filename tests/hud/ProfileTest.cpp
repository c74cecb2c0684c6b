// The player profile panel on its shipped layout over the home screen and a real connection: its
// figures, the stamina countdown, the stamina purchase with its two replies, the account switch,
// the zone list and the music and sound switches.
#include <fstream>

#include "Common/TipsSmall.h"
#include "Config/ConfigTable.h"
#include "HudFixture.h"
#include "Process/ChooseZone.h"
#include "System/Player/PlayerInfoLayer.h"
#include "System/Player/User.h"
#include "engine/AudioPlayer.h"
#include "engine/Button.h"
#include "engine/FileUtils.h"
#include "engine/Settings.h"
#include "support/PlayerView.h"

namespace logintest {
namespace {

// Rows are inserted as raw XML, so a caller passes well-formed elements. The temporary stream
// closes at the end of its statement, which means the file is complete when this returns.
void writeTable(const std::string& file, const std::string& group, const std::vector<std::string>& rows) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n  <" + group + ">\n";
    for (const auto& row : rows) xml += "    <item>" + row + "</item>\n";
    xml += "  </" + group + ">\n</config>\n";
    std::ofstream(engine::FileUtils::getInstance()->getWritablePath() + file) << xml;
}

// The figures given to the player differ from one another, so a value written to the wrong label
// fails its check. The VIP table is written by the fixture too, because it decides whether the
// stamina button is shown.
class ProfileTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        Player* p = Player::getInstance();
        p->name = "ann";
        p->level = 12;
        p->stamina = 10;
        p->staminaCap = 50;
        p->gold = 44;
        p->silver = 55;
        p->honor = 66;
        p->prestige = 77;
        p->medicine = 88;
        p->legion = 99;
        // Level 1 selects the row below whose canBuyPhysical is 1; a test that wants the button
        // hidden switches to level 0.
        p->vip[0] = 1;
        writeTable("vip_c.xml", "vip",
                   {"<vipLevel>0</vipLevel><gold>0</gold><canBuyPhysical>0</canBuyPhysical><des>a</des>",
                    "<vipLevel>1</vipLevel><gold>10</gold><canBuyPhysical>1</canBuyPhysical><des>b</des>"});
        // Tables already loaded are discarded after the write, so the next lookup reads the new
        // vip_c.xml.
        configregistry::destroyAll();
    }
    // The tables built from this fixture's file are dropped before the base class tears down, so
    // later tests don't meet them in memory.
    void TearDown() override {
        configregistry::destroyAll();
        HudTest::TearDown();
    }

    // The profile as the HUD's stamina area opens it, slid in.
    PlayerInfoLayer* openProfile() {
        settle();
        press("onForce");
        // Half a second lets the slide finish; the position and the buttons are only meaningful to
        // a test once the panel is at rest.
        stepSeconds(0.5);
        return dynamic_cast<PlayerInfoLayer*>(m_home->getChildByTag(kTagPlayerInfoLayer));
    }

    // This takes the new frames and throws away those with other ids, so a second call sees only
    // what was sent since the first. Ask for one id per step, or the frames of the other are lost.
    std::vector<std::pair<uint16_t, Bytes>> sentIds(uint16_t id) {
        std::vector<std::pair<uint16_t, Bytes>> out;
        for (const ReceivedFrame& f : newFrames())
            if (f.header.id == id) out.emplace_back(f.header.id, f.body);
        return out;
    }
};

TEST_F(ProfileTest, LoadedAboveTheScreenWithTheFigures) {
    // Where its slide starts: read as loaded, before any frame has moved it.
    auto* loaded = PlayerInfoLayer::layer();
    ASSERT_NE(loaded, nullptr);
    // The panel waits a tenth of its own height beyond a full height away, which keeps it wholly
    // off the screen until it slides to y = 0.
    EXPECT_FLOAT_EQ(loaded->getPosition().y, 1.1f * loaded->getContentSize().height);

    openHome();
    PlayerInfoLayer* profile = openProfile();
    ASSERT_NE(profile, nullptr);
    // The countdown stays hidden until the server's reply with the remaining seconds arrives;
    // opening the panel only requests it.
    EXPECT_FALSE(player::shown(profile->ttfnextTime));
    EXPECT_EQ(player::shownText(profile->ttfName), "ann");
    EXPECT_EQ(player::shownText(profile->ttfLv), "12");
    EXPECT_EQ(player::shownText(profile->ttfPower), "10/50");
    EXPECT_FLOAT_EQ(profile->sprPower->getScaleX(), 0.2f);
    EXPECT_EQ(player::shownText(profile->ttfGold), "44");
    EXPECT_EQ(player::shownText(profile->ttfSilver), "55");
    EXPECT_EQ(player::shownText(profile->ttfHonor), "66");
    EXPECT_EQ(player::shownText(profile->ttfPrestige), "77");
    EXPECT_EQ(player::shownText(profile->ttfMedicine), "88");
    EXPECT_EQ(player::shownText(profile->ttfLegion), "99");
    EXPECT_TRUE(player::shown(profile->btnAddPower));
    EXPECT_EQ(profile->loadedStamina(), 10);
    EXPECT_EQ(asserts(), 0);
    ASSERT_TRUE(player::press("onClose"));
    // The closing slide must end and the old panel be removed before openProfile() looks up the
    // tag again, or it could find the old one.
    stepSeconds(0.5);

    // A VIP level that may not buy stamina hides the button; a maximum of 0 leaves the bar.
    Player* p = Player::getInstance();
    p->vip[0] = 0;
    p->staminaCap = 0;
    PlayerInfoLayer* other = openProfile();
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(player::shown(other->btnAddPower));
    // This is a newly loaded panel, so an untouched bar has scale 1, not the 0.2 computed for the
    // earlier one.
    EXPECT_FLOAT_EQ(other->sprPower->getScaleX(), 1.f);
    EXPECT_EQ(player::shownText(other->ttfPower), "10/0");
}

TEST_F(ProfileTest, TheHudOpensItOnTopAndAsksForTheStaminaTime) {
    openHome();
    PlayerInfoLayer* profile = openProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->getZOrder(), 11);
    EXPECT_FALSE(m_home->isAcceptTouch());
    // Exactly one request goes out per opening; sentIds() also sees everything sent while the
    // panel slid in.
    EXPECT_EQ(sentIds(20008).size(), 1u);
    EXPECT_FLOAT_EQ(profile->getPosition().y, 0.f);
    // Closing slides it out, removes it and gives the screen its touches back.
    ASSERT_TRUE(player::press("onClose"));
    stepSeconds(0.5);
    EXPECT_EQ(m_home->getChildByTag(kTagPlayerInfoLayer), nullptr);
    EXPECT_TRUE(m_home->isAcceptTouch());
}

TEST_F(ProfileTest, TheStaminaCountdown) {
    openHome();
    PlayerInfoLayer* profile = openProfile();
    ASSERT_NE(profile, nullptr);
    struct Case {
        int seconds;
        const char* text;
        int tag;
    } const cases[] = {{0, "06:00", 360}, {-3, "06:00", 360}, {290, "04:50", 290}};
    // The label's tag holds the remaining seconds and its text is made from them: 290 is 4 x 60 +
    // 50, so "04:50". A reply of 0 or less starts a full period of 360 s, shown as "06:00".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        deliver([&] { push(m_game, 40010, BodyBuilder().i32(10).i32(c.seconds), gameHandle()); });
        EXPECT_TRUE(player::shown(profile->ttfnextTime));
        EXPECT_EQ(profile->ttfnextTime->getTag(), c.tag);
        EXPECT_EQ(player::shownText(profile->ttfnextTime), c.text);
    }
    // Counting down, once a second.
    harness::advance(1.0);
    EXPECT_EQ(player::shownText(profile->ttfnextTime), "04:49");

    // At 0 it waits for the stamina to rise above the value the panel was loaded with.
    deliver([&] { push(m_game, 40010, BodyBuilder().i32(10).i32(1), gameHandle()); });
    harness::advance(1.0);
    EXPECT_EQ(profile->ttfnextTime->getTag(), 0);
    // Two more ticks with stamina still at the loaded 10 must neither go below zero nor start a
    // new period.
    harness::advance(2.0);
    EXPECT_EQ(player::shownText(profile->ttfnextTime), "00:00");
    // 11 is above the loaded 10, so the next tick takes it that a point has arrived and starts
    // again at 360.
    Player::getInstance()->stamina = 11;
    harness::advance(1.0);
    EXPECT_EQ(profile->ttfnextTime->getTag(), 360);
    EXPECT_EQ(player::shownText(profile->ttfnextTime), "06:00");

    // Full stamina hides the countdown, at the reply and at the next tick.
    Player::getInstance()->stamina = 50;
    // 50 equals the maximum set in SetUp(), so the tick hides the label although seconds remain on
    // it.
    harness::advance(1.0);
    EXPECT_FALSE(player::shown(profile->ttfnextTime));
    // The 100 seconds in this reply are ignored because the stamina is full; the label must not
    // come back.
    deliver([&] { push(m_game, 40010, BodyBuilder().i32(50).i32(100), gameHandle()); });
    EXPECT_FALSE(player::shown(profile->ttfnextTime));
}

TEST_F(ProfileTest, BuyingStaminaAsksThePriceThenBuys) {
    openHome();
    PlayerInfoLayer* profile = openProfile();
    ASSERT_NE(profile, nullptr);
    // Discards the frames sent while the panel opened, so the checks below see only what the
    // purchase button causes.
    newFrames();
    Player* p = Player::getInstance();

    // At full stamina nothing is asked.
    p->stamina = 50;
    // With 50 of 50 the tap ends in a message on the panel, and no price request may leave.
    ASSERT_TRUE(player::tap(profile->btnAddPower));
    EXPECT_EQ(tipsOn(profile), (std::vector<std::string>{"体力值已满!"}));
    EXPECT_TRUE(sentIds(21405).empty());

    p->stamina = 10;
    // Starts from 1 so that the check after the tap proves the button resets it to 0. This value
    // decides how the next 41405 reply is read: 0 as an offer, 1 as a completed purchase.
    p->staminaPurchaseArgument = 1;
    ASSERT_TRUE(player::tap(profile->btnAddPower));
    EXPECT_EQ(p->staminaPurchaseArgument, 0);
    EXPECT_EQ(sentIds(21405), (std::vector<std::pair<uint16_t, Bytes>>{{21405, BodyBuilder().i32(0).bytes()}}));

    // The offer: one dialog on the top layer (the profile); HUD, bar and the profile stop taking touches.
    deliver([&] { push(m_game, 41405, BodyBuilder().i32(10).i32(3).i32(50), gameHandle()); });
    auto* dialog = dynamic_cast<TipsSmall*>(profile->getChildByTag(kTagTipsSmall));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->tipType, kTipSmallBuyPower);
    // The question takes the price 10 and the amount 50 from the first and third integers of the
    // reply; the 3 between them does not appear in it.
    EXPECT_EQ(player::shownText(dialog->getChildByTag(TipsSmall::kQuestionNode)->childAt(TipsSmall::kTextIndex)),
              "是否花费10金币购买50体力?");
    EXPECT_FALSE(hud->isAcceptTouch());
    EXPECT_FALSE(bar->isAcceptTouch());
    EXPECT_FALSE(profile->isAcceptTouch());

    ASSERT_TRUE(player::pressIn(dialog, "onConfirm"));
    // Confirming repeats request 21405 with 1 in place of 0, which turns the price question into
    // the order.
    EXPECT_EQ(sentIds(21405), (std::vector<std::pair<uint16_t, Bytes>>{{21405, BodyBuilder().i32(1).bytes()}}));

    // The purchase: the dialog closes, the HUD redraws and says so.
    p->gold = 34;
    deliver([&] { push(m_game, 41405, BodyBuilder().i32(10).i32(3).i32(50), gameHandle()); });
    // The dialog hangs under the profile, not directly under the home screen, so the search has to
    // go through the whole tree.
    EXPECT_EQ(harness::byDeepTag(m_home, kTagTipsSmall), nullptr);
    EXPECT_EQ(player::shownText(hud->ttfGold), "34");
    EXPECT_EQ(tipsOn(hud), (std::vector<std::string>{"购买成功!"}));
}

TEST_F(ProfileTest, WithoutTheHudThePurchaseRefillsTheProfile) {
    auto* screen = PlatformLayer::create();
    auto* profile = PlayerInfoLayer::layer();
    ASSERT_NE(profile, nullptr);
    // The tag matters here: without a HUD, the purchase reply has to reach the panel itself, and
    // this is the tag it carries at home as well.
    screen->addChild(profile, 11, kTagPlayerInfoLayer);
    harness::runScene(screen);
    // No screen opens the profile without the new HUD any more; it slides in the way the HUD has it.
    profile->display(true);
    stepSeconds(0.5);
    Player* p = Player::getInstance();
    // Set directly to skip the offer, so the single reply below is handled as a finished purchase.
    p->staminaPurchaseArgument = 1;
    // Gold and stamina change after the panel was loaded with 44 and 10, so the new figures can
    // only come from the refill.
    p->gold = 20;
    p->stamina = 30;
    deliver([&] { push(m_game, 41405, BodyBuilder().i32(10).i32(3).i32(50), gameHandle()); });
    EXPECT_EQ(player::shownText(profile->ttfGold), "20");
    EXPECT_EQ(player::shownText(profile->ttfPower), "30/50");
    // The refill also moves the stamina the countdown compares against, from 10 to 30; otherwise
    // the bought points would look like a recovered one and restart the period.
    EXPECT_EQ(profile->loadedStamina(), 30);
    EXPECT_EQ(tipsOn(profile), (std::vector<std::string>{"购买成功!"}));
}

TEST_F(ProfileTest, AccountSwitchOnceAndTheZoneListReused) {
    openHome();
    PlayerInfoLayer* profile = openProfile();
    ASSERT_NE(profile, nullptr);
    engine::Control* logOff = player::button("onLogOff");
    ASSERT_TRUE(player::tap(logOff));
    auto* dialog = dynamic_cast<TipsSmall*>(profile->getChildByTag(kTagTipsSmall));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getZOrder(), 11);
    EXPECT_EQ(dialog->tipType, kTipSmallSwitchAccount);
    EXPECT_FALSE(profile->isAcceptTouch());
    // The touch goes to the screen position, not to the button, so it meets whatever lies on top.
    // Its result is not checked; the count of dialogs below is what matters.
    player::tap(harness::worldCenter(logOff));  // a second touch there, the dialog open
    EXPECT_EQ(harness::allByType<TipsSmall>(profile).size(), 1u);
    ASSERT_TRUE(player::press("onCancel"));
    EXPECT_EQ(profile->getChildByTag(kTagTipsSmall), nullptr);

    engine::Control* chooser = player::button("onChooseZone");
    ASSERT_TRUE(player::tap(chooser));
    engine::Node* zones = profile->getChildByTag(kTagChooseZone);
    ASSERT_NE(dynamic_cast<ChooseZone*>(zones), nullptr);
    player::tap(harness::worldCenter(chooser));  // again, the list open
    // The same pointer shows that the open list was kept, not replaced by a new one, and the count
    // excludes a second list beside it.
    EXPECT_EQ(profile->getChildByTag(kTagChooseZone), zones);
    EXPECT_EQ(harness::allByType<ChooseZone>(profile).size(), 1u);
}

TEST_F(ProfileTest, TheSwitchesByTouchAndTheStoredSettings) {
    // Music starts on and effects off, so the two taps below go through opposite changes. The
    // volumes 30 and 40 differ from the 80 expected in the store at the end.
    User::getInstance()->setGameSet(true, false, true, false, 30, 40, false);
    openHome();
    PlayerInfoLayer* profile = openProfile();
    ASSERT_NE(profile, nullptr);
    stepSeconds(0.5);
    ASSERT_TRUE(player::press("onSet"));
    EXPECT_TRUE(player::shown(profile->nodeSetting));
    EXPECT_TRUE(player::shown(profile->sprVoice));
    EXPECT_FALSE(player::shown(profile->sprSound));
    // The panel is registered for touches of its own while the settings are open, which the switch
    // areas depend on; closing the settings must remove it again.
    EXPECT_EQ(engine::Director::getInstance()->getTouchDispatcher()->priorityOf(profile), 0);
    engine::AudioPlayer* audio = engine::AudioPlayer::getInstance();
    // Something has to be playing for the first tap to stop. It is started looped, so the unlooped
    // restart by the switch can be told apart from it.
    audio->playBackgroundMusic("main.mp3", true);

    // Music off stops it; on again starts "main.mp3" once, unlooped.
    harness::tap(profile->nodeSetting->childAt(PlayerInfoLayer::kMusicArea));
    EXPECT_FALSE(player::shown(profile->sprVoice));
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Remembers how many audio calls were recorded so far, so the loop below counts only those
    // caused by switching the music on again.
    const size_t calls = audio->calls().size();
    harness::tap(profile->nodeSetting->childAt(PlayerInfoLayer::kMusicArea));
    EXPECT_TRUE(player::shown(profile->sprVoice));
    int starts = 0;
    for (size_t i = calls; i < audio->calls().size(); ++i) {
        const auto& c = audio->calls()[i];
        if (c.call == "playBackgroundMusic") {
            ++starts;
            // Searches within the path instead of comparing it whole, since the name may come with
            // a directory in front.
            EXPECT_NE(c.path.find("main.mp3"), std::string::npos);
            EXPECT_FALSE(c.loop);
        }
    }
    EXPECT_EQ(starts, 1);

    // Effects were stored as off, so this single tap must turn them on, both in the picture and in
    // the audio player.
    harness::tap(profile->nodeSetting->childAt(PlayerInfoLayer::kSoundArea));
    EXPECT_TRUE(player::shown(profile->sprSound));
    EXPECT_TRUE(audio->isEffectsOn());

    ASSERT_TRUE(player::press("onCloseSet"));
    EXPECT_FALSE(player::shown(profile->nodeSetting));
    EXPECT_FALSE(engine::Director::getInstance()->getTouchDispatcher()->isRegistered(profile));
    // Read after closing the settings: the effect switch has changed from 0 to 1, while music,
    // tapped twice, is back at 1.
    const S_GameSet& set = User::getInstance()->gameSet();
    EXPECT_EQ(set.musicOn, 1);
    EXPECT_EQ(set.effectOn, 1);
    EXPECT_EQ(set.annouceOn, 1);
    EXPECT_EQ(set.join, 0);
    engine::Settings* store = engine::Settings::getInstance();
    // The fallbacks passed here, 0 and false, differ from the expected values, so a key that was
    // never written would fail the check.
    EXPECT_EQ(store->getInt(User::kKeyMusicVoice, 0), 80);
    EXPECT_EQ(store->getInt(User::kKeyEffeectVoice, 0), 80);
    EXPECT_TRUE(store->getBool(User::kKeyEffectOn, false));
}

}  // namespace
}  // namespace logintest
