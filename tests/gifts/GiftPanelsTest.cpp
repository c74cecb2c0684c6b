// The four gift panels on their shipped layouts with the test's gift tables: what each shows for a
// gift state, its buttons and its pop-ups.

#include "GiftFixture.h"
#include "Platform/NodeHelpers.h"
#include "System/Reward/GiftCells.h"
#include "System/Reward/GiftFirstLayer.h"
#include "System/Reward/GiftLoginLayer.h"
#include "System/Reward/GiftOnlineLayer.h"
#include "System/Reward/GiftRechargeLayer.h"
#include "engine/Sprite.h"
#include "support/PlayerView.h"
#include "support/Shipped.h"

namespace gifttest {
namespace {

const engine::Color3B kRed{255, 0, 0};

// Works on the panels directly: most tests put one on the home screen themselves and call its
// setters, without a server reply in between.
class GiftPanelsTest : public GiftTest {
protected:
    void SetUp() override {
        GiftTest::SetUp();
        openHome();
        settle();
        Player::getInstance()->setGameState(kGameStateHometown);
        // Drops what opening the home screen sent, so that sentOf sees the frames the panel
        // causes.
        newFrames();
    }
    template <class T>
    T* open(T* panel, int z, int tag) {
        EXPECT_NE(panel, nullptr);
        if (panel) m_home->addChild(panel, z, tag);
        harness::step();
        return panel;
    }
    // The first-recharge panel the way the HUD's first-recharge button opens it (the home screen's
    // touches off while it is open).
    GiftFirstLayer* openFirstRecharge() {
        press("onRechargeFirst");
        harness::step();
        return dynamic_cast<GiftFirstLayer*>(m_home->getChildByTag(kTagGiftFirstLayer));
    }
    static std::string frameOf(engine::Node* n) {
        auto* s = dynamic_cast<engine::Sprite*>(n);
        return s ? s->displayedFrameName() : "<no sprite>";
    }
    static int asserts() {
        int n = 0;
        // Adds 1 for each box with that title. The count runs from the last time the recorder was
        // cleared, which SetUp does before the home screen opens.
        for (const auto& b : engine::LogRecorder::messageBoxes()) n += b.title == "Assert error";
        return n;
    }
};

// ---- first recharge

TEST_F(GiftPanelsTest, FirstRechargeBeforeAnyRecharge) {
    auto* p = openFirstRecharge();
    ASSERT_NE(p, nullptr);
    // A layout member that could not be bound would have raised a box here.
    EXPECT_EQ(asserts(), 0);
    EXPECT_FALSE(enabled(p->btnTake));
    EXPECT_EQ(disabledTitle(p->btnTake), "领取");
    // The disabled button takes no press; what it would say is called directly.
    ASSERT_TRUE(player::pressIn(p, "onTake"));
    EXPECT_TRUE(tips(m_home).empty());
    // Calls the handler with no sender, past the disabled button that swallowed the press above.
    p->resolveSelector("onTake")(nullptr, 0);
    ASSERT_EQ(tips(m_home).size(), 1u);
    EXPECT_EQ(tips(m_home)[0].text, "首充后才能领取，请进行首充");
    EXPECT_FLOAT_EQ(tips(m_home)[0].size, kTipDrawnSize);
    // The refusal is made on the client: no claim goes out.
    EXPECT_TRUE(sentOf(21602).empty());
    // The recharge rule puts the recharge panel or the double-recharge offer on this panel.
    ASSERT_TRUE(player::pressIn(p, "onRecharge"));
    EXPECT_TRUE(p->getChildByTag(1050) || p->getChildByTag(1102));
}

TEST_F(GiftPanelsTest, FirstRechargeAfterARecharge) {
    // Set before the panel opens, which decides then whether the take button is enabled.
    Player::getInstance()->rechargedTotal = 60;
    auto* p = openFirstRecharge();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(enabled(p->btnTake));
    ASSERT_TRUE(player::pressIn(p, "onRecharge"));
    ASSERT_EQ(tips(m_home).size(), 1u);
    EXPECT_EQ(tips(m_home)[0].text, "您已经进行过首充了");
    // With the first recharge done, the button answers with a tip and does not lead on to the
    // recharge panel.
    EXPECT_EQ(p->getChildByTag(1050), nullptr);
    ASSERT_TRUE(player::pressIn(p, "onTake"));
    // The claim carries just the kind, 1 for the first recharge.
    EXPECT_EQ(sentOf(21602), (std::vector<Bytes>{intBytes({1})}));
    p->updateInfo(false);
    // The recharge button takes over the claim title after this update.
    EXPECT_EQ(normalTitle(p->btnRecharge), "领取");
}

TEST_F(GiftPanelsTest, FirstRechargeShowsItsHeroAndItems) {
    auto* p = openFirstRecharge();
    ASSERT_NE(p, nullptr);
    // The children of the hero node are read by position: picture, name, skill name, skill text.
    // The picture is tagged with the hero id.
    engine::Node* picture = p->heroNode->childAt(0);
    EXPECT_EQ(picture->getTag(), 10002);
    EXPECT_TRUE(player::shown(picture));
    EXPECT_EQ(player::shownText(p->heroNode->childAt(1)), "关羽");
    EXPECT_EQ(player::shownText(p->heroNode->childAt(2)), "青龙");
    EXPECT_EQ(player::shownText(p->heroNode->childAt(3)), "横扫");
    // The item ids of gift 100 in table order; the hero row before them goes to the hero node and
    // takes no slot.
    const std::vector<int> tags = {1, 2, 3};
    for (size_t i = 0; i < 3; ++i) {
        engine::Node* slot = p->itemsNode->childAt(i);
        EXPECT_TRUE(player::shown(slot)) << i;
        EXPECT_EQ(slot->childAt(1)->getTag(), tags[i]) << i;
    }
    // Three item rows fill three slots, so the fourth stays hidden.
    EXPECT_FALSE(player::shown(p->itemsNode->childAt(3)));
    // Count 5 on the potion; the equipment of colour 3 has its frame, the plain items none.
    EXPECT_EQ(player::shownText(p->itemsNode->childAt(0)->childAt(3)), "5");
    EXPECT_TRUE(player::shown(p->itemsNode->childAt(0)->childAt(3)));
    EXPECT_FALSE(player::shown(p->itemsNode->childAt(0)->childAt(4)));
    EXPECT_TRUE(player::shown(p->itemsNode->childAt(1)->childAt(4)));
    // Within a slot, child 1 is the picture, child 3 the count and child 4 the frame, whose
    // picture follows the item's colour.
    EXPECT_EQ(frameOf(p->itemsNode->childAt(1)->childAt(4)), "pic-blue.png");
}

TEST_F(GiftPanelsTest, FirstRechargeTooltipBesideTheSlotOrFlippedAtTheEdge) {
    auto* p = openFirstRecharge();
    ASSERT_NE(p, nullptr);
    const float width = p->itemNode->getContentSize().width;
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        engine::Node* slot = p->itemsNode->childAt(i);
        harness::tap(slot->childAt(1));
        EXPECT_TRUE(player::shown(p->itemNode));
        const engine::Point at = NodeHelpers::getPosition(slot, p);
        const float beside = at.x + 79;
        // The tooltip starts 79 right of the slot unless it would pass 960; then it ends 3 right
        // of the slot's x. Taking a width of 200, a slot at 600 gives 679, as 879 fits, while one
        // at 800 would reach 1079 and gives 603.
        const float expected = beside + width > 960 ? at.x + 3 - width : beside;
        EXPECT_FLOAT_EQ(p->itemNode->getPositionX(), expected);
    }
    // The first slot stays inside the window, the third is flipped.
    EXPECT_LT(NodeHelpers::getPosition(p->itemsNode->childAt(0), p).x + 79 + width, 960.f);
    EXPECT_GT(NodeHelpers::getPosition(p->itemsNode->childAt(2), p).x + 79 + width, 960.f);
    // The hero picture has a detail box of its own, apart from the item tooltip.
    harness::tap(p->heroNode->childAt(0));
    EXPECT_TRUE(player::shown(p->heroDetail));
}

TEST_F(GiftPanelsTest, FirstRechargeClosesWithABackgroundCheck) {
    auto* p = openFirstRecharge();
    ASSERT_NE(p, nullptr);
    // Closing takes the panel off the home screen, so p is not used after this press.
    ASSERT_TRUE(player::pressIn(p, "onClose"));
    EXPECT_EQ(m_home->getChildByTag(kTagGiftFirstLayer), nullptr);
    // The check on closing asks with kind -1, where the online panel asks for its own kind.
    EXPECT_EQ(sentOf(21601), (std::vector<Bytes>{intBytes({1, -1})}));
}

// ---- online

TEST_F(GiftPanelsTest, OnlineCountsDownAndEnablesOneTickAfterZero) {
    auto* p = open(GiftOnlineLayer::layer(), 12, kTagGiftOnlineLayer);
    ASSERT_NE(p, nullptr);
    p->setRewardOrder(3, 65);
    EXPECT_EQ(player::shownText(p->ttfTime), "01:05");
    EXPECT_FALSE(enabled(p->btnReward));
    // After 65 ticks of one second the label is at zero, and the half second keeps the test clear
    // of the tick itself. The button waits for tick 66, which the next step brings.
    stepSeconds(65.5);
    EXPECT_EQ(player::shownText(p->ttfTime), "00:00");
    EXPECT_FALSE(enabled(p->btnReward));
    stepSeconds(1.0);
    EXPECT_TRUE(enabled(p->btnReward));
}

TEST_F(GiftPanelsTest, OnlineClaimButtonFollowsTheShownStep) {
    auto* p = open(GiftOnlineLayer::layer(), 12, kTagGiftOnlineLayer);
    ASSERT_NE(p, nullptr);
    // With no seconds left the button is on at once, without waiting for a tick.
    p->setRewardOrder(3, 0);
    EXPECT_TRUE(enabled(p->btnReward));
    ASSERT_TRUE(player::pressIn(p, "onPre"));
    // Three cases of the shown step against the due step 3: an earlier one hides the button, the
    // due one enables it, and a later one shows it disabled.
    EXPECT_EQ(p->shownStep(), 2);
    EXPECT_FALSE(player::shown(p->btnReward));
    ASSERT_TRUE(player::pressIn(p, "onNext"));
    ASSERT_TRUE(player::pressIn(p, "onNext"));
    EXPECT_EQ(p->shownStep(), 4);
    EXPECT_TRUE(player::shown(p->btnReward));
    EXPECT_FALSE(enabled(p->btnReward));
    // Past the last of the eight steps every gift has been taken.
    p->setRewardOrder(9, 0);
    EXPECT_FALSE(player::shown(p->btnReward));
    ASSERT_TRUE(player::pressIn(p, "onPre"));
    ASSERT_TRUE(player::pressIn(p, "onNext"));
    EXPECT_FALSE(player::shown(p->btnReward));
    // Browsing stops at the ends.
    p->setRewardOrder(8, 0);
    ASSERT_TRUE(player::pressIn(p, "onNext"));
    EXPECT_EQ(p->shownStep(), 8);
    p->setRewardOrder(1, 0);
    ASSERT_TRUE(player::pressIn(p, "onPre"));
    EXPECT_EQ(p->shownStep(), 1);
}

TEST_F(GiftPanelsTest, OnlineCountdownStopsWhenTheLastGiftIsTaken) {
    // The panel counts down to the eighth and last step; then a check says every gift is taken.
    deliverGame(41601, checkReply(0, 2, {{2, 8, 65, 0, 0}}));
    auto* p = dynamic_cast<GiftOnlineLayer*>(m_home->getChildByTag(kTagGiftOnlineLayer));
    ASSERT_NE(p, nullptr);
    // Ten ticks leave 55 of the 65 seconds.
    stepSeconds(10.5);
    ASSERT_EQ(player::shownText(p->ttfTime), "00:55");
    deliverGame(41601, checkReply(0, 2, {{2, 9, 0, 0, 0}}));
    // Longer than the 55 seconds left, so a countdown still running would reach zero and enable
    // the button. The label must stay where the second check found it.
    stepSeconds(70.0);
    EXPECT_EQ(player::shownText(p->ttfTime), "00:55");
    EXPECT_FALSE(harness::visibleChain(p->btnReward));
    EXPECT_FALSE(enabled(p->btnReward));
}

TEST_F(GiftPanelsTest, OnlineStaminaGiftRefusedWhileStaminaIsFull) {
    auto* p = open(GiftOnlineLayer::layer(), 12, kTagGiftOnlineLayer);
    ASSERT_NE(p, nullptr);
    // Step 2 gives item 11, which is what makes staminaReward true; step 1 in the next test has
    // ordinary items and gives false.
    p->setRewardOrder(2, 0);
    EXPECT_TRUE(p->staminaReward());
    Player::getInstance()->stamina = Player::getInstance()->staminaCap;
    // The press reaches the handler, as the button stays enabled at full stamina; the refusal is a
    // red tip on the panel and no claim is sent.
    ASSERT_TRUE(player::pressIn(p, "onReward"));
    ASSERT_EQ(tips(p).size(), 1u);
    EXPECT_EQ(tips(p)[0].text, "你的体力已满，无法领取！");
    EXPECT_EQ(tips(p)[0].color, kRed);
    EXPECT_TRUE(sentOf(21602).empty());
    Player::getInstance()->stamina = 3;
    // The refusal leaves the step claimable: with stamina below the cap again the same button
    // sends the claim.
    ASSERT_TRUE(player::pressIn(p, "onReward"));
    EXPECT_EQ(sentOf(21602), (std::vector<Bytes>{intBytes({2})}));
}

TEST_F(GiftPanelsTest, OnlineCellsAreCentred) {
    auto* p = open(GiftOnlineLayer::layer(), 12, kTagGiftOnlineLayer);
    ASSERT_NE(p, nullptr);
    // The positions below hold for a row 400 wide, so a changed layout fails here first with a
    // clear reason.
    ASSERT_FLOAT_EQ(p->nodeReward->getContentSize().width, 400.f);
    p->setRewardOrder(1, 0);
    EXPECT_FALSE(p->staminaReward());
    // Step 1 has three rewards, so three cells stand 101 apart around the middle of the row, and
    // the fourth and fifth are hidden.
    const float xs[] = {61, 162, 263};
    for (size_t j = 0; j < 3; ++j) {
        EXPECT_TRUE(player::shown(p->nodeReward->childAt(j))) << j;
        EXPECT_FLOAT_EQ(p->nodeReward->childAt(j)->getPositionX(), xs[j]) << j;
    }
    EXPECT_FALSE(player::shown(p->nodeReward->childAt(3)));
    EXPECT_FALSE(player::shown(p->nodeReward->childAt(4)));
    // The soul item (type 7) is shown small, the others at their own size.
    EXPECT_FLOAT_EQ(p->nodeReward->childAt(2)->childAt(1)->getScale(), 0.6f);
    EXPECT_FLOAT_EQ(p->nodeReward->childAt(0)->childAt(1)->getScale(), 1.f);
    ASSERT_TRUE(player::pressIn(p, "onClose"));
    // Read before anything else asks for frames; the body is the background flag and kind 2, the
    // panel's own.
    EXPECT_EQ(sentOf(21601), (std::vector<Bytes>{intBytes({1, 2})}));
    EXPECT_EQ(m_home->getChildByTag(kTagGiftOnlineLayer), nullptr);
}

// A step's row reads only the first entries up to the panel's cap, refused ones included; an entry
// the tables do not know takes no cell, nor does one for which no cell is left. The centring hides
// the cells after the filled ones up to the fifth.
TEST_F(GiftPanelsTest, AStepRowFillsTheNextCellForEachKnownEntryUpToTheCap) {
    auto* p = open(GiftOnlineLayer::layer(), 12, kTagGiftOnlineLayer);
    ASSERT_NE(p, nullptr);
    // The cell count decides the second case below, where eight entries meet six cells.
    ASSERT_EQ(p->nodeReward->childrenCount(), 6u);
    auto item = [](int32_t id) {
        GiftTypeItem e;
        e.type = 1;
        e.num = 1;
        e.gainThing = id;
        return e;
    };
    // cap is the number of entries read, and taken holds the ids that must end up in cells, from
    // the left.
    struct Case {
        const char* what;
        rewardGroup rewards;
        int cap;
        std::vector<int32_t> taken;
    };
    // In the first case the cap of 4 covers 999, 1, 998 and 2: the known ids 1 and 2 take the
    // first two cells, and 3 is the fifth entry and not read. In the second all eight are read,
    // but the six cells are full after the second 2. The third finds nothing.
    const Case cases[] = {
        {"unknown ids skipped, the entry after the cap not read",
         {item(999), item(1), item(998), item(2), item(3)}, 4, {1, 2}},
        {"more entries than cells",
         {item(1), item(2), item(3), item(11), item(1), item(2), item(3), item(11)}, 8, {1, 2, 3, 11, 1, 2}},
        {"nothing known", {item(999)}, 6, {}},
    };
    giftcells::S_CellLook look;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int32_t> taken;
        // The callback runs once for each entry that got a cell, in order, and the return value is
        // the number of cells filled. The same row is filled again in each case, so the last one
        // also shows that cells filled before are hidden.
        const int filled = giftcells::fillRow(p->nodeReward, c.rewards, look, c.cap,
                                              [&](const GiftTypeItem& e) { taken.push_back(e.gainThing); });
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(filled, static_cast<int>(c.taken.size()));
        for (size_t j = 0; j < c.taken.size(); ++j) EXPECT_EQ(p->nodeReward->childAt(j)->getTag(), c.taken[j]) << j;
        // The sixth cell is left out, as the centring hides cells up to the fifth.
        for (size_t j = 0; j < 5; ++j) EXPECT_EQ(player::shown(p->nodeReward->childAt(j)), j < c.taken.size()) << j;
    }
}

// ---- cumulative recharge

TEST_F(GiftPanelsTest, RechargeBrowsingShowsWhatIsStillToRecharge) {
    // Enough for tier 3, which needs 500, but not for tier 4, which needs 800.
    Player::getInstance()->rechargedTotal = 620;
    auto* p = open(GiftRechargeLayer::layer(), 11, kTagGiftRechargeLayer);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(asserts(), 0);
    EXPECT_EQ(player::shownText(p->bmfGold), "620");
    // The panel starts at tier 1, and going back from there changes nothing.
    ASSERT_TRUE(player::pressIn(p, "onPre"));
    EXPECT_EQ(p->shownTier(), 1);
    ASSERT_TRUE(player::pressIn(p, "onNext"));
    ASSERT_TRUE(player::pressIn(p, "onNext"));
    EXPECT_EQ(p->shownTier(), 3);
    // Each tier's cells hang under a child tagged with the tier number, and browsing shows one and
    // hides the one left.
    EXPECT_TRUE(player::shown(p->getChildByTag(3)));
    EXPECT_FALSE(player::shown(p->getChildByTag(1)));
    // 500 is already covered, so the rest is 0 and not -120. The model holds no gift state here,
    // and the button stays hidden.
    EXPECT_EQ(player::shownText(p->bmfCost), "0");
    EXPECT_FALSE(player::shown(p->btnReceive));
    ASSERT_TRUE(player::pressIn(p, "onNext"));
    // 800 needed less 620 recharged leaves 180.
    EXPECT_EQ(player::shownText(p->bmfCost), "180");
    EXPECT_TRUE(player::shown(p->btnReceive));
    EXPECT_EQ(normalTitle(p->btnReceive), "充值");
    ASSERT_TRUE(player::pressIn(p, "onNext"));
    EXPECT_EQ(p->shownTier(), 5);
    ASSERT_TRUE(player::pressIn(p, "onNext"));
    EXPECT_EQ(p->shownTier(), 5);
}

TEST_F(GiftPanelsTest, RechargeBrowsingOntoAClaimableTier) {
    Player::getInstance()->rechargedTotal = 620;
    // Kind 3, order 3, value 0. This state is the difference from the test before, where the same
    // tier showed no button.
    Reward::getInstance()->giftStateList = {S_GiftState{3, 3, 0, false, 0}};
    auto* p = open(GiftRechargeLayer::layer(), 11, kTagGiftRechargeLayer);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(player::pressIn(p, "onNext"));
    ASSERT_TRUE(player::pressIn(p, "onNext"));
    EXPECT_EQ(player::shownText(p->bmfCost), "0");
    EXPECT_TRUE(player::shown(p->btnReceive));
    EXPECT_EQ(normalTitle(p->btnReceive), "领取");
    ASSERT_TRUE(player::pressIn(p, "onReceive"));
    // With the claim title the button sends kind 3; with the recharge title it sends nothing, as
    // the next test shows.
    EXPECT_EQ(sentOf(21602), (std::vector<Bytes>{intBytes({3})}));
}

TEST_F(GiftPanelsTest, RechargeStateAndTheRechargeRule) {
    Player::getInstance()->rechargedTotal = 150;
    Reward::getInstance()->giftStateList = {S_GiftState{3, 2, 1, false, 0}};
    auto* p = open(GiftRechargeLayer::layer(), 11, kTagGiftRechargeLayer);
    ASSERT_NE(p, nullptr);
    // Takes the state from the model and brings its tier into view without browsing. 200 needed
    // less 150 recharged leaves 50.
    p->setGiftState();
    EXPECT_EQ(p->shownTier(), 2);
    EXPECT_EQ(player::shownText(p->bmfCost), "50");
    EXPECT_EQ(normalTitle(p->btnReceive), "充值");
    ASSERT_TRUE(player::pressIn(p, "onReceive"));
    EXPECT_TRUE(sentOf(21602).empty());
    EXPECT_TRUE(p->getChildByTag(1050) || p->getChildByTag(1102));
}

TEST_F(GiftPanelsTest, RechargeAllTiersTakenKeepsTheLastInView) {
    Player::getInstance()->rechargedTotal = 5000;
    // Order 6 is one past the five tiers. The view stays on tier 5, and the button goes because
    // nothing is left to claim.
    Reward::getInstance()->giftStateList = {S_GiftState{3, 6, 0, false, 0}};
    auto* p = open(GiftRechargeLayer::layer(), 11, kTagGiftRechargeLayer);
    ASSERT_NE(p, nullptr);
    p->setGiftState();
    EXPECT_EQ(p->shownTier(), 5);
    EXPECT_TRUE(player::shown(p->getChildByTag(5)));
    EXPECT_FALSE(player::shown(p->btnReceive));
}

TEST_F(GiftPanelsTest, RechargeTierCellsFromTheTables) {
    // The second tier is the one in view.
    Player::getInstance()->rechargedTotal = 150;
    Reward::getInstance()->giftStateList = {S_GiftState{3, 2, 1, false, 0}};
    auto* p = open(GiftRechargeLayer::layer(), 11, kTagGiftRechargeLayer);
    ASSERT_NE(p, nullptr);
    p->setGiftState();
    ASSERT_EQ(p->shownTier(), 2);
    engine::Node* tier = p->getChildByTag(2);
    ASSERT_NE(tier, nullptr);
    // Tier 2 is gift 302: two of item 1, then hero 10002. Each cell is tagged with the id it
    // shows, and the count is child 3 of the cell.
    EXPECT_EQ(tier->childAt(0)->getTag(), 1);
    EXPECT_EQ(tier->childAt(1)->getTag(), 10002);
    EXPECT_EQ(player::shownText(tier->childAt(0)->childAt(3)), "2");
    EXPECT_TRUE(player::shown(tier->childAt(1)));
    // Two rewards use cells 0 and 1; the third cell and the one at index 9 are checked as unused.
    EXPECT_FALSE(player::shown(tier->childAt(2)));
    EXPECT_FALSE(player::shown(tier->childAt(9)));
}

// ---- login

TEST_F(GiftPanelsTest, LoginAllDaysTaken) {
    auto* p = open(GiftLoginLayer::layer(), 11, kTagGiftLoginLayer);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(asserts(), 0);
    // Set by hand, as no check reply has filled the model in this test.
    Reward::getInstance()->loginDays = 7;
    // Order 8 is past the seven days. The selection stays on day 7 and the claim button is hidden.
    p->setGiftState(8, 0, 7);
    // The mark of a day is the child tagged 100 plus the day. Days 1 to 6 carry the taken picture,
    // and day 7, the selected one, does not.
    for (int d = 1; d <= 6; ++d) EXPECT_EQ(frameOf(p->getChildByTag(100 + d)), "font-get.png") << d;
    EXPECT_NE(frameOf(p->getChildByTag(107)), "font-get.png");
    EXPECT_EQ(p->selectedDay(), 7);
    // The selected day's button is the disabled one; btnDay counts from 0, so day 7 is index 6.
    EXPECT_FALSE(enabled(p->btnDay[6]));
    EXPECT_FALSE(player::shown(p->btnReward));
    EXPECT_EQ(sentOf(21601), (std::vector<Bytes>{intBytes({1, -1})}));
}

TEST_F(GiftPanelsTest, LoginClaimButtonByDay) {
    auto* p = open(GiftLoginLayer::layer(), 11, kTagGiftLoginLayer);
    ASSERT_NE(p, nullptr);
    Reward::getInstance()->loginDays = 5;
    // Day 3 is due and the player has logged in on 5 days.
    p->setGiftState(3, 0, 5);
    EXPECT_EQ(player::shownText(p->ttfLoginDay), "5");
    EXPECT_EQ(p->btnReward->getTag(), 3);
    struct DayCase {
        int day;
        bool visible, on;
    };
    // Days before the due day 3 hide the button, days 3 to 5 lie within the five login days and
    // can be claimed, and days 6 and 7 show it disabled.
    const DayCase cases[] = {{1, false, false}, {2, false, false}, {3, true, true}, {4, true, true},
                             {5, true, true},   {6, true, false},  {7, true, false}};
    for (const DayCase& c : cases) {
        SCOPED_TRACE(c.day);
        ASSERT_TRUE(player::pressIn(p, "onDay0" + std::to_string(c.day)));
        EXPECT_EQ(p->selectedDay(), c.day);
        EXPECT_FALSE(enabled(p->btnDay[static_cast<size_t>(c.day - 1)]));
        EXPECT_EQ(player::shown(p->btnReward), c.visible);
        // A hidden button's enabled state is left unchecked, as it makes no difference to the
        // player.
        if (c.visible) {
            EXPECT_EQ(enabled(p->btnReward), c.on);
        }
    }
    ASSERT_TRUE(player::pressIn(p, "onDay06"));
    // Day 6 less 5 login days leaves 1 to wait. Day 4 below would give -1 and shows 0.
    EXPECT_EQ(player::shownText(p->ttfNeedDay), "1");
    // Day 7 was the last one selected in the loop; choosing day 6 has to enable its button again.
    EXPECT_TRUE(enabled(p->btnDay[6]));
    ASSERT_TRUE(player::pressIn(p, "onDay04"));
    EXPECT_EQ(player::shownText(p->ttfNeedDay), "0");
    ASSERT_TRUE(player::pressIn(p, "onReward"));
    EXPECT_EQ(sentOf(21602), (std::vector<Bytes>{intBytes({4})}));
}

TEST_F(GiftPanelsTest, LoginDayBelowOneTouchesNoDayButton) {
    auto* p = open(GiftLoginLayer::layer(), 11, kTagGiftLoginLayer);
    ASSERT_NE(p, nullptr);
    // Day 0 has no button, as its index would be -1. No day may become selected or marked as
    // taken.
    p->setGiftState(0, 0, 1);
    for (int d = 1; d <= 7; ++d) EXPECT_TRUE(enabled(p->btnDay[static_cast<size_t>(d - 1)])) << d;
    for (int d = 1; d <= 7; ++d) EXPECT_NE(frameOf(p->getChildByTag(100 + d)), "font-get.png") << d;
}

TEST_F(GiftPanelsTest, LoginRewardsCountAndScale) {
    auto* p = open(GiftLoginLayer::layer(), 11, kTagGiftLoginLayer);
    ASSERT_NE(p, nullptr);
    p->setGiftState(1, 0, 1);
    engine::Node* cell = p->nodeReward->childAt(0);
    EXPECT_EQ(cell->getTag(), 1);
    EXPECT_FALSE(player::shown(cell->childAt(3)));  // one potion: no count
    // The same cell is filled again for the chosen day: day 3 gives three of item 1, and a count
    // above one is shown.
    ASSERT_TRUE(player::pressIn(p, "onDay03"));
    EXPECT_TRUE(player::shown(cell->childAt(3)));
    EXPECT_EQ(player::shownText(cell->childAt(3)), "3");
}

// Loads edited copies of two layouts in which one node has lost its member name. The panel must
// report the missing member once and go on working with a null pointer in its place.
TEST_F(GiftPanelsTest, APanelWhoseLayoutLacksAMemberSaysSoAndStillWorks) {
    struct Case {
        const char* file;
        const char* member;
    };
    const Case cases[] = {{"Gift-Online.ccbi", "ttfTime"}, {"Gift-Login.ccbi", "btnDay03"}};
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string layout = shipped::text(c.file);
        const std::string attribute = std::string("member=\"") + c.member + "\" ";
        const size_t at = layout.find(attribute);
        // The edit depends on the exact attribute text; if the layout is written differently the
        // test stops here and does not run on an unchanged copy.
        ASSERT_NE(at, std::string::npos);
        layout.erase(at, attribute.size());
        temp().write(std::string("writable/") + c.file, layout);
    }
    files->clearSearchPaths();
    // The writable folder goes first so that the edited copies are found before the shipped
    // layouts of the same name.
    files->addSearchPath(temp().writable());
    files->addSearchPath(GAME_RESOURCES_DIR);
    files->addSearchPath(GAME_PICTURES_DIR);
    // Cleared here so that the count below is 1 after the first panel and 2 after the second.
    engine::LogRecorder::clear();
    auto* online = open(GiftOnlineLayer::layer(), 12, kTagGiftOnlineLayer);
    ASSERT_NE(online, nullptr);
    EXPECT_EQ(asserts(), 1);
    EXPECT_EQ(engine::LogRecorder::messageBoxes().back().text,
              "GiftOnlineLayer function:layoutDidLoad member:ttfTime missing");
    EXPECT_EQ(online->ttfTime, nullptr);
    // Two ticks reach zero and the third enables the button, within the 3.5 seconds. The countdown
    // must go on although there is no label to write to.
    online->setRewardOrder(1, 2);
    stepSeconds(3.5);
    EXPECT_TRUE(enabled(online->btnReward));
    auto* login = open(GiftLoginLayer::layer(), 11, kTagGiftLoginLayer);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(asserts(), 2);
    EXPECT_EQ(engine::LogRecorder::messageBoxes().back().text,
              "GiftLoginLayer function:layoutDidLoad member:btnDay03 missing");
    // Day 3 is the very day whose button is missing, so selecting it has to cope with the gap in
    // btnDay.
    login->setGiftState(3, 0, 5);
    EXPECT_EQ(login->selectedDay(), 3);
    EXPECT_TRUE(player::shown(login->btnReward));
}

}  // namespace
}  // namespace gifttest
