// The gift check, the gift claim and the new-gift push on the home screen: what the reward model
// keeps and which panel opens or moves on.
#include "GiftFixture.h"
#include "Protocol/Gift/GiftMessages.h"
#include "System/Reward/GiftFirstLayer.h"
#include "System/Reward/GiftLayer.h"
#include "System/Reward/GiftLoginLayer.h"
#include "System/Reward/GiftOnlineLayer.h"
#include "System/Reward/GiftRechargeLayer.h"
#include "support/PlayerView.h"

namespace gifttest {
namespace {

const engine::Color3B kGreen{0, 255, 0};

// Opens the home screen in the home town state for every test; game replies are then delivered and
// the panels are looked up as tagged children of m_home.
class GiftCheckTest : public GiftTest {
protected:
    void SetUp() override {
        GiftTest::SetUp();
        openHome();
        settle();
        Player::getInstance()->setGameState(kGameStateHometown);
    }
    // The HUD's busy mark and indicator, as its gift buttons leave them.
    void markBusy() {
        m_home->awaitingReply = true;
        m_home->displayLoading(10.f, true, engine::Point());
    }
    // True while either of the two marks is left, so a cleared case needs both gone.
    bool busy() const { return m_home->awaitingReply || m_home->isLoadingShown(); }
    template <class T>
    T* panel(int tag) {
        // Null both when no child has the tag and when the child is of another type.
        return dynamic_cast<T*>(m_home->getChildByTag(tag));
    }
    int zOf(int tag) {
        engine::Node* n = m_home->getChildByTag(tag);
        // -1 stands for a missing panel, which no expected z equals.
        return n ? n->getZOrder() : -1;
    }
};

TEST_F(GiftCheckTest, TheModelTakesEveryReplyAndTheFlagComesFromANegativeFourthInt) {
    // Each row is kind, order, value, fourth int, extra. The second row's fourth int of -5 becomes
    // its negative flag, and the 6 after it arrives as extra.
    deliverGame(41601, checkReply(1, -1, {{2, 3, 65, 5, 0}, {4, 2, 0, -5, 6}}));
    const Reward* r = Reward::getInstance();
    ASSERT_EQ(r->giftStateList.size(), 2u);
    EXPECT_EQ(r->refreshFlag, 1);
    EXPECT_EQ(r->giftCount, 2);
    EXPECT_EQ((std::vector<int>{r->giftStateList[0].kind, r->giftStateList[0].order, r->giftStateList[0].value}),
              (std::vector<int>{2, 3, 65}));
    EXPECT_FALSE(r->giftStateList[0].negative);
    EXPECT_TRUE(r->giftStateList[1].negative);
    EXPECT_EQ(r->giftStateList[1].extra, 6);
    // An empty reply leaves no states.
    deliverGame(41601, checkReply(1, -1, {}));
    // A reply replaces the list and is not added to it: two states before, none now.
    EXPECT_TRUE(r->giftStateList.empty());
    EXPECT_EQ(r->giftCount, 0);
}

// One reply and the home screen it must leave behind. Refresh, kind and rows go to checkReply as
// they are; the rest describes the screen before and after.
struct CheckCase {
    const char* what;
    int32_t refresh, kind;
    std::vector<StateRow> rows;
    int openBefore;      // a panel tag opened before the reply, or 0
    int expectTag;       // the panel that must be open afterwards, or 0
    // Read only when expectTag names a panel.
    int expectZ;
    // False means that the busy marks set before the reply must survive it.
    bool busyCleared;
};

TEST_F(GiftCheckTest, TheReplyOpensThePanelOfItsKind) {
    const std::vector<CheckCase> cases = {
        {"kind 2 opens the online panel", 0, 2, {{2, 3, 65, 0, 0}}, 0, 1061, 12, true},
        {"kind 3 opens the recharge panel", 0, 3, {{3, 2, 1, 0, 0}}, 0, 1049, 11, true},
        {"kind 4 opens the login panel", 0, 4, {{4, 3, 0, 0, 5}}, 0, 1100, 11, true},
        {"an online state with a negative order opens nothing", 0, 2, {{2, -1, 0, 0, 0}}, 0, 0, 0, true},
        {"no online state opens nothing", 0, 2, {}, 0, 0, 0, true},
        {"kind 1 with the panel closed changes only the model", 0, 1, {{1, 1, 0, 0, 0}}, 0, 0, 0, false},
        {"an unknown kind opens nothing", 0, 9, {{9, 1, 0, 0, 0}}, 0, 0, 0, false},
        {"refresh 1 with the recharge panel open touches no panel", 1, 3, {{3, 3, 0, 0, 0}}, 1049, 1049, 11, false},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one home screen, so a panel left by the case before would hide whether
        // this reply opened one.
        for (int tag : {1049, 1060, 1061, 1100})
            if (engine::Node* n = m_home->getChildByTag(tag)) n->removeFromParent();
        if (c.openBefore == 1049) m_home->addChild(GiftRechargeLayer::layer(), 11, 1049);
        // The reply in this case names tier 3, so a panel that did react would move away from the
        // tier noted here.
        const int tierBefore = c.openBefore == 1049 ? panel<GiftRechargeLayer>(1049)->shownTier() : 0;
        // Marked again for each case, because an earlier reply may have cleared it.
        markBusy();
        deliverGame(41601, checkReply(c.refresh, c.kind, c.rows));
        // Every tag is checked and not just the expected one, so a reply that opens a second panel
        // fails too.
        for (int tag : {1049, 1060, 1061, 1100}) {
            if (tag == c.expectTag) {
                EXPECT_NE(m_home->getChildByTag(tag), nullptr) << tag;
                EXPECT_EQ(zOf(tag), c.expectZ);
            } else {
                EXPECT_EQ(m_home->getChildByTag(tag), nullptr) << tag;
            }
        }
        EXPECT_EQ(busy(), !c.busyCleared);
        if (c.openBefore == 1049) {
            EXPECT_EQ(panel<GiftRechargeLayer>(1049)->shownTier(), tierBefore);
        }
        settle();
    }
}

TEST_F(GiftCheckTest, TheOnlinePanelTakesOrderAndSeconds) {
    deliverGame(41601, checkReply(0, 2, {{2, 3, 65, 0, 0}}));
    auto* online = panel<GiftOnlineLayer>(1061);
    ASSERT_NE(online, nullptr);
    EXPECT_EQ(online->dueStep(), 3);
    EXPECT_EQ(online->secondsLeft(), 65);
    // 65 seconds are one minute and five seconds, shown with two digits each.
    EXPECT_EQ(player::shownText(online->ttfTime), "01:05");
}

TEST_F(GiftCheckTest, TheLoginPanelTakesTheLoginDaysAndAnOpenOneStaysAsItIs) {
    deliverGame(41601, checkReply(0, 4, {{4, 3, 0, 0, 5}}));
    auto* login = panel<GiftLoginLayer>(1100);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(Reward::getInstance()->loginDays, 5);
    EXPECT_EQ(login->dueDay(), 3);
    // The second reply differs in both order (5) and login days (6), so a change to either would
    // show. It still has to clear the busy marks although the panel stays put.
    markBusy();
    deliverGame(41601, checkReply(0, 4, {{4, 5, 0, 0, 6}}));
    // Compares addresses: the same panel object must still be there, not a new one under the same
    // tag.
    EXPECT_EQ(panel<GiftLoginLayer>(1100), login);
    EXPECT_EQ(login->dueDay(), 3);
    EXPECT_EQ(Reward::getInstance()->loginDays, 5);
    EXPECT_FALSE(busy());
}

TEST_F(GiftCheckTest, KindOneRefreshesTheOpenFirstRechargePanel) {
    GiftFirstLayer* first = GiftFirstLayer::layer();
    ASSERT_NE(first, nullptr);
    m_home->addChild(first, 13, kTagGiftFirstLayer);
    deliverGame(41601, checkReply(0, 1, {{1, 1, 0, 0, 0}}));
    // Order 1 of kind 1 is step 100 in the test's table, so there is still something to act on.
    EXPECT_TRUE(enabled(first->btnRecharge));
    // No step (1, 2) in the table: nothing is left to claim.
    deliverGame(41601, checkReply(0, 1, {{1, 2, 0, 0, 0}}));
    EXPECT_FALSE(enabled(first->btnRecharge));
    EXPECT_EQ(normalTitle(first->btnRecharge), "充值");
}

// The button follows the step table as the first-recharge panel does: order 1 has a step and shows
// it, order 2 has none and hides it.
TEST_F(GiftCheckTest, RefreshOnlyReLaysTheHudButtons) {
    ASSERT_NE(hud->btnRechargeF, nullptr);
    deliverGame(41601, checkReply(1, -1, {{1, 1, 0, 0, 0}}));
    EXPECT_TRUE(player::shown(hud->btnRechargeF));
    deliverGame(41601, checkReply(1, -1, {{1, 2, 0, 0, 0}}));
    EXPECT_FALSE(player::shown(hud->btnRechargeF));
}

TEST_F(GiftCheckTest, OutsideTheHomeTownOnlyTheModelChanges) {
    // Undoes the home town state that SetUp set; the same reply would open the online panel there.
    Player::getInstance()->setGameState(kGameStateCampaign);
    markBusy();
    deliverGame(41601, checkReply(0, 2, {{2, 3, 65, 0, 0}}));
    EXPECT_EQ(m_home->getChildByTag(1061), nullptr);
    EXPECT_TRUE(busy());
    // The one row is stored all the same, so the model does not depend on the screen the player is
    // on.
    EXPECT_EQ(Reward::getInstance()->giftStateList.size(), 1u);
}

// Goes through the four kinds in turn. A check reply or a direct addChild opens each panel, then a
// claim reply of kind, next order and value moves it on. Panels opened earlier stay on the home
// screen, so the later claims run with them still there.
TEST_F(GiftCheckTest, TheClaimReplyMovesTheOpenPanelOn) {
    m_home->addChild(GiftLayer::layer(), 1, kTagGiftLayer);
    // Online: the tip, then the next step.
    deliverGame(41601, checkReply(0, 2, {{2, 1, 0, 0, 0}}));
    auto* online = panel<GiftOnlineLayer>(1061);
    ASSERT_NE(online, nullptr);
    // Kind 2, next order 2, value 30: the panel goes from step 1 to step 2 with 30 seconds to
    // wait.
    deliverGame(41602, ints({2, 2, 30}));
    EXPECT_EQ(online->dueStep(), 2);
    EXPECT_EQ(online->secondsLeft(), 30);
    ASSERT_EQ(tips(online).size(), 1u);
    EXPECT_EQ(tips(online)[0].text, "领取成功!");
    EXPECT_EQ(tips(online)[0].color, kGreen);
    EXPECT_FLOAT_EQ(tips(online)[0].size, kTipDrawnSize);
    // The legacy gift panel, open too, is moved on as well (its own tip).
    auto* legacy = dynamic_cast<GiftLayer*>(m_home->getChildByTag(kTagGiftLayer));
    ASSERT_NE(legacy, nullptr);
    ASSERT_EQ(tips(legacy).size(), 1u);
    EXPECT_EQ(tips(legacy)[0].text, "领取成功!");
    const Reward* r = Reward::getInstance();
    // The three ints of the claim reply are kept in the model in the order they were sent.
    EXPECT_EQ((std::vector<int>{r->lastClaimKind, r->lastClaimOrder, r->lastClaimValue}), (std::vector<int>{2, 2, 30}));

    // Recharge: the tip and a background check for kind 3.
    deliverGame(41601, checkReply(0, 3, {{3, 1, 0, 0, 0}}));
    auto* recharge = panel<GiftRechargeLayer>(1049);
    ASSERT_NE(recharge, nullptr);
    // Drops the frames sent so far, so that the check found below can only come from the claim
    // reply.
    newFrames();
    deliverGame(41602, ints({3, 2, 1}));
    EXPECT_EQ(sentOf(21601), (std::vector<Bytes>{intBytes({1, 3})}));
    // The tier comes from the claim reply's order, 2; the background check it sends has had no
    // answer yet.
    EXPECT_EQ(recharge->shownTier(), 2);
    EXPECT_EQ(tips(recharge).size(), 1u);

    // Login: the stored login days go with the next day.
    deliverGame(41601, checkReply(0, 4, {{4, 2, 0, 0, 4}}));
    auto* login = panel<GiftLoginLayer>(1100);
    ASSERT_NE(login, nullptr);
    deliverGame(41602, ints({4, 3, 1}));
    EXPECT_EQ(login->dueDay(), 3);
    // The 4 is the login day count from the check reply before; the claim reply carries 3 and 1.
    // The button is off although day 3 lies within those four days.
    EXPECT_EQ(player::shownText(login->ttfLoginDay), "4");
    EXPECT_FALSE(enabled(login->btnReward));

    // First recharge: the take button is disabled.
    Player::getInstance()->rechargedTotal = 10;
    GiftFirstLayer* first = GiftFirstLayer::layer();
    m_home->addChild(first, 13, kTagGiftFirstLayer);
    ASSERT_TRUE(enabled(first->btnTake));
    deliverGame(41602, ints({1, 2, 0}));
    EXPECT_FALSE(enabled(first->btnTake));
    EXPECT_EQ(tips(first).size(), 1u);
}

TEST_F(GiftCheckTest, AClaimReplyWithoutItsPanelShowsNothing) {
    // No check reply came first, so no online panel is open. A claim reply must not open one, nor
    // fall back to a tip on the home screen.
    deliverGame(41602, ints({2, 2, 30}));
    EXPECT_TRUE(tips(m_home).empty());
    EXPECT_EQ(m_home->getChildByTag(1061), nullptr);
}

TEST_F(GiftCheckTest, TheNewGiftPushLightsTheHudsOnlineGift) {
    deliverGame(41605, ints({1}));
    EXPECT_EQ(Reward::getInstance()->newGiftValue, 1);
    ASSERT_NE(hud->getChildByTag(HomeUINewLayer::kTagNewGift), nullptr);
    EXPECT_TRUE(player::shown(hud->getChildByTag(HomeUINewLayer::kTagNewGift)));
}

TEST_F(GiftCheckTest, LoggingOffClearsTheModel) {
    deliverGame(41601, checkReply(0, 4, {{4, 3, 0, 0, 5}}));
    // The reset of the player also empties the reward model, and the login days go back to 1, not
    // 0.
    Player::getInstance()->reset();
    EXPECT_TRUE(Reward::getInstance()->giftStateList.empty());
    EXPECT_EQ(Reward::getInstance()->loginDays, 1);
}

}  // namespace
}  // namespace gifttest
