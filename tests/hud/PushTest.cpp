// The player-state pushes: each updates the models and refreshes the open panel.
#include "Common/LackLayer.h"
#include "Common/MainUINewLayer.h"
#include "System/Adventure/AdventureLayer.h"
#include "System/Hometown/ForgeLayer.h"
#include "System/Hometown/HouseLayer.h"
#include "System/Hometown/LabLayer.h"
#include "System/Hometown/MarketLayer.h"
#include "System/Trading/ShopLayer.h"
#include "Common/TipsSmall.h"
#include "Common/UnlockInfo.h"
#include "EconomyFixture.h"
#include "Common/UnlockLayer.h"
#include "LoginFixture.h"
#include "Platform/PlatformLayer.h"
#include "System/Battle/Battle.h"
#include "System/Countries/CountriesLayer.h"
#include "System/Hometown/HomeUINewLayer.h"
#include "System/Hometown/HometownScene.h"
#include "System/Hometown/NoticeLayer.h"
#include "System/Player/Player.h"
#include "System/Player/PlayerInfoLayer.h"
#include "Protocol/Player/PlayerMessages.h"
#include "engine/TextLabel.h"
#include "support/PlayerView.h"

namespace logintest {
namespace {

// Drives the game client through a scripted game server and checks what unrequested messages do to
// the player's data and to the panels on screen. Each test builds a scene by hand, sets the
// figures it starts from, pushes one or more frames inside deliver, and then reads the singletons
// and the labels. Those singletons, Player and UnlockInfo above all, hold the state the tests work
// on, so SetUp clears the unlock notices before it connects. A scene has to be running before a
// push goes out, because the handlers look for their panels in it.
class PushTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        UnlockInfo::getInstance()->resetData();
        connectToGame();
    }
    // Builds the body of a 40003 push. Only rank and level vary, since they decide whether a push
    // counts as a rise; the other figures are the same in each test, so gold is 44 and silver 55
    // wherever this body was delivered.
    static BodyBuilder infoChange(int32_t rank, int32_t level) {
        BodyBuilder b;
        b.i32(rank);
        // Field v carries v * 11, so two fields read in the wrong order cannot pass unnoticed:
        // stamina is 22, gold 44, silver 55 and the VIP level 110.
        for (int32_t v = 2; v <= 10; ++v) b.i32(v * 11);  // stamina .. VIP level
        // After the level come hero seats 6, recharged total 1200 and honor 99, in the order the
        // first test reads them back.
        b.i32(level).i32(6).i32(1200).i32(99);
        return b;
    }
};

TEST_F(PushTest, ProfileChangeStoresTheFiguresAndRefreshesHudAndProfile) {
    auto* home = HometownScene::create();
    auto* hud = HomeUINewLayer::layer();
    auto* profile = PlayerInfoLayer::layer();
    ASSERT_NE(profile, nullptr);
    profile->setPosition(engine::Point(0, 0));  // slid in
    auto* map = engine::Node::create();
    home->addChild(hud, 0, kTagHomeUINewLayer);
    home->addChild(profile, 1, kTagPlayerInfoLayer);
    // A bare node is enough here: the rank notice depends on a child with this tag being present,
    // not on what the child draws.
    home->addChild(map, 0, 1009);
    harness::runScene(home);
    Player* p = Player::getInstance();
    // The starting level must not be 0, or the change from rank 2 to rank 3 would not count as a
    // rise; RankChangesThatAreNoRise covers that case.
    p->level = 10;
    p->militaryRank = 2;
    deliver([&] { push(m_game, 40003, infoChange(3, 11), gameHandle()); });
    EXPECT_EQ(p->militaryRank, 3);
    EXPECT_EQ(p->stamina, 22);
    EXPECT_EQ(p->gold, 44);
    EXPECT_EQ(p->vip[0], 110);
    EXPECT_EQ(p->level, 11);
    EXPECT_EQ(p->heroSeats, 6);
    EXPECT_EQ(p->rechargedTotal, 1200);
    EXPECT_EQ(p->honor, 99);
    // With the city map open the rank notice shows at once; showing it clears the rise flag.
    EXPECT_TRUE(UnlockInfo::getInstance()->notices.empty());
    auto* notice = dynamic_cast<UnlockLayer*>(harness::byDeepTag(home, kTagUnlockLayer));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->kind(), kUnlockRank);
    EXPECT_EQ(notice->unlockId(), 3);
    // The flag is 0 here because the notice has already been shown, not because the rise was
    // missed; the notice with unlock id 3 above proves that it was seen.
    EXPECT_EQ(p->rankUpFlag, 0);
    EXPECT_EQ(player::shownText(hud->ttfLevel), "11");
    EXPECT_EQ(player::shownText(hud->ttfGold), "44");
    EXPECT_EQ(player::shownText(profile->ttfGold), "44");
}

TEST_F(PushTest, WithTheLackPanelOpenTheBuildingPanelBeneathIsRefreshed) {
    auto* home = HometownScene::create();
    auto* forge = ForgeLayer::layer();
    home->addChild(forge);
    harness::runScene(home);
    forge->display(true);
    stepSeconds(0.5);
    // The lack panel goes in as a child of the forge under its own tag. Its presence is what makes
    // the push refresh the forge; the last step of this test shows the same push without it.
    forge->addChild(LackLayer::layer(), 0, kTagLackLayer);
    deliver([&] { push(m_game, 40003, infoChange(0, 1), gameHandle()); });
    // The building tab and the resource bar show the new silver.
    const std::string silver = std::to_string(Player::getInstance()->silver);
    EXPECT_EQ(player::shownText(forge->ttfExistRes), silver);
    // The resource bar is on the strengthening tab: shown there with an older figure, then pushed.
    forge->removeChildByTag(kTagLackLayer);
    // The first push already left 55 here, so the tab would open with the right figure by itself.
    // Starting from 1 means that only the second push can bring "55" to the bar.
    Player::getInstance()->silver = 1;
    ASSERT_TRUE(player::press("onStrengthen"));
    forge->addChild(LackLayer::layer(), 0, kTagLackLayer);
    deliver([&] { push(m_game, 40003, infoChange(0, 1), gameHandle()); });
    EXPECT_EQ(player::shownText(forge->nodeRes->childAt(1)), silver);
    forge->removeChildByTag(kTagLackLayer);
    ASSERT_TRUE(player::press("onState"));

    // Without the lack panel the building panel is left alone.
    EXPECT_EQ(Player::getInstance()->lackPanelOpen, 0);
    // The push carries the same silver as before, so an unwanted refresh would write "55" again
    // and go unseen. A text that no refresh would write makes it visible.
    dynamic_cast<engine::TextLabel*>(forge->ttfExistRes)->setString("old");
    deliver([&] { push(m_game, 40003, infoChange(0, 1), gameHandle()); });
    EXPECT_EQ(player::shownText(forge->ttfExistRes), "old");
}

TEST_F(PushTest, UnderTheLackPanelTheHouseMarketAndLaboratoryShowTheNewSilver) {
    // The economy fixture supplies the running layer that the three panels are added to, and
    // finish at the end of the test is its counterpart.
    PlatformLayer* layer = economytest::prepare(temp());
    struct Case {
        const char* what;
        std::function<engine::Node*()> open;  // adds the panel, returns its silver label
    };
    const Case cases[] = {
        {"house", [&]() -> engine::Node* {
             auto* panel = HouseLayer::layer();
             layer->addChild(panel, 10, kTagHouseLayer);
             panel->display(true);
             return panel->ttfSilver;
         }},
        {"market", [&]() -> engine::Node* {
             auto* panel = MarketLayer::layer();
             layer->addChild(panel, 10, kTagMarketLayer);
             panel->display(true);
             return panel->ttfSilver;
         }},
        {"laboratory", [&]() -> engine::Node* {
             auto* panel = LabLayer::layer();
             layer->addChild(panel, 10, kTagLabLayer);
             panel->display(true);
             return panel->ttfSilver;
         }},
    };
    // The market and the laboratory show figures only once their building is known.
    MarketInfo::getInstance()->ownerId = LabInfo::getInstance()->ownerId = 3;
    MarketInfo::getInstance()->buildId = 15;
    LabInfo::getInstance()->buildId = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset for each case, because the push of the case before left the silver at 55. The
        // panel then opens with an older figure, and the check before the push confirms that 55 is
        // not shown yet.
        Player::getInstance()->silver = 7;
        engine::Node* silver = c.open();
        ASSERT_NE(silver, nullptr);
        // Climbs from the label to the ancestor that is a direct child of the layer. That ancestor
        // is the panel itself, so the cases need to return only their label, whatever the nesting
        // inside the panel.
        engine::Node* panel = silver;
        while (panel->getParent() != layer) panel = panel->getParent();
        harness::advance(1.0);  // slid in: the open panel on top
        EXPECT_NE(economytest::text(silver), "55");
        panel->addChild(LackLayer::layer(), 0, kTagLackLayer);
        deliver([&] { push(m_game, 40003, infoChange(0, 1), gameHandle()); });
        EXPECT_EQ(Player::getInstance()->silver, 55);
        EXPECT_EQ(economytest::text(silver), "55");
        // Takes the lack panel away along with its parent, so the next case starts with neither on
        // the layer.
        panel->removeFromParent();
    }
    economytest::finish();
}

TEST_F(PushTest, TheProfileOnTopIsTheOnlyPanelRefreshed) {
    auto* home = HometownScene::create();
    auto* shop = ShopLayer::layer();
    ASSERT_NE(shop, nullptr);
    // Loading the shop may already have counted updates, so the checks compare with this figure
    // and not with 0.
    const int loaded = shop->playerInfoUpdates;
    auto* profile = PlayerInfoLayer::layer();
    ASSERT_NE(profile, nullptr);
    profile->setPosition(engine::Point(0, 0));  // slid in
    // The shop is added first and the profile second, both at the default z order, so the profile
    // lies on top. Swapping the two lines would change which panel the test is about.
    home->addChild(shop);
    home->addChild(profile);
    harness::runScene(home);
    // Even with the lack panel open, which elsewhere lets the panel beneath be refreshed, the
    // shop's counter must not move while the profile is on top.
    profile->addChild(LackLayer::layer(), 0, kTagLackLayer);
    deliver([&] { push(m_game, 40003, infoChange(0, 1), gameHandle()); });
    EXPECT_EQ(player::shownText(profile->ttfGold), "44");
    EXPECT_EQ(shop->playerInfoUpdates, loaded);

    // The lack panel was a child of the profile and leaves with it. The adventure panel now takes
    // the top place over the same shop.
    profile->removeFromParent();
    auto* adventure = AdventureLayer::layer();
    home->addChild(adventure);
    deliver([&] { push(m_game, 40003, infoChange(0, 1), gameHandle()); });
    std::string gold;
    adventure->getTtfGold()->nodeText(gold);
    EXPECT_EQ(gold, "44");
    EXPECT_EQ(shop->playerInfoUpdates, loaded);
    adventure->removeFromParent();
    // With the profile and the adventure panel both gone, the push reaches the shop, and exactly
    // once: the counter goes from loaded to loaded + 1.
    deliver([&] { push(m_game, 40003, infoChange(0, 1), gameHandle()); });
    EXPECT_EQ(shop->playerInfoUpdates, loaded + 1);
}

TEST_F(PushTest, RankChangesThatAreNoRise) {
    harness::runScene(PlatformLayer::create());
    Player* p = Player::getInstance();
    p->militaryRank = 5;
    p->level = 3;
    // Rank 5 falls to 4 at an unchanged level 3, so the rank differs but has not risen.
    deliver([&] { push(m_game, 40003, infoChange(4, 3), gameHandle()); });
    EXPECT_EQ(p->rankUpFlag, 0);
    // The push before stored rank 4 and level 3. Going from 4 to 9 would be a rise, but with the
    // level set back to 0 beforehand it raises no flag and queues no notice.
    p->level = 0;
    deliver([&] { push(m_game, 40003, infoChange(9, 1), gameHandle()); });
    EXPECT_EQ(p->rankUpFlag, 0);
    EXPECT_TRUE(UnlockInfo::getInstance()->notices.empty());
}

TEST_F(PushTest, ARankRiseDuringBattleReturnsTheBattleHome) {
    harness::runScene(PlatformLayer::create());
    Player* p = Player::getInstance();
    p->setGameState(kGameStateBattle);
    p->level = 5;
    p->militaryRank = 1;
    Battle::getInstance()->battleType = 2;
    // Rank 1 rises to 2 while the level stays at 5, so the rank alone is the cause of what
    // follows.
    deliver([&] { push(m_game, 40003, infoChange(2, 5), gameHandle()); });
    EXPECT_EQ(Battle::getInstance()->battleType, kBattleTypeReplay);
    ASSERT_EQ(UnlockInfo::getInstance()->notices.size(), 1u);
    // During a battle the notice stays in the queue and no layer opens, unlike in the first test,
    // where it was shown at once and the queue was empty.
    EXPECT_EQ(harness::byDeepTag(harness::runningScene(), kTagUnlockLayer), nullptr);
}

TEST_F(PushTest, StaminaTimeAndForce) {
    auto* home = HometownScene::create();
    auto* hud = HomeUINewLayer::layer();
    auto* profile = PlayerInfoLayer::layer();
    ASSERT_NE(profile, nullptr);
    home->addChild(hud, 0, kTagHomeUINewLayer);
    home->addChild(profile, 0, kTagPlayerInfoLayer);
    harness::runScene(home);
    profile->display(true);
    stepSeconds(0.5);
    // Keeps the pushed stamina of 57 below the cap, so the player still has stamina to regain and
    // the time to the next point has a meaning.
    Player::getInstance()->staminaCap = 100;
    deliver([&] {
        push(m_game, 40010, BodyBuilder().i32(57).i32(290), gameHandle());
        push(m_game, 40011, BodyBuilder().i32(12345), gameHandle());
    });
    EXPECT_EQ(Player::getInstance()->stamina, 57);
    EXPECT_EQ(Player::getInstance()->staminaSeconds, 290);
    // The label keeps the raw seconds in its tag and the formatted time in its text: 290 is 4 * 60
    // + 50, shown as "04:50".
    EXPECT_EQ(profile->ttfnextTime->getTag(), 290);
    EXPECT_EQ(player::shownText(profile->ttfnextTime), "04:50");
    EXPECT_EQ(Player::getInstance()->force, 12345);
    EXPECT_EQ(player::shownText(hud->ttfForce), "12345");
}

TEST_F(PushTest, OpenedFunctionsReloadTheHomeTownOnlyInTheGame) {
    harness::runScene(PlatformLayer::create());
    Player* p = Player::getInstance();
    p->setGameState(kGameStateLogin);
    deliver([&] { push(m_game, 40006, BodyBuilder().i16(21), gameHandle()); });
    EXPECT_TRUE(p->isFuncOpened(21));
    // A scene change would take effect on a following frame, so one frame is run before the
    // absence of the home town is checked.
    harness::step(1);
    EXPECT_EQ(harness::byType<HometownScene>(harness::runningScene()), nullptr);

    p->setGameState(kGameStateCampaign);
    // Both pushes go out in one delivery, so the second function arrives while the reload caused
    // by the first may still be under way. Neither id may be lost.
    deliver([&] {
        push(m_game, 40006, BodyBuilder().i16(22), gameHandle());
        push(m_game, 40006, BodyBuilder().i16(23), gameHandle());
    });
    harness::step(1);
    EXPECT_TRUE(p->isFuncOpened(22));
    EXPECT_TRUE(p->isFuncOpened(23));
    EXPECT_NE(harness::byType<HometownScene>(harness::runningScene()), nullptr);
    // Three notices: queued, or the first shown by the home screen's start-up check.
    const auto notices = [] {
        const bool shown = harness::byDeepTag(harness::runningScene(), kTagUnlockLayer) != nullptr;
        // Showing a notice takes it out of the queue, so the queue's size alone would depend on
        // whether the start-up check has run. Adding the shown one gives 3 for functions 21, 22
        // and 23 either way.
        return UnlockInfo::getInstance()->notices.size() + (shown ? 1u : 0u);
    };
    EXPECT_EQ(notices(), 3u);
    // The packet's slots must be empty again once the pushes are handled, so no id is left over
    // for a later one.
    for (int16_t slot : PacketOpenedFunc::getInstance()->functionIds) EXPECT_EQ(slot, 0);

    // The list starts with its count as 32 bits, here 2, followed by that many 16-bit ids.
    deliver([&] { push(m_game, 40007, BodyBuilder().i32(2).i16(30).i16(31), gameHandle()); });
    EXPECT_TRUE(p->isFuncOpened(30));
    EXPECT_TRUE(p->isFuncOpened(31));
    EXPECT_EQ(notices(), 3u) << "the list itself queues no notice";
}

TEST_F(PushTest, TutorialStepNineNineNineTurnsTutorialsOffAndStops) {
    harness::runScene(PlatformLayer::create());
    Player* p = Player::getInstance();
    p->tutorialsOn = 1;
    // Three ids follow the count: 3 is recorded, 999 switches the tutorials off and ends the
    // reading, and so 5 is not recorded although the count includes it.
    deliver([&] { push(m_game, 40005, BodyBuilder().i32(3).i16(3).i16(999).i16(5), gameHandle()); });
    EXPECT_EQ(p->tutorialsOn, 0);
    EXPECT_EQ(p->tutorialSteps().count(3), 1u);
    EXPECT_EQ(p->tutorialSteps().count(5), 0u);
}

TEST_F(PushTest, CountryChoiceAndList) {
    auto* layer = PlatformLayer::create();
    auto* countries = CountriesLayer::layer();
    layer->addChild(countries, 0, kTagCountriesLayer);
    harness::runScene(layer);
    // The handler must be in place before the request is sent. Its answer has an empty body, so
    // the country id 3 that the player ends up with can only come from what the client kept of its
    // own request.
    m_game.onFrame(20007, [this](ScriptedPeer& peer, const ReceivedFrame&) {
        peer.send(40009, BodyBuilder(), gameHandle());
    });
    AppConnect::server()->sendChooseCountry(3);
    ASSERT_TRUE(pumpUntil([&] { return Player::getInstance()->countryId == 3; }));
    expectFrame(framesOf(m_game, 20007).front(), 20007, BodyBuilder().i32(3).bytes());
    // The count 2 is followed by two records of three numbers, (1, 10, 100) and (2, 20, 200). The
    // check below reads the last number of the second record.
    deliver([&] { push(m_game, 40008, BodyBuilder().i32(2).i32(1).i32(10).i32(100).i32(2).i32(20).i32(200), gameHandle()); });
    ASSERT_EQ(countries->countries.size(), 2u);
    EXPECT_EQ(countries->countries[1].c, 200);
}

TEST_F(PushTest, NoticesOpenThePanelOrSayTheyArePlanned) {
    auto* layer = PlatformLayer::create();
    harness::runScene(layer);
    // Puts the loading display up first, so that the checks after the push can tell that the push
    // took it down and gave the touches back.
    layer->displayLoading(10, true, engine::Point());
    deliver([&] { push(m_game, 40013, BodyBuilder().i32(5).i32(0), gameHandle()); });
    EXPECT_EQ(tipsOn(layer), (std::vector<std::string>{"活动筹划中，敬请期待"}));
    EXPECT_EQ(harness::byType<NoticeLayer>(layer), nullptr);
    EXPECT_FALSE(layer->isLoadingShown());
    EXPECT_TRUE(layer->isAcceptTouch());

    BodyBuilder one;
    // The second number is 1 where the push before had 0, and one notice with id 61 follows, so
    // this time the panel opens instead of the tip.
    one.i32(6).i32(1).i32(61).str("a").str("b").str("c").str("d").i32(1).i32(1).i32(10001).i32(1).i32(3).i32(5).i32(1);
    deliver([&] { push(m_game, 40013, one, gameHandle()); });
    auto* panel = harness::byType<NoticeLayer>(layer);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getTag(), kTagNoticeLayer);
    EXPECT_EQ(panel->getZOrder(), 11);
    ASSERT_EQ(Player::getInstance()->notices().size(), 1u);
    EXPECT_EQ(Player::getInstance()->notices()[0].noticeId, 61);

    deliver([&] { push(m_game, 40014, BodyBuilder(), gameHandle()); });
    // Looks only at the latest tip, since the one from the first push may still be on the layer.
    EXPECT_EQ(tipsOn(layer).back(), "领取成功");
}

struct AddictionCase {
    int hours;
    const char* first;
    const char* second;
};

// Inherits the connected set-up of PushTest and adds the parameter, so each row of the table below
// runs as a test with its own login.
class AddictionTest : public PushTest, public ::testing::WithParamInterface<AddictionCase> {};

TEST_P(AddictionTest, TheWarningShowsTheTextsOfItsLevel) {
    auto* layer = PlatformLayer::create();
    harness::runScene(layer);
    deliver([&] { push(m_game, 43403, BodyBuilder().i32(GetParam().hours), gameHandle()); });
    auto* dialog = harness::byType<TipsSmall>(layer);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTag(), kTagTipsSmall);
    EXPECT_EQ(dialog->getZOrder(), 11);
    EXPECT_FALSE(layer->isAcceptTouch());
    engine::Node* node = dialog->getChildByTag(kTipSmallAddiction);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(player::shown(node));
    std::string a, b;
    // The texts are found by their place among the node's children, so adding or reordering
    // children in the dialog's addiction node changes what indexes 4 and 6 point at.
    node->getChildren()[4]->nodeText(a);
    node->getChildren()[6]->nodeText(b);
    EXPECT_EQ(a, GetParam().first);
    EXPECT_EQ(b, GetParam().second);
}

// The rows sit on and between the limits: 3 and 4 hours share one pair of texts, 5 and 7 the
// other, and 2 lies below the first limit.
INSTANTIATE_TEST_SUITE_P(Hours, AddictionTest,
                         ::testing::Values(AddictionCase{2, "", ""},
                                           AddictionCase{3, "游戏在线时长超过3小时", "游戏收益(经验,金钱)将减半"},
                                           AddictionCase{4, "游戏在线时长超过3小时", "游戏收益(经验,金钱)将减半"},
                                           AddictionCase{5, "游戏在线时长超过5小时", "游戏收益(经验,金钱)将为零"},
                                           AddictionCase{7, "游戏在线时长超过5小时", "游戏收益(经验,金钱)将为零"}));

TEST_F(PushTest, TheWarningWaitsForBattlesAndOtherDialogs) {
    auto* layer = PlatformLayer::create();
    harness::runScene(layer);
    // A warning that arrives while a battle is loading must not open a dialog over it.
    Player::getInstance()->setGameState(kGameStateBattleLoading);
    deliver([&] { push(m_game, 43403, BodyBuilder().i32(5), gameHandle()); });
    EXPECT_EQ(harness::byType<TipsSmall>(layer), nullptr);
    // At home the warning's dialog takes the screen's touches; a second warning waits for it.
    Player::getInstance()->setGameState(kGameStateHometown);
    deliver([&] { push(m_game, 43403, BodyBuilder().i32(5), gameHandle()); });
    ASSERT_EQ(harness::allByType<TipsSmall>(layer).size(), 1u);
    EXPECT_FALSE(layer->isAcceptTouch());
    deliver([&] { push(m_game, 43403, BodyBuilder().i32(3), gameHandle()); });
    // Three warnings have arrived by now, yet there is still a single dialog on the layer.
    EXPECT_EQ(harness::allByType<TipsSmall>(layer).size(), 1u);
}

TEST_F(PushTest, AntiAddictionFlagAndUndo) {
    harness::runScene(PlatformLayer::create());
    deliver([&] { push(m_game, 43401, BodyBuilder().i32(1), gameHandle()); });
    EXPECT_EQ(Player::getInstance()->antiAddiction, 1);
    deliver([&] { push(m_game, 43402, BodyBuilder(), gameHandle()); });
    // The client's answer has to travel back to the scripted server, so the test waits for the
    // frame before it reads the first one.
    ASSERT_TRUE(waitUntil([&] { return !framesOf(m_game, 23401).empty(); }));
    expectFrame(framesOf(m_game, 23401).front(), 23401, {});
    // The pushed value is not stored as it is: 1 sets the flag to 1, while 2 sets it to 0.
    deliver([&] { push(m_game, 43401, BodyBuilder().i32(2), gameHandle()); });
    EXPECT_EQ(Player::getInstance()->antiAddiction, 0);
}

}  // namespace
}  // namespace logintest
