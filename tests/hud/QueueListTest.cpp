// The queue list opened by the HUD's speed-up button: its rows, purchases, countdown, closing, and
// the purchase replies.
#include <algorithm>
#include <array>

#include "Common/CommonDefine.h"
#include "Common/TipsSmall.h"
#include "HudFixture.h"
#include "Platform/FloatingTip.h"
#include "System/Hometown/StateArrayLayer.h"
#include "System/Hometown/TrainingLayer.h"
#include "engine/Button.h"
#include "engine/NineSliceSprite.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"
#include "support/PlayerView.h"

namespace logintest {
namespace {

// The queue reply: building price, training price, then (id, type, busy, cost, seconds) per queue.
BodyBuilder queueReply(int32_t buildingPrice, int32_t trainingPrice, const std::vector<std::array<int32_t, 5>>& queues) {
    BodyBuilder b;
    // The count is taken from the vector, so it cannot disagree with the number of records that
    // follow.
    b.i32(buildingPrice).i32(trainingPrice).i32(static_cast<int32_t>(queues.size()));
    for (const auto& q : queues) b.i32(q[0]).i32(q[1]).i32(q[2]).i32(q[3]).i32(q[4]);
    return b;
}

// Opens the list the way a player does and gives the tests short ways into its rows. A row is
// found by its tag in the scroll container. Inside it, tag 0 is the group of a running queue, tag
// 1 the group of a purchase, and tag 2 the price label that both kinds use.
class QueueListTest : public HudTest {
protected:
    // Presses the speed-up button and delivers the queue reply; answers the open list.
    StateArrayLayer* open(const BodyBuilder& reply) {
        settle();
        press("onSpeedUp");
        const auto sent = newFrames();
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function
        // returning void. The emptiness check below then keeps sent[0] from being read when
        // nothing was sent.
        EXPECT_EQ(sent.size(), 1u);
        if (!sent.empty()) {
            EXPECT_EQ(sent[0].header.id, 20114);
        }
        deliver([&] { push(m_game, 40115, reply, gameHandle()); });
        harness::step(harness::framesFor(0.5));  // slid in
        // Gives null when the list did not open, so callers check the result before they use it.
        return dynamic_cast<StateArrayLayer*>(m_home->getChildByTag(kTagStateArrayLayer));
    }
    static engine::Node* row(StateArrayLayer* list, int tag) { return list->svList->getContainer()->getChildByTag(tag); }
    // Answers null when the row or the group is missing. The index counts the group's children
    // from 0: in a queue's group 0 and 1 are labels and 2 is the confirm button, in a purchase
    // group 0 is the label and 1 the button.
    static engine::Node* part(StateArrayLayer* list, int tag, int which, int index) {
        engine::Node* r = row(list, tag);
        engine::Node* p = r ? r->getChildByTag(which) : nullptr;
        return p ? p->childAt(index) : nullptr;
    }
};

TEST_F(QueueListTest, ThreeQueuesAndBothPricesMakeFiveRowsFromTheTop) {
    openHome();
    StateArrayLayer* list = open(queueReply(30, 20, {{5, 2, 1, 25, 300}, {6, 7, 0, 0, 0}, {8, 3, 0, 4, 60}}));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getZOrder(), 11);
    engine::Node* content = list->svList->getContainer();
    ASSERT_EQ(content->childrenCount(), 5u);
    const float h = content->getContentSize().height;
    const float view = list->svList->getViewSize().height;
    // Five rows of 70 make 350, but the content is never lower than the view, so a short list
    // still hangs from the top edge.
    EXPECT_FLOAT_EQ(h, std::max(view, 350.f));
    // A scroll container is placed by its lower edge, so view - h lines its top up with the top of
    // the view.
    EXPECT_FLOAT_EQ(content->getPositionY(), view - h);
    // Positions count from the bottom. With h at 350 the rows 0 to 4 stand at 280, 210, 140, 70
    // and 0.
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(row(list, i)->getPositionY(), h - 70.f * (i + 1)) << i;
    // Busy queue red, idle ones brown; cost 0 has no confirm button.
    EXPECT_EQ(part(list, 0, 0, 0)->getColor(), (engine::Color3B{255, 0, 0}));
    EXPECT_EQ(part(list, 0, 0, 1)->getColor(), (engine::Color3B{255, 0, 0}));
    EXPECT_EQ(row(list, 0)->getChildByTag(2)->getColor(), (engine::Color3B{255, 0, 0}));
    EXPECT_EQ(part(list, 1, 0, 0)->getColor(), (engine::Color3B{67, 24, 13}));
    EXPECT_EQ(player::shownText(row(list, 0)->getChildByTag(2)), "25");
    // The time label carries the remaining seconds in its tag, which is the number the countdown
    // lowers.
    EXPECT_EQ(part(list, 0, 0, 1)->getTag(), 300);
    EXPECT_TRUE(player::shown(part(list, 0, 0, 2)));
    EXPECT_FALSE(player::shown(part(list, 1, 0, 2)));
    // The purchase rows.
    EXPECT_FALSE(player::shown(row(list, 3)->getChildByTag(0)));
    EXPECT_TRUE(player::shown(row(list, 3)->getChildByTag(1)));
    // The training purchase comes first and the building one last, the reverse of the order of the
    // two prices in the reply. Mixing them up would swap 20 and 30.
    EXPECT_EQ(player::shownText(part(list, 3, 1, 0)), "增加训练队列");
    EXPECT_EQ(player::shownText(row(list, 3)->getChildByTag(2)), "20");
    EXPECT_EQ(player::shownText(part(list, 4, 1, 0)), "增加建造队列");
    EXPECT_EQ(player::shownText(row(list, 4)->getChildByTag(2)), "30");
    EXPECT_FALSE(m_home->isLoadingShown());

    harness::advance(0.5);  // slid in
    // Each shown confirm button: row 0 clears that queue, row 3 buys a training queue, row 4 a building one.
    struct Press {
        int row, which, index;
        uint16_t id;
        Bytes body;
    };
    // Clearing a queue sends its id and type, here 5 and 2 from the first record. The purchases
    // send no body, since the message id alone tells which kind of queue is bought.
    const Press presses[] = {{0, 0, 2, 20115, BodyBuilder().i32(5).i32(2).bytes()},
                             {3, 1, 1, 21402, {}},
                             {4, 1, 1, 21403, {}}};
    for (const Press& p : presses) {
        SCOPED_TRACE(p.row);
        auto* button = dynamic_cast<engine::Button*>(part(list, p.row, p.which, p.index));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(player::tap(button));
        // The row must be remembered on the press, because the reply to a clearing has an empty
        // body and does not say which queue it was for.
        EXPECT_EQ(list->selectedRow, p.row);
        const auto sent = newFrames();
        ASSERT_EQ(sent.size(), 1u);
        expectFrame(sent[0], p.id, p.body);
    }
}

TEST_F(QueueListTest, OnlyTheBuildingPriceSitsRightBelowTheQueuesAndStillBuysABuildingQueue) {
    openHome();
    StateArrayLayer* list = open(queueReply(30, 0, {{5, 2, 1, 25, 300}, {6, 7, 0, 3, 0}}));
    ASSERT_NE(list, nullptr);
    engine::Node* content = list->svList->getContainer();
    ASSERT_EQ(content->childrenCount(), 3u);
    // Row tags are fixed by the number of queues n: training has n, building n + 1. With two
    // queues and no training price, tag 2 stays unused and the building row keeps tag 3.
    EXPECT_EQ(row(list, 2), nullptr);
    engine::Node* buy = row(list, 3);
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(player::shownText(part(list, 3, 1, 0)), "增加建造队列");
    // The position closes the gap that the tags leave: the row tagged 3 takes the third slot, at
    // 210 below the top, directly under the two queues.
    EXPECT_FLOAT_EQ(buy->getPositionY(), content->getContentSize().height - 70.f * 3);
    harness::advance(0.5);  // slid in
    ASSERT_TRUE(player::tap(part(list, 3, 1, 1)));
    const auto sent = newFrames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header.id, 21403);
}

TEST_F(QueueListTest, SlidesInAndCountsDownUntilNothingIsLeft) {
    openHome();
    // Built directly so that no frame passes before the first look (a delivered reply runs frames).
    Player* p = Player::getInstance();
    const S_QueueState queues[] = {{5, 2, 1, 25, 1}, {6, 7, 1, 3, 3}};
    // No prices and two queues, in the order in which queueReply writes the head of its body.
    p->queueFigures = {0, 0, 2};
    p->setQueue(queues, 2);
    StateArrayLayer* list = StateArrayLayer::layer();
    ASSERT_NE(list, nullptr);
    m_home->addChild(list, 11, kTagStateArrayLayer);
    // Starts one full width to the left of the screen, before any frame has moved it.
    EXPECT_FLOAT_EQ(list->getPositionX(), -list->getContentSize().width);
    stepSeconds(0.4);
    EXPECT_FLOAT_EQ(list->getPositionX(), 0.f);
    stepSeconds(0.7);  // the first tick
    EXPECT_EQ(part(list, 0, 0, 1)->getTag(), 0);
    EXPECT_EQ(player::shownText(part(list, 0, 0, 1)), ctimeString(0, true));
    // After 1.1 seconds in all, one tick has passed: the first queue went from 1 to 0 and the
    // second from 3 to 2.
    EXPECT_EQ(part(list, 1, 0, 1)->getTag(), 2);
    stepSeconds(2.0);
    // Two more ticks bring the second queue from 2 to 0, while the first stays at 0 and does not
    // go negative.
    EXPECT_EQ(part(list, 0, 0, 1)->getTag(), 0);
    EXPECT_EQ(part(list, 1, 0, 1)->getTag(), 0);
    stepSeconds(1.0);
    // The timer outlives the last second and is gone by the next tick, once no queue has time
    // left.
    EXPECT_FALSE(list->isScheduled(&StateArrayLayer::countDown));
}

TEST_F(QueueListTest, NoQueuesAndNoPricesLeaveItEmptyWithoutATimer) {
    openHome();
    StateArrayLayer* list = open(queueReply(0, 0, {}));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->svList->getContainer()->childrenCount(), 0u);
    EXPECT_FALSE(list->isScheduled(&StateArrayLayer::countDown));
    // A second reply refills the open list in place.
    deliver([&] { push(m_game, 40115, queueReply(0, 9, {}), gameHandle()); });
    // The same object must still be there: a reply that arrives while the list is open must not
    // stack a second one. The training price of 9 then makes its single row.
    EXPECT_EQ(m_home->getChildByTag(kTagStateArrayLayer), list);
    EXPECT_EQ(list->svList->getContainer()->childrenCount(), 1u);
}

TEST_F(QueueListTest, ATapOutsideTheBoardClosesItAndReachesNothingBelow) {
    openHome();
    StateArrayLayer* list = open(queueReply(0, 0, {{5, 2, 1, 25, 300}}));
    ASSERT_NE(list, nullptr);
    stepSeconds(0.4);
    // On the board: it stays.
    harness::tap(harness::worldCenter(list->sprBoard));
    // Longer than the 0.2 seconds a closing takes, so a list wrongly on its way out would be gone
    // by this check.
    stepSeconds(0.3);
    EXPECT_EQ(m_home->getChildByTag(kTagStateArrayLayer), list);
    // Outside: it slides out in 0.2 s and goes; the home screen takes touches again.
    harness::tap(engine::Point(900, 300));
    // Checked before the slide has run: touches come back as soon as the closing starts, not when
    // the list is removed.
    EXPECT_TRUE(m_home->isAcceptTouch());
    stepSeconds(0.25);
    EXPECT_EQ(m_home->getChildByTag(kTagStateArrayLayer), nullptr);
    EXPECT_TRUE(newFrames().empty());
}

TEST_F(QueueListTest, ARowOutOfRangeRaisesTheAssertionAndChangesNothing) {
    openHome();
    StateArrayLayer* list = open(queueReply(0, 0, {{5, 2, 1, 25, 300}}));
    ASSERT_NE(list, nullptr);
    const int before = asserts();
    // There is one queue, so 0 is the only valid row. A row past the end and a negative one each
    // add one assertion and leave the price at 25.
    list->updateSelect(3);
    list->updateSelect(-1);
    EXPECT_EQ(asserts(), before + 2);
    EXPECT_EQ(player::shownText(row(list, 0)->getChildByTag(2)), "25");
    // The clearing reply: the selected row shows the cleared queue.
    list->selectedRow = 0;
    deliver([&] { push(m_game, 40116, BodyBuilder(), gameHandle()); });
    EXPECT_EQ(player::shownText(row(list, 0)->getChildByTag(2)), "0");
    // A cleared queue looks like one that was idle from the start: cost 0, no confirm button and
    // brown text.
    EXPECT_FALSE(player::shown(part(list, 0, 0, 2)));
    EXPECT_EQ(part(list, 0, 0, 0)->getColor(), (engine::Color3B{67, 24, 13}));
}

TEST_F(QueueListTest, BoughtQueuesAskForTheQueuesAgainOnTheOpenList) {
    openHome();
    StateArrayLayer* list = open(queueReply(30, 20, {}));
    ASSERT_NE(list, nullptr);
    TipsSmall* dialog = TipsSmall::layer();
    dialog->setTipType(kTipSmallBuyTrainSeat, 0);
    m_home->addChild(dialog, 1, kTagTipsSmall);
    // Both purchase replies lead to a new 20114 request, because the reply carries no queue data
    // from which the open list could add the row itself.
    for (uint16_t reply : {41402, 41403}) {
        SCOPED_TRACE(reply);
        deliver([&] { push(m_game, reply, BodyBuilder().i32(1), gameHandle()); });
        const auto sent = newFrames();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].header.id, 20114);
    }
    EXPECT_EQ(tipsOn(list), (std::vector<std::string>{"购买成功", "购买成功"}));
    EXPECT_EQ(harness::byDeepTag(m_home, kTagTipsSmall), nullptr) << "the confirm dialog closes";
}

TEST_F(QueueListTest, ATrainingSeatBoughtWithoutTheListReachesTheTrainingPanel) {
    openHome();
    // The training ground as the server's hero list opens it: two seats, both free.
    deliver([&] { push(m_game, 40208, BodyBuilder().i32(2).i32(3).i32(0).i32(0).i32(0).i32(2).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0), gameHandle()); });
    stepSeconds(0.5);
    auto* training = dynamic_cast<TrainingLayer*>(m_home->getChildByTag(kTagTrainingLayer));
    ASSERT_NE(training, nullptr);
    ASSERT_TRUE(player::press("onTraining"));  // the tab with the seat counter
    // The seat count the server gave last, the count after the purchase.
    const std::pair<int32_t, int32_t> counts[] = {{2, 3}, {INT32_MAX, INT32_MAX}};
    for (const auto& [before, after] : counts) {
        SCOPED_TRACE(before);
        TrainingInfo::getInstance()->seatCount = before;
        deliver([&] { push(m_game, 41402, BodyBuilder().i32(1), gameHandle()); });
        EXPECT_EQ(TrainingInfo::getInstance()->seatCount, after);
        EXPECT_EQ(player::shownText(training->ttfSeat), "0/" + std::to_string(after)) << "the seat counter";
        EXPECT_EQ(tipsOn(training).back(), "购买成功,训练位+1");
        // With the list closed the seat is counted locally and no request for the queues goes out.
        EXPECT_TRUE(newFrames().empty());
    }
    // A building queue bought without the list: nothing to refresh.
    deliver([&] { push(m_game, 41403, BodyBuilder().i32(1), gameHandle()); });
    EXPECT_TRUE(newFrames().empty());
}

}  // namespace
}  // namespace logintest
