// The welfare hub's tabs on the home screen and the pages their replies open, on the shipped
// layouts: what each page shows, what its claims send and how the claim replies mark the buttons.
#include "Common/TipsSmall.h"
#include "GiftFixture.h"
#include "Platform/NodeHelpers.h"
#include "System/Welfare/BattleGift.h"
#include "System/Welfare/ConsumeProfit.h"
#include "System/Welfare/DailyReward.h"
#include "System/Welfare/DailySignIn.h"
#include "System/Welfare/LoginReward.h"
#include "System/Welfare/MouthCard.h"
#include "System/Welfare/NewWelfare.h"
#include "System/Welfare/Welfare.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "support/PlayerView.h"

namespace gifttest {
namespace {

// Drives the welfare hub and its pages through button presses, taps and hand-built server replies,
// then reads labels, buttons and the frames the client sent. The fixture leaves the player on the
// home screen with the welfare button open; openHub presses it and returns the hub. Several tests
// never open the hub and simply deliver a page's reply, because the reply itself puts the page on
// the home layer, where page() finds it by tag. A reply's id is its request's id plus 20000, so
// 23520 is answered by 43520. Claim replies mostly have empty bodies, so each page has to remember
// what it asked for.
const engine::Color3B kRed{255, 0, 0};

// Appends a list the way the replies carry it: the count first, then two ints for each entry. {{1,
// 2}} becomes 1, 1, 2, and an empty list is a lone 0. It returns the builder so that calls can be
// chained.
BodyBuilder& pairs(BodyBuilder& b, std::initializer_list<std::pair<int32_t, int32_t>> list) {
    b.i32(static_cast<int32_t>(list.size()));
    for (const auto& p : list) b.i32(p.first).i32(p.second);
    return b;
}

class WelfareTest : public GiftTest {
protected:
    void SetUp() override {
        GiftTest::SetUp();
        Player::getInstance()->appendOpenFunc(26);  // the HUD's welfare button
        openHome();
        settle();
        Player::getInstance()->setGameState(kGameStateHometown);
        // Discards the frames sent while the home screen opened, so that a test counts just what
        // its own actions send.
        newFrames();
    }
    Welfare* openHub() {
        press("onWelfare");
        auto* w = dynamic_cast<Welfare*>(m_home->getChildByTag(kTagWelfare));
        // An EXPECT, since gtest's ASSERT macros need a void function. A null hub is therefore
        // returned, and the caller must check it before use.
        EXPECT_NE(w, nullptr);
        harness::step();
        return w;
    }
    // The hub's own close button, where it is shown, takes the finger and closes the hub; the home
    // layer beneath takes touches again.
    void closeWithItsOwnButton(Welfare* hub) {
        engine::Control* close = player::button("onClose");
        ASSERT_NE(close, nullptr);
        // The button is looked up by name, and pages have an onClose of their own, so the parent
        // check proves that this one belongs to the hub.
        EXPECT_EQ(close->getParent(), hub);
        EXPECT_TRUE(player::reaches(harness::worldCenter(close), close));
        ASSERT_TRUE(player::press("onClose"));
        EXPECT_EQ(m_home->getChildByTag(kTagWelfare), nullptr);
        EXPECT_TRUE(m_home->isAcceptTouch());
    }
    template <class T>
    T* page(int tag) {
        // Null means either that no child has the tag or that the child is of another type; a test
        // that expects the page asserts on it before going on.
        return dynamic_cast<T*>(m_home->getChildByTag(tag));
    }
    // The rows of a list from the top down.
    static std::vector<engine::Node*> topDown(engine::Node* view) {
        auto* sv = dynamic_cast<engine::ScrollView*>(view);
        std::vector<engine::Node*> rows;
        // Anything that is not a scroll view with a container gives an empty list, so the caller's
        // size check fails instead of a null being followed.
        if (!sv || !sv->getContainer()) return rows;
        rows = sv->getContainer()->getChildren();
        // Sorted by position because child order need not be screen order. Y grows upwards, so the
        // largest y is the top row.
        std::sort(rows.begin(), rows.end(), [](engine::Node* a, engine::Node* b) { return a->getPositionY() > b->getPositionY(); });
        return rows;
    }
    static std::string frameOf(engine::Node* n) {
        auto* s = dynamic_cast<engine::Sprite*>(n);
        // The placeholder makes a comparison with a real frame name fail with a readable message
        // when the node is no sprite.
        return s ? s->displayedFrameName() : "<no sprite>";
    }
    // Steps frames until the page's clock has moved n times.
    void ticks(ConsumeProfit* p, int n) {
        for (int i = 0; i < n; ++i) {
            const std::vector<int> before = p->clock();
            // A tick is a change of the clock's values, not a number of frames, so the frame
            // length does not matter as long as a change comes within 100 frames. The ASSERT below
            // leaves this helper only; the calling test carries on.
            for (int f = 0; f < 100 && p->clock() == before; ++f) harness::step();
            ASSERT_NE(p->clock(), before) << "tick " << i;
        }
    }
    // A refusal is a message of its own, 49991, carrying a text and then the id of the request
    // that failed. Pass the request's id, such as 23511, not the reply's.
    void error(uint16_t failed) {
        deliver([&] { push(m_game, 49991, BodyBuilder().str("不能领取").i32(failed), gameHandle(), 7); });
    }
};

TEST_F(WelfareTest, EachOpenTabSendsItsCheckAndTheClosedOnesOnlySaySo) {
    struct TabCase {
        int tag;
        uint16_t sent;  // 0: nothing
    };
    // Tags 3 and 6 are the closed tabs. Tag 8 lies past the last tab and expects the same request
    // as tag 0, which is what the switch's default sends.
    const TabCase cases[] = {{0, 23520}, {1, 23510}, {2, 23550}, {3, 0}, {4, 23540}, {5, 23507}, {6, 0}, {7, 23560}, {8, 23520}};
    for (const TabCase& c : cases) {
        SCOPED_TRACE(c.tag);
        settle();
        Welfare* hub = openHub();
        ASSERT_NE(hub, nullptr);
        EXPECT_TRUE(hub->isAcceptTouch());
        // Emptied after the hub has opened, so that the list compared below holds what this tab
        // sent and nothing else.
        newFrames();
        // The tip check is relative to this count, so a tip left on the screen by an earlier case
        // does not upset it.
        const size_t tipsBefore = tips(m_home).size();
        if (c.tag < static_cast<int>(hub->btnsNode->childrenCount())) {
            ASSERT_TRUE(player::tap(hub->btnsNode->childAt(static_cast<size_t>(c.tag))->childAt(Welfare::kTabTouch)));
        } else {
            hub->displayItemSwitch(c.tag);  // no tab carries this tag: the switch's default
        }
        std::vector<uint16_t> ids;
        for (const ReceivedFrame& f : newFrames()) ids.push_back(f.header.id);
        if (c.sent) {
            EXPECT_EQ(ids, (std::vector<uint16_t>{c.sent}));
            // A sent check locks the hub and shows the loading sign until the reply or the
            // timeout, which keeps a second tab from being asked meanwhile.
            EXPECT_FALSE(hub->isAcceptTouch());
            EXPECT_TRUE(m_home->isLoadingShown());
        } else {
            EXPECT_TRUE(ids.empty());
            EXPECT_TRUE(hub->isAcceptTouch());
            const std::vector<Tip> now = tips(m_home);
            ASSERT_EQ(now.size(), tipsBefore + 1);
            EXPECT_EQ(now.back().text, "暂未开放，敬请期待");
            EXPECT_EQ(now.back().color, kRed);
            EXPECT_FLOAT_EQ(now.back().size, kTipDrawnSize);
        }
        // Unanswered, the request times out: the hub on top takes its touches again and its own close
        // button, over a HUD button, closes it; the city beneath then takes a tap again.
        if (m_home->isLoadingShown()) {
            // The extra tenth of a second carries the clock past the limit, not just up to it.
            stepSeconds(HometownScene::kLoadingSeconds + 0.1);
            EXPECT_FALSE(m_home->isLoadingShown());
            EXPECT_TRUE(hub->isAcceptTouch());
        }
        closeWithItsOwnButton(hub);
        // The helper's own ASSERTs return from the helper alone. This one ends the test, so the
        // next case never starts with the old hub still up.
        ASSERT_EQ(m_home->getChildByTag(kTagWelfare), nullptr);
        EXPECT_TRUE(player::reaches(engine::Point(20, 400), m_home)) << "the city takes a tap again";
    }
}

TEST_F(WelfareTest, TapsChooseATabAndATapOutsideClosesTheHub) {
    // An earlier online-gift check was answered with no gift due: nothing waits on the home screen.
    deliverGame(41601, checkReply(0, 2, {}));
    ASSERT_FALSE(m_home->awaitingReply);
    Welfare* hub = openHub();
    ASSERT_NE(hub, nullptr);
    engine::Node* second = hub->btnsNode->childAt(1);
    harness::tap(second->childAt(Welfare::kTabTouch));
    EXPECT_EQ(sentOf(23510).size(), 1u);
    EXPECT_TRUE(player::shown(second->childAt(Welfare::kTabSelected1)));
    EXPECT_FALSE(player::shown(second->childAt(Welfare::kTabIdle)));
    // Choosing one tab changes the look of that tab; the first one stays in its idle look.
    EXPECT_TRUE(player::shown(hub->btnsNode->childAt(0)->childAt(Welfare::kTabIdle)));
    // While the page is awaited or open the hub does not answer.
    harness::tap(hub->btnsNode->childAt(0)->childAt(Welfare::kTabTouch));
    EXPECT_TRUE(sentOf(23520).empty());
    // Unanswered, the page's request times out as the home screen's do, and the hub takes touches again.
    stepSeconds(HometownScene::kLoadingSeconds + 0.1);
    EXPECT_FALSE(m_home->isLoadingShown());
    // A touch beside it, on no button of the HUD, closes it.
    EXPECT_TRUE(player::reaches(engine::Point(20, 400), hub)) << "the hub is alive again";
    // In the test above this same point reaches the home layer once the hub is gone. Here the hub
    // still covers it, and takes the touch as a request to close.
    player::tap(engine::Point(20, 400));
    EXPECT_EQ(m_home->getChildByTag(kTagWelfare), nullptr);
    EXPECT_TRUE(m_home->isAcceptTouch());
}

// The hub hangs from the HUD's top row: placed from its button, all of it stays on the screen, each
// tab takes a finger there and its own close button closes it, after a page too.
TEST_F(WelfareTest, TheHubFromTheHudShowsEveryTabAndItsOwnCloseButtonOnTheScreen) {
    deliverGame(41601, checkReply(0, 2, {}));
    Welfare* hub = openHub();
    ASSERT_NE(hub, nullptr);
    ASSERT_EQ(hub->btnsNode->childrenCount(), 8u);
    for (engine::Node* tab : hub->btnsNode->getChildren()) {
        SCOPED_TRACE(tab->getTag());
        engine::Node* area = tab->childAt(Welfare::kTabTouch);
        EXPECT_TRUE(player::shown(area));
        EXPECT_TRUE(player::reaches(harness::worldCenter(area), hub));
        // The text is read from the idle look, so this also shows that no tab is drawn as selected
        // when the hub opens.
        EXPECT_NE(player::shownText(tab->childAt(Welfare::kTabIdle)), "");
    }
    // A page opened from a tab and closed with its own button gives the hub back its touches, its
    // close button's among them.
    newFrames();
    ASSERT_TRUE(player::tap(hub->btnsNode->childAt(kWelfareTabLoginReward)->childAt(Welfare::kTabTouch)));
    const auto asked = newFrames();
    // Must stop the test when nothing was sent, since the next line indexes the first frame.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].header.id, 23520);
    BodyBuilder days;
    days.i32(1).i32(11).i32(0).str("").str("").str("第一天").i32(0);
    pairs(days, {{1, 2}});
    deliverGame(43520, days);
    ASSERT_NE(page<LoginReward>(kTagLoginReward), nullptr);
    // Both the page and the hub have an onClose. The page lies on top, and the next check confirms
    // that it was the page's button that was pressed.
    ASSERT_TRUE(player::press("onClose"));
    EXPECT_EQ(page<LoginReward>(kTagLoginReward), nullptr);
    closeWithItsOwnButton(hub);
}

TEST_F(WelfareTest, LoginRewardCardsAndTheirClaim) {
    Welfare* hub = openHub();
    ASSERT_NE(hub, nullptr);
    // Calls the switch directly instead of tapping the tab. It still sends the request and shows
    // the loading sign, which the reply below must clear.
    hub->displayItemSwitch(0);
    BodyBuilder b;
    // Each record is an id, a state, a sheet, a picture, a title, a VIP number and its rewards.
    // The states 0, 1 and 2 stand for not claimable, claimable and already claimed, one card of
    // each.
    b.i32(3);
    b.i32(11).i32(0).str("gift.plist").str("font-get.png").str("第一天").i32(0);
    pairs(b, {{1, 2}});
    b.i32(12).i32(1).str("../gift.plist").str("font-get.png").str("第二天").i32(2);
    // Four pairs go out, but the list stops at 999, so the pair behind it gets no row either and
    // two rows are expected below.
    pairs(b, {{1, 3}, {2, 1}, {999, 1}, {3, 1}});
    b.i32(13).i32(2).str("").str("").str("第三天").i32(3);
    pairs(b, {});
    deliverGame(43520, b);
    auto* p = page<LoginReward>(kTagLoginReward);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getZOrder(), 12);
    EXPECT_FALSE(m_home->isLoadingShown());
    // No card is chosen when the page opens, so there is nothing to claim yet.
    EXPECT_FALSE(enabled(p->btnReward));
    engine::Node* c0 = p->days->childAt(0);
    engine::Node* c1 = p->days->childAt(1);
    engine::Node* c2 = p->days->childAt(2);
    EXPECT_EQ(player::shownText(c0->childAt(LoginReward::kCardTitle)), "第一天");
    // The picture node's tag holds the record's id; the first record was sent with 11.
    EXPECT_EQ(c0->childAt(LoginReward::kCardPicture)->childAt(1)->getTag(), 11);
    EXPECT_EQ(player::shownText(c1->childAt(LoginReward::kCardVip)), "2");
    EXPECT_TRUE(player::shown(c0->childAt(0)));
    EXPECT_FALSE(player::shown(c0->childAt(1)));
    EXPECT_TRUE(player::shown(c2->childAt(LoginReward::kCardStamp)));
    EXPECT_FALSE(player::shown(c1->childAt(LoginReward::kCardStamp)));
    // A sheet name that is not a plain file name is not read: the layout's picture stays.
    EXPECT_EQ(frameOf(c0->childAt(LoginReward::kCardPicture)->childAt(1)), "font-get.png");
    EXPECT_NE(frameOf(c1->childAt(LoginReward::kCardPicture)->childAt(1)), "font-get.png");

    // The press lands on a disabled button: the touch is taken, yet no claim may go out.
    ASSERT_TRUE(player::pressIn(p, "onReward"));
    EXPECT_TRUE(sentOf(23521).empty());
    harness::tap(c1->childAt(LoginReward::kCardLit));
    EXPECT_EQ(p->activityId(), 12);
    EXPECT_TRUE(enabled(p->btnReward));
    EXPECT_EQ(normalTitle(p->btnReward), "领取");
    EXPECT_TRUE(player::shown(c1->childAt(LoginReward::kCardFrame)));
    EXPECT_FALSE(player::shown(c0->childAt(LoginReward::kCardFrame)));
    // The list ends at the unknown id 999: two rewards, side by side from x 5.
    const auto rows = dynamic_cast<engine::ScrollView*>(p->svItems)->getContainer()->getChildren();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FLOAT_EQ(rows[0]->getPositionX(), 5.f);
    EXPECT_FLOAT_EQ(rows[1]->getPositionX(), 5.f + rows[0]->getContentSize().width);
    EXPECT_EQ(player::shownText(rows[0]->childAt(LoginReward::kItemName)), "药");
    ASSERT_TRUE(player::pressIn(p, "onReward"));
    // The claim names the record's id, 12, and a 2 that equals the number on the card's VIP label.
    EXPECT_EQ(sentOf(23521), (std::vector<Bytes>{intBytes({12, 2})}));
    // A second press before the reply must send nothing, or one reward would be claimed twice.
    ASSERT_TRUE(player::pressIn(p, "onReward"));
    EXPECT_TRUE(sentOf(23521).empty());
    deliverGame(43521, BodyBuilder());
    EXPECT_FALSE(enabled(p->btnReward));
    EXPECT_EQ(disabledTitle(p->btnReward), "已领取");
    // The reply's body is empty, so the stamp has to land on the card that was claimed, which the
    // page remembers.
    EXPECT_TRUE(player::shown(c1->childAt(LoginReward::kCardStamp)));
    // Closing gives the hub its touches back.
    ASSERT_TRUE(player::pressIn(p, "onClose"));
    EXPECT_EQ(m_home->getChildByTag(kTagLoginReward), nullptr);
    EXPECT_TRUE(hub->isAcceptTouch());
}

// Nine records arrive for seven cards. The seventh card must show the seventh record, d6, and the
// two left over must not be written past the last card.
TEST_F(WelfareTest, MoreThanSevenLoginRecordsFillSevenCards) {
    BodyBuilder b;
    b.i32(9);
    for (int i = 0; i < 9; ++i) {
        b.i32(20 + i).i32(1).str("").str("").str("d" + std::to_string(i)).i32(0);
        pairs(b, {});
    }
    deliverGame(43520, b);
    auto* p = page<LoginReward>(kTagLoginReward);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(player::shownText(p->days->childAt(6)->childAt(LoginReward::kCardTitle)), "d6");
}

TEST_F(WelfareTest, NewcomerGridAndQueuedClaims) {
    BodyBuilder b;
    b.str("").str("").str("新手福利");
    b.i32(7);
    for (int i = 1; i <= 7; ++i) b.i32(i).i32(1).i32(i).i32(1);
    deliverGame(43510, b);
    auto* p = page<NewWelfare>(kTagNewWelfare);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(player::shownText(p->ttfContent), "新手福利");
    auto* sv = dynamic_cast<engine::ScrollView*>(p->svItems);
    ASSERT_EQ(p->cells().size(), 7u);
    // Seven cells at three to a row need three rows of 184, the last holding a single cell, so the
    // container is 552 high.
    EXPECT_FLOAT_EQ(sv->getContainer()->getContentSize().height, 3 * 184.f);
    // Index 6 opens the third row, so it lies three cell heights, each with a gap of 10, below the
    // top.
    EXPECT_FLOAT_EQ(p->cells()[6]->getPositionY(), 3 * 184.f - 3 * (p->cells()[6]->getContentSize().height + 10));
    EXPECT_EQ(player::shownText(p->cells()[3]->childAt(NewWelfare::kCellEntry)), "4");

    // Two quick claims: each reply marks the oldest; a refusal drops the waiting one unchanged.
    engine::Node* first = p->cells()[0]->childAt(NewWelfare::kCellButton);
    engine::Node* second = p->cells()[1]->childAt(NewWelfare::kCellButton);
    engine::Node* third = p->cells()[2]->childAt(NewWelfare::kCellButton);
    harness::tap(first);
    harness::tap(second);
    // The first cell is already waiting for its reply, so this repeated tap adds no request: two
    // frames are expected from three taps.
    harness::tap(first);
    EXPECT_EQ(sentOf(23511), (std::vector<Bytes>{intBytes({1}), intBytes({2})}));
    // The reply names no cell. Order alone decides, so the oldest waiting claim is marked and the
    // second stays enabled.
    deliverGame(43511, BodyBuilder());
    EXPECT_FALSE(enabled(first));
    EXPECT_EQ(disabledTitle(first), "已领取");
    EXPECT_TRUE(enabled(second));
    deliverGame(43511, BodyBuilder());
    EXPECT_FALSE(enabled(second));
    harness::tap(third);
    error(23511);
    EXPECT_TRUE(enabled(third));
    // Null means that no claim is waiting. Had the refused one stayed in the queue, the next
    // successful reply would have marked the wrong button.
    EXPECT_EQ(p->getBtnTmp(), nullptr);
    // A reply with nothing waiting changes nothing.
    deliverGame(43511, BodyBuilder());
    EXPECT_TRUE(enabled(third));
}

TEST_F(WelfareTest, DailyRowsTopDownInWireOrderAndClaimByIndex) {
    BodyBuilder b;
    b.i32(4);
    for (const char* t : {"VIP", "联盟", "关卡", "月卡"}) {
        b.str(t).str("t").i32(1);
        pairs(b, {{1, 1}});
    }
    deliverGame(43550, b);
    auto* p = page<DailyReward>(kTagDailyReward);
    ASSERT_NE(p, nullptr);
    const auto rows = topDown(p->svItems);
    ASSERT_EQ(rows.size(), 4u);
    std::vector<std::string> titles;
    for (engine::Node* r : rows) titles.push_back(player::shownText(r->childAt(DailyReward::kRowTitle)));
    EXPECT_EQ(titles, (std::vector<std::string>{"VIP", "联盟", "关卡", "月卡"}));
    // The bottom row is tapped before the top one, so the ids have to follow the rows and not the
    // order of the taps. A row's request is 23551 plus its index: row 3 sends 23554 and row 0
    // sends 23551.
    harness::tap(rows.back()->childAt(DailyReward::kRowButton));
    harness::tap(rows.front()->childAt(DailyReward::kRowButton));
    std::vector<uint16_t> ids;
    for (const ReceivedFrame& f : newFrames())
        if (f.header.id != 21601) ids.push_back(f.header.id);  // the HUD's own gift check aside
    EXPECT_EQ(ids, (std::vector<uint16_t>{23554, 23551}));
    // Each row has a reply id of its own, so 43554 marks the last row although the first row's
    // claim is waiting too.
    deliverGame(43554, BodyBuilder());
    EXPECT_FALSE(enabled(rows.back()->childAt(DailyReward::kRowButton)));
    // Four rows have indices 0 to 3, so 4 is the first index past the end and is refused.
    EXPECT_FALSE(DailyReward::claim(4));
}

TEST_F(WelfareTest, PowerRowsAndTheirClaim) {
    BodyBuilder b;
    // The 6000 is the power shown in the head and the 3 is the number of rows that follow.
    b.i32(10002).i32(6000).i32(3);
    for (int t : {1000, 5000, 20000}) {
        // The second int says whether the row can be claimed. At a power of 6000 the thresholds
        // 1000 and 5000 are reached and 20000 is not, so the third row gets 0 and a disabled
        // button.
        b.i32(t).i32(t == 20000 ? 0 : 1);
        pairs(b, {{1, 2}});
    }
    deliverGame(43540, b);
    auto* p = page<BattleGift>(kTagBattleGift);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(player::shownText(p->headNode->childAt(BattleGift::kHeadPower)), "6000");
    EXPECT_FALSE(p->headNode->childAt(BattleGift::kHeadHero)->getChildren().empty());
    const auto rows = topDown(p->svItems);
    ASSERT_EQ(rows.size(), 3u);
    std::vector<std::string> thresholds;
    for (engine::Node* r : rows) thresholds.push_back(player::shownText(r->childAt(BattleGift::kRowThreshold)));
    EXPECT_EQ(thresholds, (std::vector<std::string>{"1000", "5000", "20000"}));
    EXPECT_FALSE(enabled(rows[2]->childAt(BattleGift::kRowButton)));
    harness::tap(rows[1]->childAt(BattleGift::kRowButton));
    // The claim carries the row's threshold, not its index.
    EXPECT_EQ(sentOf(23541), (std::vector<Bytes>{intBytes({5000})}));
    deliverGame(43541, BodyBuilder());
    EXPECT_EQ(disabledTitle(rows[1]->childAt(BattleGift::kRowButton)), "已领取");
}

TEST_F(WelfareTest, RebateCountsDownOnItsLabelsAndStopsAtZero) {
    BodyBuilder b;
    // The row count comes first, although the rows themselves follow only after the seconds and
    // the amount. 90061 seconds are 86400 + 3600 + 60 + 1, which the clock shows as 1, 1, 1, 1.
    b.i32(1).i32(90061).i32(350);
    b.i32(8).i32(100).str("x").i32(1);
    pairs(b, {{1, 1}});
    b.i32(2).str("r1").str("r2");
    deliverGame(43507, b);
    auto* p = page<ConsumeProfit>(kTagConsumeProfit);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(player::shownText(p->leftNode->childAt(ConsumeProfit::kLeftAmount)), "350");
    EXPECT_EQ(p->clock(), (std::vector<int>{1, 1, 1, 1}));
    // 3661 ticks take off the hour, the minute and the second, leaving exactly one day, with a
    // borrow at each step down.
    ticks(p, 3661);
    EXPECT_EQ(p->clock(), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_TRUE(p->counting());
    // The records: one Helvetica 20 label each, the first on the wire on top.
    const auto records = topDown(p->recordList);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(player::shownText(records[0]), "r1");
    EXPECT_FLOAT_EQ(dynamic_cast<engine::TextLabel*>(records[0])->getFontSize(), 20.f);
    const auto rows = topDown(p->svItems);
    ASSERT_EQ(rows.size(), 1u);
    harness::tap(rows[0]->childAt(ConsumeProfit::kRowButton));
    EXPECT_EQ(sentOf(23508), (std::vector<Bytes>{intBytes({8})}));
    // A rebate claim's reply does have a body: the whole new list of records. It replaces the old
    // one, so three labels are expected and not five.
    deliverGame(43508, BodyBuilder().i32(3).str("a").str("b").str("c"));
    EXPECT_EQ(disabledTitle(rows[0]->childAt(ConsumeProfit::kRowButton)), "已领取");
    const auto refilled = topDown(p->recordList);
    ASSERT_EQ(refilled.size(), 3u);
    EXPECT_EQ(player::shownText(refilled[0]), "a");
}

TEST_F(WelfareTest, RebateStopsOnZero) {
    // No rows, 61 seconds, an amount of 0 and no records, so the page must also open with empty
    // lists.
    deliverGame(43507, BodyBuilder().i32(0).i32(61).i32(0).i32(0));
    auto* p = page<ConsumeProfit>(kTagConsumeProfit);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->clock(), (std::vector<int>{0, 0, 1, 1}));
    ticks(p, 2);
    // The second tick crosses the minute: 1:01, 1:00, then 0:59.
    EXPECT_EQ(p->clock(), (std::vector<int>{0, 0, 0, 59}));
    ticks(p, 59);
    EXPECT_EQ(p->clock(), (std::vector<int>{0, 0, 0, 0}));
    // Steps plain time here, because ticks() would fail waiting for a change that must not come.
    // The clock has to stay at zero and not run below it.
    stepSeconds(3.0);
    EXPECT_EQ(p->clock(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_FALSE(p->counting());
    ASSERT_TRUE(player::pressIn(p, "onClose"));
    EXPECT_EQ(m_home->getChildByTag(kTagConsumeProfit), nullptr);
}

// A time that is already over on arrival must be shown as zeros, not as negative parts, and must
// not start a countdown.
TEST_F(WelfareTest, RebateWithNegativeSecondsShowsZerosAndRunsNoTimer) {
    deliverGame(43507, BodyBuilder().i32(0).i32(-5).i32(0).i32(0));
    auto* p = page<ConsumeProfit>(kTagConsumeProfit);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->clock(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_FALSE(p->counting());
}

TEST_F(WelfareTest, MonthCardAsksBeforeBuying) {
    BodyBuilder empty;
    // With neither a question nor rewards in the reply, pressing Buy opens no dialog.
    empty.str("").str("").str("月卡说明").i32(0).str("");
    pairs(empty, {});
    deliverGame(43560, empty);
    auto* p = page<MouthCard>(kTagMouthCard);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(player::shownText(p->ttfDescr), "月卡说明");
    ASSERT_TRUE(player::pressIn(p, "onBuy"));
    EXPECT_EQ(p->getChildByTag(MouthCard::kTagConfirm), nullptr);
    BodyBuilder b;
    b.str("").str("").str("月卡说明").i32(0).str("花费300金币购买月卡");
    pairs(b, {{1, 1}, {2, 1}});
    // This reply arrives while the page is open, and p is used again afterwards, so the open page
    // has to be refilled in place.
    deliverGame(43560, b);
    ASSERT_TRUE(player::pressIn(p, "onBuy"));
    auto* dialog = dynamic_cast<TipsSmall*>(p->getChildByTag(MouthCard::kTagConfirm));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getZOrder(), 11);
    EXPECT_EQ(dialog->tipType, kTipSmallMonthCard);
    engine::Node* question = dialog->getChildByTag(TipsSmall::kQuestionNode);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(player::shownText(question->childAt(TipsSmall::kTitleIndex)), "购买提示");
    EXPECT_EQ(player::shownText(question->childAt(TipsSmall::kTextIndex)), "花费300金币购买月卡");
    EXPECT_FALSE(p->isAcceptTouch());
    // The dialog has locked the page, so a second Buy must not stack another dialog on the first;
    // the search below finds just one.
    ASSERT_TRUE(player::pressIn(p, "onBuy"));
    EXPECT_EQ(harness::findAll(p, [](engine::Node* n) { return n->getTag() == MouthCard::kTagConfirm; }).size(), 1u);
    // The purchase is requested from the dialog's confirm button. Buy was pressed three times in
    // all, yet a single request is expected.
    ASSERT_TRUE(player::pressIn(dialog, "onConfirm"));
    EXPECT_EQ(sentOf(23561).size(), 1u);
}

TEST_F(WelfareTest, SignInPage) {
    BodyBuilder b;
    // Month 13 is out of range on purpose and must fall back to the first month's picture. The 0
    // means that today cannot be signed any more, and the 3 counts the signed days listed after
    // it, which is also the number shown.
    b.i32(13).i32(0).i32(3).i32(1).i32(2).i32(3);
    b.i32(2);
    // A tier is its number of days, its state and its rewards. State 1 can be taken, state 2 has
    // been taken.
    b.i32(5).i32(1);
    pairs(b, {{1, 1}});
    b.i32(10).i32(2);
    pairs(b, {{2, 1}});
    deliverGame(43530, b);
    auto* p = page<DailySignIn>(kTagDailySignIn);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(frameOf(p->sprMonth), "font-1yue.png");
    EXPECT_EQ(player::shownText(p->ttfSignDay), "3");
    EXPECT_FALSE(enabled(p->btnSignIn));
    EXPECT_EQ(disabledTitle(p->btnSignIn), "已签到");
    EXPECT_FALSE(enabled(p->btnTake));
    engine::Node* claimedTier = p->countNode->childAt(1);
    // In a tier's look, child 0 is the picture for a taken tier and child 1 the one for a tier not
    // yet taken.
    EXPECT_TRUE(player::shown(claimedTier->childAt(DailySignIn::kTierLook)->childAt(0)));
    EXPECT_FALSE(player::shown(claimedTier->childAt(DailySignIn::kTierLook)->childAt(1)));
    // No tier is selected yet, so Take has nothing to ask for.
    ASSERT_TRUE(player::pressIn(p, "onTake"));
    EXPECT_TRUE(sentOf(23532).empty());
    harness::tap(p->countNode->childAt(0)->childAt(DailySignIn::kTierTouch));
    EXPECT_EQ(p->selectedTier(), 0);
    // The Take button's tag holds the chosen tier's day count, 5, and that number is what the
    // claim sends.
    EXPECT_EQ(p->btnTake->getTag(), 5);
    EXPECT_TRUE(enabled(p->btnTake));
    ASSERT_TRUE(player::pressIn(p, "onTake"));
    EXPECT_EQ(sentOf(23532), (std::vector<Bytes>{intBytes({5})}));
    deliverGame(43532, BodyBuilder());
    EXPECT_EQ(disabledTitle(p->btnTake), "已领取");
    EXPECT_TRUE(player::shown(p->countNode->childAt(0)->childAt(DailySignIn::kTierLook)->childAt(0)));
    // Signed today: the button takes the touch and asks nothing.
    ASSERT_TRUE(player::pressIn(p, "onSignIn"));
    EXPECT_TRUE(sentOf(23531).empty());
}

TEST_F(WelfareTest, OnADayNotSignedYetTheSignInButtonSignsIn) {
    BodyBuilder b;
    // The second int is 1 here, so today can still be signed; three days are signed and there are
    // no tiers.
    b.i32(1).i32(1).i32(3).i32(1).i32(2).i32(3).i32(0);
    deliverGame(43530, b);
    auto* p = page<DailySignIn>(kTagDailySignIn);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(enabled(p->btnSignIn));
    ASSERT_TRUE(player::pressIn(p, "onSignIn"));
    EXPECT_EQ(sentOf(23531).size(), 1u);
    deliverGame(43531, BodyBuilder());
    // The reply carries no new count, so the page itself raises 3 to 4.
    EXPECT_EQ(player::shownText(p->ttfSignDay), "4");
    EXPECT_FALSE(enabled(p->btnSignIn));
    EXPECT_EQ(disabledTitle(p->btnSignIn), "已签到");
}

TEST_F(WelfareTest, ClaimRepliesWithoutTheirPageDoNothing) {
    // These replies can come after their page was closed, so each must cope with finding no page
    // and must not open one. 43508 gets a zero count because its reply starts with the number of
    // records; the others are sent without a body.
    for (uint16_t id : {43508, 43511, 43521, 43531, 43532, 43541, 43551, 43561}) deliverGame(id, id == 43508 ? ints({0}) : BodyBuilder());
    for (int tag : {1131, 1132, 1133, 1134, 1135, 1136, 1138}) EXPECT_EQ(m_home->getChildByTag(tag), nullptr) << tag;
}

}  // namespace
}  // namespace gifttest
