// The unlock notices over the home screen: one notice per check, the reused panel, the campaign tip,
// and the go-to of each kind.
#include <filesystem>

#include "Common/TipsRewardLayer.h"
#include "Common/UnlockLayer.h"
#include "Config/CampaignTables.h"
#include "Config/TextTables.h"
#include "HudFixture.h"
#include "System/Warrior/WarriorInfoLayer.h"
#include "System/Adventure/AdventureLayer.h"
#include "Platform/FloatingTip.h"
#include "System/Rank/RankLayer.h"
#include "engine/FileUtils.h"
#include "support/PlayerView.h"
#include "support/Shipped.h"

namespace logintest {
namespace {

// Fixture that gives the home screen the shipped ability, campaign and function-open tables. The
// two config singletons are dropped on both sides of a test, so rows loaded from other tables
// carry neither into it nor out of it.
class UnlockTest : public HudTest {
protected:
    // Touches the notice's go-to button where it is shown; the frames after the touch are the
    // test's own (the flight to the HUD is timed).
    static void touchGoTo() {
        engine::Control* goTo = player::button("onGoTo");
        // A fatal assertion leaves just this helper, not the test that called it, so after a
        // failure here the caller still runs its own checks.
        ASSERT_NE(goTo, nullptr) << "the go-to button is not shown";
        // The tap goes to a point on the screen, not to the control, so this first makes sure that
        // a touch at the button's centre would land on the button and not on something over it.
        ASSERT_TRUE(player::reaches(harness::worldCenter(goTo), goTo)) << "the go-to button takes no touch";
        harness::tap(goTo);
    }
    void SetUp() override {
        HudTest::SetUp();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        for (const char* table : {"abilityinstance_c.xml", "aiscenario_c.xml", "buttonopen_c.xml"})
            shipped::copyTables({table}, files->getWritablePath());
        // Dropped after the copy, so that a table is next read from the files just put in place.
        ConfigSFB::destroyInstance();
        ConfigFuncOpen::destroyInstance();
    }
    void TearDown() override {
        // Must come before the base class clears up, while the environment the singletons were
        // loaded in still stands.
        ConfigSFB::destroyInstance();
        ConfigFuncOpen::destroyInstance();
        HudTest::TearDown();
    }
    // Searches at depth, because a notice may hang on a nested layer. The result is null both when
    // no node has the tag and when the node found is of another class.
    UnlockLayer* panel() { return dynamic_cast<UnlockLayer*>(harness::byDeepTag(m_home, kTagUnlockLayer)); }
};

TEST_F(UnlockTest, TwoNoticesNeedTwoChecksAndShareOnePanel) {
    openHome();
    UnlockInfo* unlock = UnlockInfo::getInstance();
    // With false as the last argument the notice just waits in the queue until a check. The tests
    // that pass true find the panel up at once, without calling checkForUnlock.
    unlock->unlockFunction(1, false);
    unlock->unlockRank(2, false);
    // One check takes one notice: function 1 leaves the queue and is shown, while rank 2 goes on
    // waiting.
    unlock->checkForUnlock(0);
    UnlockLayer* first = panel();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getZOrder(), 88);
    EXPECT_EQ(first->kind(), kUnlockFunction);
    // The panel's children are tagged with the kind's value, so the kind selects the node to show.
    // That node's child 0 holds the name from the table.
    EXPECT_TRUE(player::shown(first->getChildByTag(kUnlockFunction)));
    EXPECT_EQ(player::shownText(first->getChildByTag(kUnlockFunction)->getChildByTag(0)), "竞技场");
    EXPECT_FALSE(unlock->isWaitForUnlock(kUnlockFunction, 1));
    EXPECT_TRUE(unlock->isWaitForUnlock(kUnlockRank, 2));
    EXPECT_FALSE(hud->isAcceptTouch());
    unlock->checkForUnlock(0);
    // The same pointer shows that the panel was refilled rather than stacked. The function's node
    // has to be hidden again, or both kinds would show at once.
    EXPECT_EQ(panel(), first);
    EXPECT_EQ(first->kind(), kUnlockRank);
    EXPECT_FALSE(player::shown(first->getChildByTag(kUnlockFunction)));
    EXPECT_TRUE(unlock->notices.empty());
    unlock->checkForUnlock(0);  // an empty queue does nothing
    EXPECT_EQ(panel(), first);
    EXPECT_EQ(asserts(), 0);
}

TEST_F(UnlockTest, CampaignNoticesFlyAGreenTipAndOneWithoutARowIsDropped) {
    openHome();
    UnlockInfo* unlock = UnlockInfo::getInstance();
    ASSERT_NE(ConfigSFB::getInstance(), nullptr);
    ASSERT_NE(ConfigSFB::getInstance()->getCampaign(5), nullptr);
    struct Case {
        int id, campaign;
        const char* tip;
    };
    // With id 0 the tip ends in a mode phrase that differs by campaign: 5 gives 精英模式开启, 4 gives
    // 普通模式开启 and 6 gives 英雄模式开启. With id 7 the same campaign 5 stops after the bracketed name.
    const Case cases[] = {{0, 5, "精英副本【精英战役5】精英模式开启"},
                          {0, 4, "精英副本【精英战役4】普通模式开启"},
                          {0, 6, "精英副本【精英战役6】英雄模式开启"},
                          {7, 5, "精英副本【精英战役5】"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        // Clears the tips of the case before, which would otherwise join the list and break the
        // comparison with a single text. The nodes are gathered before the loop removes them, so
        // the tree is not changed while it is being searched.
        for (engine::Node* tip : harness::findAll(m_home, [](engine::Node* n) { return n->getTag() == kTagFlyTip; }))
            tip->removeFromParent();
        // Passing true flies the tip straight away, which is why the queue is empty right after.
        unlock->unlockCampaign(c.id, c.campaign, 501, true);
        EXPECT_EQ(tipsOn(m_home), (std::vector<std::string>{c.tip}));
        EXPECT_TRUE(unlock->notices.empty());
    }
    // The tip of the last case is still up, since the clearing happens at the start of a round.
    engine::Node* tip = harness::findAll(m_home, [](engine::Node* n) { return n->getTag() == kTagFlyTip; }).front();
    EXPECT_EQ(tip->getColor(), (engine::Color3B{0, 255, 0}));
    // A campaign without a row does not hold back the function behind it.
    unlock->unlockCampaign(0, 99, 1, false);
    unlock->unlockFunction(2, false);
    // This check uses up the entry for campaign 99 without showing anything, which leaves one
    // notice. The second check then raises function 2.
    unlock->checkForUnlock(0);
    EXPECT_EQ(unlock->notices.size(), 1u);
    unlock->checkForUnlock(0);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->unlockId(), 2);
}

TEST_F(UnlockTest, TheFunctionGoToFliesToTheHudButtonWhichPulsesAfterTheFlight) {
    // Opened before the home screen is built, because the flight needs the HUD button with tag 5
    // as its goal.
    Player::getInstance()->appendOpenFunc(5);
    openHome();
    UnlockInfo::getInstance()->unlockFunction(5, true);
    UnlockLayer* notice = panel();
    ASSERT_NE(notice, nullptr);
    engine::Node* button = hud->nodeFunc->getChildByTag(5);
    touchGoTo();
    // The real button stays hidden while the flight is under way, and shineTag already names the
    // one that will pulse on arrival.
    EXPECT_FALSE(player::shown(button));
    EXPECT_EQ(hud->shineTag(), 5);
    // Long enough for the flight to end. By then the button is back with an action running on it,
    // the notice is gone and the home screen takes touches again.
    stepSeconds(0.4);
    EXPECT_TRUE(player::shown(button));
    EXPECT_GT(button->numberOfRunningActions(), 0u);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_TRUE(m_home->isAcceptTouch());
}

// The older reward notice reads the same file under its own loader: it shows its kind's node, and
// the unlock panel's file still makes the unlock panel afterwards.
TEST_F(UnlockTest, TheOlderNoticeLeavesTheUnlockPanelsLoaderAlone) {
    // The unlock panel as the game first makes it, which registers its loader.
    engine::Ref<UnlockLayer> unlock(UnlockLayer::layer());
    ASSERT_NE(unlock.get(), nullptr);
    engine::Ref<TipsRewardLayer> older(TipsRewardLayer::layer());
    ASSERT_NE(older.get(), nullptr);
    // Kind 2 makes child 2 visible and must hide child 1, as the layout file holds a node for more
    // than one kind.
    older->viewTipsNode(2);
    EXPECT_TRUE(harness::visibleChain(older->getChildByTag(2)));
    EXPECT_FALSE(player::shown(older->getChildByTag(1)));
    // Reads the shared layout again after the older layer has used it. The class that comes out
    // shows whose loader is in force for the file, so it must be the unlock panel and not the
    // older notice.
    engine::Node* read = engine::LayoutReader::read(UnlockLayer::kLayoutFile);
    EXPECT_NE(dynamic_cast<UnlockLayer*>(read), nullptr);
    EXPECT_EQ(dynamic_cast<TipsRewardLayer*>(read), nullptr);
}

TEST_F(UnlockTest, UnopenedFunctionsAndUnlistedBuildingsTellADataError) {
    openHome();
    struct Case {
        E_UnlockType kind;
        int id;
        const char* tip;
    };
    for (const Case& c : {Case{kUnlockFunction, 6, "数据错误，功能未解锁"}, Case{kUnlockBuilding, 23, "数据错误，建筑未解锁"}}) {
        SCOPED_TRACE(c.tip);
        // Built by hand instead of through UnlockInfo, so that the panel can carry an id the
        // player has not opened or the table does not list.
        auto* notice = UnlockLayer::layer();
        ASSERT_NE(notice, nullptr);
        m_home->addChild(notice, 88, kTagUnlockLayer);
        notice->setUnlockType(c.kind, c.id);
        touchGoTo();
        // The error tip hangs on the notice itself and not on the home screen, so a new notice
        // starts with an empty list.
        EXPECT_EQ(tipsOn(notice), (std::vector<std::string>{c.tip}));
        // The go-to may already have taken the notice away. If it has not, it goes now, so that
        // the next round's touch cannot find this one's button.
        if (notice->getParent()) notice->removeFromParent();
    }
}

TEST_F(UnlockTest, TheHeroGoToAtHomeAsksForTheTavernAndElsewhereJumpsHome) {
    openHome();
    // The test below expects exactly one new frame, so the traffic of opening the home screen has
    // to be over before the touch.
    settle();
    auto* notice = UnlockLayer::layer();
    ASSERT_NE(notice, nullptr);
    m_home->addChild(notice, 88, kTagUnlockLayer);
    notice->setUnlockType(kUnlockWarrior, 10002);
    // The game state picks the path: in the hometown the go-to stores the hero in PubInfo, sends
    // request 20801 and leaves the home screen waiting for the reply under its loading sign.
    Player::getInstance()->setGameState(kGameStateHometown);
    touchGoTo();
    auto sent = newFrames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header.id, 20801);
    EXPECT_EQ(PubInfo::getInstance()->heroToCheck, 10002);
    EXPECT_TRUE(m_home->awaitingReply);
    EXPECT_TRUE(m_home->isLoadingShown());

    auto* away = UnlockLayer::layer();
    ASSERT_NE(away, nullptr);
    m_home->addChild(away, 88, kTagUnlockLayer);
    away->setUnlockType(kUnlockWarrior, 10003);
    Player::getInstance()->gameState = kGameStateCampaign;
    // Zeroed first, so that the 104 read after the touch can come from this go-to alone.
    Player::getInstance()->jumpTarget = 0;
    touchGoTo();
    EXPECT_EQ(Player::getInstance()->jumpTarget, 104);
    // Passes also when no frame was sent at all; what counts is that the tavern request is not
    // among them.
    for (const auto& f : newFrames()) EXPECT_NE(f.header.id, 20801) << "the home screen asks for the tavern itself";
}

TEST_F(UnlockTest, TheHeroGoToOverTheHeroScreenClosesItAndTheExplorationBeneath) {
    openHome();
    settle();
    Player::getInstance()->setGameState(kGameStateHometown);
    auto* exploration = AdventureLayer::layer();
    ASSERT_NE(exploration, nullptr);
    m_home->addChild(exploration, 10);
    // The nesting is home, exploration, hero screen, body, notice. The go-to therefore closes
    // layers that hold the very notice it was touched on.
    WarriorInfoLayer* heroes = WarriorInfoLayer::open(exploration, 1);
    ASSERT_NE(heroes, nullptr);
    // The notice shows on one of the hero screen's panels (here the body).
    engine::Node* body = heroes->getChildByTag(kTagWarriorInfo);
    ASSERT_NE(body, nullptr);
    auto* notice = UnlockLayer::layer();
    ASSERT_NE(notice, nullptr);
    body->addChild(notice, 88, kTagUnlockLayer);
    notice->setUnlockType(kUnlockWarrior, 10002);
    touchGoTo();
    // Gives the closing a second of frames before the tree is searched. After it both screens are
    // gone and the home screen awaits the reply, as with the go-to at home.
    stepSeconds(1.0);
    EXPECT_EQ(harness::byDeepTag(m_home, kTagWarriorInfoLayer), nullptr);
    EXPECT_TRUE(harness::findAll(m_home, [](engine::Node* n) { return dynamic_cast<AdventureLayer*>(n) != nullptr; }).empty());
    EXPECT_TRUE(m_home->awaitingReply);
}

TEST_F(UnlockTest, TheRankGoToOpensTheLadderOnTheTopLayer) {
    openHome();
    UnlockInfo::getInstance()->unlockRank(3, true);
    UnlockLayer* notice = panel();
    ASSERT_NE(notice, nullptr);
    // Taken before the touch, because the notice is gone afterwards and can no longer be asked for
    // its parent. The ladder must appear on this same host.
    engine::Node* host = notice->getParent();
    touchGoTo();
    EXPECT_EQ(panel(), nullptr);
    engine::Node* ladder = host->getChildByTag(kTagRankLayer);
    ASSERT_NE(ladder, nullptr);
    EXPECT_EQ(ladder->getZOrder(), 11);
}

TEST_F(UnlockTest, IgnoringGivesTheTouchesBack) {
    openHome();
    UnlockInfo::getInstance()->unlockBuilding(3, true);
    UnlockLayer* notice = panel();
    ASSERT_NE(notice, nullptr);
    // The notice blocks both the home screen and the HUD, so ignoring it has to release the two of
    // them. Releasing one alone would leave part of the screen dead.
    EXPECT_FALSE(m_home->isAcceptTouch());
    ASSERT_TRUE(player::press("onIgnore"));
    EXPECT_EQ(panel(), nullptr);
    EXPECT_TRUE(m_home->isAcceptTouch());
    EXPECT_TRUE(hud->isAcceptTouch());
}

}  // namespace
}  // namespace logintest
