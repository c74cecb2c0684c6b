// The VIP panel, the recharge panel and the double-recharge offer on the shipped layouts: the VIP
// check reply, texts and bar, page snapping and dots, the recharge opening rule, the amount box, the
// exchange and its answer, closing, the offer's buttons and the player-info push over these panels.
#include <algorithm>

#include "ShopFixture.h"
#include "support/PlayerView.h"
#include "Platform/BIZInterface.h"
#include "Protocol/Vip/VipMessages.h"
#include "System/Hometown/HomeUINewLayer.h"
#include "System/Reward/GiftFirstLayer.h"
#include "System/VIP/DoubleLayer.h"
#include "System/VIP/IAPLayer.h"
#include "System/VIP/VipInfo.h"
#include "System/VIP/VipLayer.h"
#include "engine/Button.h"
#include "engine/EditBox.h"
#include "engine/Log.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"

namespace logintest {
namespace {

// Builds the 14 numbers of the player-info push. Gold is the fourth and the VIP level the tenth;
// the rest are fixed fillers these tests don't look at.
BodyBuilder infoChange(int32_t gold, int32_t vip) {
    BodyBuilder b;
    b.i32(0).i32(10).i32(20).i32(gold).i32(5).i32(6).i32(7).i32(8).i32(9).i32(vip).i32(20).i32(6).i32(100).i32(30);
    return b;
}

// Collects the texts of the assertion boxes in the order they were raised, leaving out other
// message boxes. Counts are meaningful only from the last clear of the recorder, so tests clear it
// before the step they measure.
std::vector<std::string> assertBoxes() {
    std::vector<std::string> out;
    for (const auto& box : engine::LogRecorder::messageBoxes())
        if (box.title == "Assert error") out.push_back(box.text);
    return out;
}

// Opens the panels the way a player does, from a server reply and a button. Tests about the first
// frames use touchNow() or openRecharge(false), which leave the slide for the test to step.
class VipRechargeTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        // The payment interface is a singleton that outlives a test. The bill number goes back to
        // 0 first and the state is set afterwards, so whatever the callback leaves in the state is
        // overwritten.
        BIZInterface::getInstance()->getBillNoCallBack(0);
        BIZInterface::getInstance()->state = kBIZStateIdle;
        BIZInterface::getInstance()->notifyAddress = BIZInterface::kDefaultNotifyAddress;
        engine::LogRecorder::clear();
    }
    // Rewrites the one activity row with the offer switched on or off. The registry is destroyed
    // after the write so that later lookups read the new table and not rows loaded earlier.
    void setDoubleOpen(bool open) {
        writeTable("activitytime_c.xml", "activitytime",
                   {std::string("<activityType>1</activityType><des>d</des><open>") + (open ? "1" : "0") + "</open>"});
        configregistry::destroyAll();
    }
    // The reply opens a panel if none hangs on the home layer and refreshes the existing one
    // otherwise. A test that needs a new panel must therefore remove the old one first. The result
    // is null when no panel was opened.
    VipLayer* openVip(int level, int goldToNext) {
        home();
        deliver([&] { push(m_game, 41401, BodyBuilder().i32(level).i32(goldToNext), gameHandle()); });
        return dynamic_cast<VipLayer*>(home()->getChildByTag(kTagVipLayer));
    }
    // The recharge panel the way the VIP panel's recharge button opens it; slid in unless told not.
    IAPLayer* openRecharge(bool slideIn = true) {
        // Level 0 with the offer closed leads to the recharge panel. If the offer were open, the
        // same button would add the offer instead and the cast at the end would find nothing.
        VipLayer* vip = openVip(0, 100);
        engine::Control* recharge = player::button("onRecharge");
        if (!vip || !recharge) return nullptr;
        harness::tap(recharge);
        // The extra 0.05 s carries the panel past the end of its slide, so it stands in its final
        // place.
        if (slideIn) stepSeconds(IAPLayer::kSlideSeconds + 0.05);
        return dynamic_cast<IAPLayer*>(vip->getChildByTag(kTagIAPLayer));
    }
    // A touch on the shown button bound to the selector, before any frame runs: what it starts is
    // seen from its first place.
    static ::testing::AssertionResult touchNow(const std::string& selector) {
        engine::Control* b = player::button(selector);
        // A failure names the selector, so a missing button is reported as such and not as a later
        // null panel.
        if (!b) return ::testing::AssertionFailure() << "no shown button bound to " << selector;
        harness::tap(b);
        return ::testing::AssertionSuccess();
    }
    // The child with tag 1 is the selection mark of a goods node.
    static bool marked(IAPLayer* p, int i) { return player::shown(p->goods(i)->getChildByTag(1)); }
};

TEST_F(VipRechargeTest, TheVipCheckReplyOpensThePanelOrRefreshesIt) {
    home()->displayLoading(10, true, engine::Point());
    VipLayer* vip = openVip(0, 100);
    ASSERT_NE(vip, nullptr);
    EXPECT_EQ(vip->getZOrder(), VipLayer::kZPanel);
    EXPECT_FALSE(home()->isLoadingShown());
    EXPECT_EQ(VipInfo::getInstance()->level, 0);
    EXPECT_EQ(VipInfo::getInstance()->goldToNext, 100);
    // This reply comes while the panel is up. The same pointer must still be found under the tag,
    // with the new amount in its text.
    deliver([&] { push(m_game, 41401, BodyBuilder().i32(0).i32(40), gameHandle()); });
    EXPECT_EQ(home()->getChildByTag(kTagVipLayer), vip);
    EXPECT_EQ(player::shownText(vip->ttfTips), "再充值40即可升级");
}

TEST_F(VipRechargeTest, TextsBarAndPageByLevel) {
    struct Case {
        int level, toNext;
        const char* isVip;
        const char* tips;
        float bar;
        int dot;
    } cases[] = {
        {0, 100, "当前还不是VIP", "再充值100即可升级", 0.f, 0},
        {3, 250, "VIP等级: 3", "再充值250即可升级", 0.75f, 2},
        {10, 0, "VIP等级: 10", "目前已最高级", 1.f, 9},
        {11, 5, "", "", 1.f, 9},  // no row for 11 or 12: nothing changes
    };
    // The dot is the level less one, held between 0 and 9: level 0 stays on the first page, 3
    // gives 2, and 11 stays on the tenth. The offset follows as -960 per page, so level 3 stands
    // at -1920.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Player::getInstance()->vip[0] = c.level;
        VipInfo::getInstance()->level = c.level;
        VipInfo::getInstance()->goldToNext = c.toNext;
        VipLayer* vip = openVip(c.level, c.toNext);
        ASSERT_NE(vip, nullptr);
        stepSeconds(0.5);
        EXPECT_EQ(player::shownText(vip->ttfisVip), c.isVip);
        EXPECT_EQ(player::shownText(vip->ttfTips), c.tips);
        // The bar is the part already paid. With the full 100 still missing at level 0 it is
        // empty, and at the highest level it is full.
        EXPECT_FLOAT_EQ(vip->spr9Pro->getScaleX(), c.bar);
        EXPECT_EQ(vip->litDot(), c.dot);
        EXPECT_EQ(vip->svDescript->getContentOffset().x, -c.dot * 960.f);
        EXPECT_EQ(player::shownText(vip->ttfGold), "500");
        ASSERT_TRUE(player::press("onClose"));
        stepSeconds(0.5);
        // The panel has to be gone before the next case, since otherwise the next reply would
        // refresh it instead of opening one at the new level.
        ASSERT_EQ(home()->getChildByTag(kTagVipLayer), nullptr);
    }
    // A next level that needs no gold is a full bar; level -1 shows the first page.
    writeTable("vip_c.xml", "vip", {"<vipLevel>0</vipLevel><gold>0</gold><des>a</des>",
                                    "<vipLevel>1</vipLevel><gold>0</gold><des>b</des>",
                                    "<vipLevel>2</vipLevel><gold>10</gold><des>c</des>"});
    configregistry::destroyAll();
    // The page follows this value and not the level in the reply, which is 0 here. Level -1 would
    // give page -2, so the lower bound is what keeps the first dot lit.
    Player::getInstance()->vip[0] = -1;
    VipInfo::getInstance()->level = 0;
    VipInfo::getInstance()->goldToNext = 0;
    VipLayer* vip = openVip(0, 0);
    ASSERT_NE(vip, nullptr);
    // The row for level 1 asks for 0 gold, so a plain division by it has no usable result. The bar
    // must come out full.
    EXPECT_FLOAT_EQ(vip->spr9Pro->getScaleX(), 1.f);
    EXPECT_EQ(vip->litDot(), 0);
}

TEST_F(VipRechargeTest, TenPagesOneViewWidthApart) {
    VipLayer* vip = openVip(0, 100);
    ASSERT_NE(vip, nullptr);
    engine::Node* container = vip->svDescript->getContainer();
    ASSERT_EQ(container->childrenCount(), 10u);
    const float pageWidth = container->getChildByTag(0)->getContentSize().width;
    for (int level = 1; level <= 10; ++level) {
        engine::Node* page = container->getChildByTag(level - 1);
        // Each page is centred in a 960 wide strip of its own: 480 is the middle of the first
        // strip, and half the page width is taken off to get the left edge. The third page has its
        // centre at 480 + 1920 = 2400.
        EXPECT_EQ(page->getPositionX(), 480 - pageWidth / 2 + (level - 1) * 960.f);
    }
    // The third page, drawn by a finger past the half of each page before it and snapped.
    for (int page = 1; page <= 2; ++page) {
        const engine::Point from = harness::worldCenter(vip->svDescript);
        // Aims 576 past the start of the current page, which is 0.6 of its width: -576 in the
        // first round and -1536 in the second.
        const float at = -960.f * static_cast<float>(page - 1) - 576.f;
        // Offsets are in the view's own units, so the distance is multiplied by the view's scale
        // to get the finger's path on the screen.
        player::dragAndHold(from, from + engine::Point((at - vip->svDescript->getContentOffset().x) * vip->svDescript->getScaleX(), 0));
        // From 576 there are 384 units left to the next page. At the snapping speed of 300 a
        // second that takes 1.28 s, so two seconds are enough.
        stepSeconds(2.0);
    }
    ASSERT_EQ(vip->litDot(), 2);
    EXPECT_EQ(player::shownText(harness::byLayoutName(container->getChildByTag(2), "ttfGoldCost")),
              "累计充值 300 金币即可升级!");
    EXPECT_EQ(player::shownText(harness::byLayoutName(container->getChildByTag(2), "ttfDes01")), "VIP3特权");
}

TEST_F(VipRechargeTest, DotsFromOffsets) {
    VipLayer* vip = openVip(0, 100);
    ASSERT_NE(vip, nullptr);
    const float w = 960;
    const std::pair<float, int> cases[] = {{-8.5f * w, 9}, {-9.5f * w, 9}, {-0.6f * w, 1}, {-0.4f * w, 0},
                                           {0, 0},         {-7.6f * w, 8}, {-1.5f * w, 1}};
    // The offset is rounded to the nearer page: -0.6 gives 1, -0.4 gives 0. Of the exact halves,
    // -1.5 stays on 1 while -8.5 already counts as the last page, and -9.5, which lies beyond it,
    // stays there too.
    for (const auto& c : cases) EXPECT_EQ(vip->pageOfOffset(c.first), c.second) << c.first;
    // 3.7 pages round to dot 4.
    vip->setPageTab(-3.7f * w);
    EXPECT_EQ(vip->litDot(), 4);
    // A positive offset means the pages are pulled to the right past the first one. It leaves the
    // dot as it was and doesn't jump back to 0.
    vip->setPageTab(25.f);
    EXPECT_EQ(vip->litDot(), 4);
}

TEST_F(VipRechargeTest, AReleasedDragSnapsToTheNearerPage) {
    VipLayer* vip = openVip(0, 100);
    ASSERT_NE(vip, nullptr);
    // The offsets lie at 0.4, 0.6 and about 1.1 pages, so the first returns to page 0 and the
    // other two end on page 1. Each case starts from where the one before it came to rest.
    struct Case {
        float at, to;
    } cases[] = {{-384, 0}, {-576, -960}, {-960 - 100, -960}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        // A finger draws the pages to `at` and holds still there before it lifts: no glide.
        const engine::Point from = harness::worldCenter(vip->svDescript);
        const float by = (c.at - vip->svDescript->getContentOffset().x) * vip->svDescript->getScaleX();
        player::dragAndHold(from, from + engine::Point(by, 0));
        // The finger was still when it lifted, so there is no glide to wait for and the check has
        // already taken itself off the schedule.
        EXPECT_FALSE(vip->isScheduled(&VipLayer::adjustScrollView));
        // The way left divided by the snapping speed of 300 a second, and a little more: 384 units
        // take 1.28 s.
        stepSeconds(std::abs(c.to - c.at) / 300.f + 0.1f);
        EXPECT_FLOAT_EQ(vip->svDescript->getContentOffset().x, c.to);
        EXPECT_EQ(vip->litDot(), static_cast<int>(-c.to / 960));
    }
    // Still gliding after the finger lifts: only the dot moves until the glide is slow.
    vip->svDescript->setContentOffset(engine::Point(-384, 0));
    const engine::Point from = harness::worldCenter(vip->svDescript);
    // The touch is built by hand because the helper holds still before lifting, and here the
    // release has to happen in motion.
    harness::touchDown(1, from);
    harness::step();
    harness::touchMove(1, from + engine::Point(-30, 0));
    EXPECT_TRUE(vip->isScheduled(&VipLayer::adjustScrollView));
    harness::touchUp(1, from + engine::Point(-30, 0));
    // The glide speed is set directly and the check is called directly, with no frame between them
    // that could slow the glide. At a step of 3 the pages must not be moved by the check; at a
    // step of 1 the glide counts as slow and the check ends.
    vip->svDescript->setFlingStep(engine::Point(3, 0));
    const float gliding = vip->svDescript->getContentOffset().x;
    vip->adjustScrollView(0.1f);
    EXPECT_EQ(vip->svDescript->getContentOffset().x, gliding);
    vip->svDescript->setFlingStep(engine::Point(1, 0));
    vip->adjustScrollView(0.1f);
    EXPECT_FALSE(vip->isScheduled(&VipLayer::adjustScrollView));
}

// The offer takes the place of the recharge panel only when the activity is open and the player's
// VIP level is 0. Either condition missing leads straight to the recharge panel.
TEST_F(VipRechargeTest, TheOpeningRule) {
    struct Case {
        bool doubleOpen;
        int vip;
        bool recharge;
    } cases[] = {{false, 0, true}, {true, 2, true}, {true, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.doubleOpen) + "/" + std::to_string(c.vip));
        setDoubleOpen(c.doubleOpen);
        Player::getInstance()->vip[0] = c.vip;
        VipLayer* vip = openVip(c.vip, 100);
        ASSERT_NE(vip, nullptr);
        ASSERT_TRUE(touchNow("onRecharge"));
        // Whichever panel opens, the opener stops taking touches, so a tap can't reach the buttons
        // lying under the new panel.
        EXPECT_FALSE(vip->isAcceptTouch());
        if (c.recharge) {
            auto* panel = dynamic_cast<IAPLayer*>(vip->getChildByTag(kTagIAPLayer));
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(panel->getZOrder(), IAPLayer::kZPanel);
            // Read before any frame has run: the panel starts one screen height, 640, above its
            // place and slides down.
            EXPECT_EQ(panel->getPosition(), engine::Point(0, 640));
            stepSeconds(0.35);
            EXPECT_EQ(panel->getPosition(), engine::Point(0, 0));
        } else {
            EXPECT_NE(dynamic_cast<DoubleLayer*>(vip->getChildByTag(kTagDoubleLayer)), nullptr);
            EXPECT_EQ(vip->getChildByTag(kTagIAPLayer), nullptr);
        }
        // Takes the opened child along with it, so the next case gets a new panel instead of a
        // refreshed one.
        vip->removeFromParent();
    }
    // An offer hanging directly under the scene layer: nothing is added.
    home();
    DoubleLayer* hanging = DoubleLayer::layer();
    home()->addChild(hanging, 0, kTagDoubleLayer);
    engine::Layer* opener = engine::Layer::create();
    home()->addChild(opener);
    // The leading colons pick the free function; inside the fixture the plain name means the
    // helper that opens the panel from the VIP panel. A null result must leave the opener
    // untouched: no child added and its touches still on.
    EXPECT_EQ(::openRecharge(opener), nullptr);
    EXPECT_EQ(opener->childrenCount(), 0u);
    EXPECT_TRUE(opener->isAcceptTouch());
}

TEST_F(VipRechargeTest, OnLoadTheRechargePanelAsksABillSelectsTheFirstGoodsAndShowsTheBoxLater) {
    // The slide isn't stepped here, so the time until the amount box appears is counted from the
    // moment of opening.
    IAPLayer* panel = openRecharge(false);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(BIZInterface::getInstance()->state, kBIZStateBillNo);
    EXPECT_EQ(panel->currGoodsIndex(), 0);
    ASSERT_NE(panel->amountBox(), nullptr);
    // The hint is ordinary text in the box and not a separate placeholder, so it counts as no
    // amount and has to be cleared when typing begins.
    EXPECT_EQ(panel->amountBox()->getText(), "输入金额");
    EXPECT_EQ(panel->amountBox()->getMaxLength(), 4);
    EXPECT_EQ(panel->amountBox()->getTextHorizontalAlignment(), engine::kTextAlignCenter);
    // 0.29 s is just short of the moment the box appears and 0.31 s just after it, which pins the
    // delay at about 0.3 s.
    harness::stepDt(0.29);
    EXPECT_FALSE(player::shown(panel->amountBox()));
    harness::stepDt(0.02);
    EXPECT_TRUE(player::shown(panel->amountBox()));
    EXPECT_TRUE(marked(panel, 0));  // in place by then
    EXPECT_EQ(player::shownText(panel->ttfGold), "500");
}

TEST_F(VipRechargeTest, ATapSelectsTheGoodsUnderItAndTypingSelectsTheFreeGoods) {
    IAPLayer* panel = openRecharge();
    ASSERT_NE(panel, nullptr);
    panel->setPosition(0, 0);
    harness::tap(panel->goods(3));
    EXPECT_EQ(panel->currGoodsIndex(), 3);
    EXPECT_TRUE(marked(panel, 3));
    EXPECT_FALSE(marked(panel, 0));
    // Focusing the box selects goods 7, the one with the free amount, takes the mark off goods 3
    // and clears the hint.
    panel->amountBox()->openKeyboard();
    EXPECT_EQ(panel->currGoodsIndex(), 7);
    EXPECT_FALSE(marked(panel, 3));
    EXPECT_EQ(panel->amountBox()->getText(), "");
    // Out of range: the assertion box, nothing changed.
    engine::LogRecorder::clear();
    // Valid indexes run from 0 to 7, so 8 is the first one refused. The selection has to stay on
    // 7.
    panel->setCurrGoodsIndex(8);
    ASSERT_EQ(assertBoxes().size(), 1u);
    EXPECT_NE(assertBoxes()[0].find("IAPLayer function:setCurrGoodsIndex line:220"), std::string::npos);
    EXPECT_EQ(panel->currGoodsIndex(), 7);
}

TEST_F(VipRechargeTest, TheAmountBox) {
    IAPLayer* panel = openRecharge();
    ASSERT_NE(panel, nullptr);
    engine::EditBox* box = panel->amountBox();
    // The amount is kept as the tag of the first child of goods 7, with -1 for none. A 7 is raised
    // to the smallest amount, 10. Zero, letters and empty text go back to the hint. 99999 loses
    // its fifth digit to the length limit of 4 and stays at 9999.
    struct Case {
        const char* typed;
        const char* shown;  // after editing ends
        int amount;
    } cases[] = {{"7", "10", 10}, {"0", "输入金额", -1}, {"12a", "输入金额", -1}, {"", "输入金额", -1},
                 {"25", "25", 25}, {"99999", "9999", 9999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts from the hint, as the box looks when the panel opens, so text from the
        // case before can't leak in.
        box->setText("输入金额");
        box->openKeyboard();
        const std::string typed = c.typed;
        for (char ch : typed) {
            if (ch >= '0' && ch <= '9') {
                box->insertText(std::string(1, ch));
                continue;
            }
            // The stand-in keyboard refuses letters in numeric mode; the delegate sees what a
            // platform keyboard could still deliver.
            EXPECT_EQ(box->insertText(std::string(1, ch)), 0u);
            box->setText(box->getText() + ch);
            box->getDelegate()->editBoxTextChanged(box, box->getText());
        }
        // These two are wiped while still being typed, before the keyboard closes. The 7 is
        // different: it stands until editing ends and is corrected then, since more digits could
        // follow.
        if (typed == "0" || typed == "12a") {
            EXPECT_EQ(box->getText(), "");
        }
        box->closeKeyboard();
        EXPECT_EQ(box->getText(), c.shown);
        EXPECT_EQ(panel->goods(7)->childAt(0)->getTag(), c.amount);
    }
}

TEST_F(VipRechargeTest, TheExchangeAsksTheServerAndAnEmptyAmountAsksNothing) {
    IAPLayer* panel = openRecharge();
    ASSERT_NE(panel, nullptr);
    clearSent();
    ASSERT_TRUE(player::press("onExchange"));
    // The first goods are selected from the start. The request has no body: it asks whether
    // recharging is open and says nothing about the amount.
    EXPECT_EQ(sent(), (Sent{{21407, {}}}));
    // Opening and closing the keyboard without typing moves the selection to the free goods and
    // leaves its amount at -1.
    panel->amountBox()->openKeyboard();
    panel->amountBox()->closeKeyboard();
    ASSERT_EQ(panel->goods(7)->childAt(0)->getTag(), -1);
    ASSERT_TRUE(player::press("onExchange"));
    EXPECT_TRUE(sent().empty());
    // Even when the server opens it, nothing is paid for the empty amount.
    BIZInterface::getInstance()->getBillNoCallBack(123);
    // A bill number is now present and the state is idle, so a missing bill can't be what prevents
    // the payment. If one were started, the state would change to paying.
    BIZInterface::getInstance()->state = kBIZStateIdle;
    deliver([&] { push(m_game, 41407, BodyBuilder().i32(1).str(""), gameHandle()); });
    EXPECT_EQ(BIZInterface::getInstance()->state, kBIZStateIdle);
}

TEST_F(VipRechargeTest, TheRechargeSwitchAnswer) {
    IAPLayer* panel = openRecharge();
    ASSERT_NE(panel, nullptr);
    panel->setCurrGoodsIndex(0);
    // The first goods cost 6. With a payable amount chosen, the outcomes below depend on the bill
    // number, the notify address and the server's answer.
    ASSERT_EQ(panel->currentAmount(), 6);
    // Without a bill number: the tip over the scene layer and a new bill request.
    BIZInterface::getInstance()->state = kBIZStateIdle;
    deliver([&] { push(m_game, 41407, BodyBuilder().i32(1).str(""), gameHandle()); });
    // The list is searched for the text instead of being compared whole, so other tips on the
    // scene layer don't matter.
    const auto tips = tipsOn(home());
    EXPECT_NE(std::find(tips.begin(), tips.end(), "订单号获取失败，请稍后再试"), tips.end());
    EXPECT_EQ(BIZInterface::getInstance()->state, kBIZStateBillNo);
    // With one: the payment starts.
    BIZInterface::getInstance()->getBillNoCallBack(123);
    deliver([&] { push(m_game, 41407, BodyBuilder().i32(1).str(""), gameHandle()); });
    EXPECT_EQ(BIZInterface::getInstance()->state, kBIZStatePay);
    // A notify address that is no web address starts none.
    BIZInterface::getInstance()->state = kBIZStateIdle;
    BIZInterface::getInstance()->notifyAddress = "file:///etc/passwd";
    deliver([&] { push(m_game, 41407, BodyBuilder().i32(1).str(""), gameHandle()); });
    EXPECT_EQ(BIZInterface::getInstance()->state, kBIZStateIdle);
    // Refusals: the server's text as typed, or the default one.
    deliver([&] { push(m_game, 41407, BodyBuilder().i32(0).str(""), gameHandle()); });
    EXPECT_TRUE(player::shown(panel->nodeEnableTip));
    // An empty text in the refusal is replaced by the default sentence.
    EXPECT_EQ(player::shownText(panel->nodeEnableTip->getChildByTag(1)), "充值服务暂停！");
    // The touches move from the panel to the tip, so the tip's button works while those under it
    // don't.
    EXPECT_FALSE(panel->isAcceptTouch());
    EXPECT_TRUE(panel->nodeEnableTip->isAcceptTouch());
    panel->nodeEnableTip->setVisible(false);
    // The text holds printf conversions on purpose. It must appear character for character, which
    // it wouldn't if it were used as a format.
    deliver([&] { push(m_game, 41407, BodyBuilder().i32(0).str("%s%n"), gameHandle()); });
    EXPECT_EQ(player::shownText(panel->nodeEnableTip->getChildByTag(1)), "%s%n");
    // Without a panel nothing happens.
    panel->removeFromParent();
    // Nothing is checked afterwards; the test passes if the answer is handled without a panel to
    // act on.
    deliver([&] { push(m_game, 41407, BodyBuilder().i32(1).str(""), gameHandle()); });
}

TEST_F(VipRechargeTest, ClosingSendsTheGiftCheckOfTheParent) {
    home();
    // The panel looks at the tag of its parent when it closes. Tag 1060 asks for the gift check
    // with 1, tag 1049 with 3, and any other parent, such as 77, asks for nothing.
    struct Case {
        int parentTag;
        Sent expected;
    } cases[] = {{1060, {{21601, BodyBuilder().i32(0).i32(1).bytes()}}},
                 {1049, {{21601, BodyBuilder().i32(0).i32(3).bytes()}}},
                 {77, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parentTag);
        engine::Layer* parent = engine::Layer::create();
        home()->addChild(parent, 0, c.parentTag);
        // The opener's recharge button opens it so, its own touches off meanwhile.
        auto* panel = dynamic_cast<IAPLayer*>(::openRecharge(parent));
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(parent->isAcceptTouch());
        // Long enough for the slide to end and for the amount box to appear, so its being hidden
        // again at closing can be seen.
        harness::stepDt(0.31);
        clearSent();
        // Touched without running a frame: the request, the hidden box and the parent's touches
        // must all follow at once, not at the end of the closing slide.
        ASSERT_TRUE(touchNow("onClose"));
        EXPECT_EQ(sent(), c.expected);
        EXPECT_FALSE(player::shown(panel->amountBox()));
        EXPECT_TRUE(parent->isAcceptTouch());
        // After 0.2 s the panel is still sliding out and belongs to its parent; by 0.4 s it has
        // been removed.
        stepSeconds(0.2);
        EXPECT_EQ(parent->getChildByTag(kTagIAPLayer), panel);
        stepSeconds(0.2);
        EXPECT_EQ(parent->getChildByTag(kTagIAPLayer), nullptr);
        parent->removeFromParent();
    }
    // Opened from the HUD, the scene layer takes the touches back.
    auto* hud = HomeUINewLayer::layer();
    ASSERT_NE(hud, nullptr);
    home()->addChild(hud, 0, kTagHomeUINewLayer);
    auto* panel = dynamic_cast<IAPLayer*>(::openRecharge(hud));
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(hud->isAcceptTouch());
    stepSeconds(IAPLayer::kSlideSeconds + 0.05);
    // The refusal's tip, confirmed by its own button.
    deliver([&] { push(m_game, 41407, BodyBuilder().i32(0).str(""), gameHandle()); });
    ASSERT_TRUE(player::press("onConfirmRecharge"));
    // Both the scene layer and the HUD must take touches again. If either stayed off, the home
    // screen would not react after the tip is confirmed.
    EXPECT_TRUE(home()->isAcceptTouch());
    EXPECT_TRUE(hud->isAcceptTouch());
}

TEST_F(VipRechargeTest, TheOfferButtonsReplaceOfferAndOpenerByARechargePanel) {
    setDoubleOpen(true);
    VipLayer* vip = openVip(0, 100);
    ASSERT_NE(vip, nullptr);
    ASSERT_TRUE(player::press("onRecharge"));
    auto* offer = dynamic_cast<DoubleLayer*>(vip->getChildByTag(kTagDoubleLayer));
    ASSERT_NE(offer, nullptr);
    // The button's tag is the index of the goods to select, so the new panel is expected to open
    // with goods 3 chosen.
    EXPECT_EQ(offer->btnRech02->getTag(), 3);
    ASSERT_TRUE(player::tap(offer->btnRech02));
    // The panel now hangs on the home layer and not on the VIP panel, because that one is removed
    // together with the offer. It stands at its final place at once, without sliding in.
    auto* panel = dynamic_cast<IAPLayer*>(home()->getChildByTag(kTagIAPLayer));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getPosition(), engine::Point(0, 0));
    EXPECT_EQ(panel->getZOrder(), IAPLayer::kZPanel);
    EXPECT_EQ(panel->currGoodsIndex(), 3);
    EXPECT_EQ(home()->getChildByTag(kTagVipLayer), nullptr);

    // The recharge panel closed by its own button, the offer's close button gives the opener its
    // touches back and goes.
    ASSERT_TRUE(player::press("onClose"));
    stepSeconds(0.5);
    ASSERT_EQ(home()->getChildByTag(kTagIAPLayer), nullptr);
    // The old VIP panel went with the offer, so this reply opens a new one. The player's level is
    // still 0 and the activity is still open, so its recharge button leads to the offer again.
    VipLayer* again = openVip(0, 100);
    ASSERT_TRUE(player::press("onRecharge"));
    offer = dynamic_cast<DoubleLayer*>(again->getChildByTag(kTagDoubleLayer));
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(again->isAcceptTouch());
    ASSERT_TRUE(player::press("onClose"));
    EXPECT_TRUE(again->isAcceptTouch());
    EXPECT_EQ(again->getChildByTag(kTagDoubleLayer), nullptr);
}

TEST_F(VipRechargeTest, LayoutsLackingMembersRaiseTheAssertionBox) {
    // The reader creates objects by class name, so both classes must be registered before a layout
    // naming them is read.
    engine::LoaderLibrary::shared()->registerLoader<IAPLayer>(IAPLayer::kLoaderName);
    engine::LoaderLibrary::shared()->registerLoader<DoubleLayer>(DoubleLayer::kLoaderName);
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<layout version=\"1\">\n";
    // The layout is a bare layer of the right class with no children, so the members expected from
    // it stay unbound and each missing one that is checked raises a box.
    engine::Node* iap = engine::LayoutReader::readFromData(
        head + "<layer class=\"IAPLayer\" size=\"960,640\"/>\n</layout>\n", "vocher-pp.ccbi");
    ASSERT_NE(iap, nullptr);
    auto boxes = assertBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("IAPLayer function:bindMember line:119"), std::string::npos);
    EXPECT_NE(boxes[1].find("IAPLayer function:bindMember line:122"), std::string::npos);
    // Cleared so that the second count starts at zero and doesn't include the two boxes of the
    // first panel.
    engine::LogRecorder::clear();
    engine::Node* offer = engine::LayoutReader::readFromData(
        head + "<layer class=\"DoubleLayer\" size=\"960,640\"/>\n</layout>\n", "Double.ccbi");
    ASSERT_NE(offer, nullptr);
    boxes = assertBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("DoubleLayer function:bindMember line:61"), std::string::npos);
    EXPECT_NE(boxes[1].find("DoubleLayer function:bindMember line:62"), std::string::npos);
    // A missing goods node pays nothing.
    IAPLayer* bare = dynamic_cast<IAPLayer*>(iap);
    // The call has to cope with the absent node: it returns 0, which no payment is started for.
    EXPECT_EQ(bare->currentAmount(), 0);
}

TEST_F(VipRechargeTest, ThePlayerInfoPushOverTheVipAndFirstRechargePanels) {
    // Level 3 rules out the offer, so the recharge button gives the recharge panel on top of the
    // VIP panel and the push has two panels to refresh.
    VipLayer* vip = openVip(3, 250);
    ASSERT_NE(vip, nullptr);
    ASSERT_TRUE(player::press("onRecharge"));
    auto* panel = dynamic_cast<IAPLayer*>(vip->getChildByTag(kTagIAPLayer));
    ASSERT_NE(panel, nullptr);
    clearSent();
    deliver([&] { push(m_game, 40003, infoChange(900, 3), gameHandle()); });
    EXPECT_EQ(player::shownText(vip->ttfGold), "900");
    EXPECT_EQ(player::shownText(vip->ttfisVip), "VIP等级: 3");
    EXPECT_EQ(player::shownText(panel->ttfGold), "900");
    // The push brings the gold but not what is missing for the next level, so the VIP panel asks
    // the server for its check again.
    EXPECT_EQ(sent(), (Sent{{21401, {}}}));
    // Removed so that the second push doesn't make it ask again and add another request to the
    // list checked below.
    vip->removeFromParent();

    GiftFirstLayer* gift = GiftFirstLayer::layer();
    ASSERT_NE(gift, nullptr);
    home()->addChild(gift, 0, kTagGiftFirstLayer);
    // The refresh with something left to claim switches the recharge button back on.
    auto* recharge = dynamic_cast<engine::Control*>(gift->btnRecharge);
    ASSERT_NE(recharge, nullptr);
    // Switched off by hand first, so finding it on afterwards shows that the refresh did it.
    recharge->setEnabled(false);
    deliver([&] { push(m_game, 40003, infoChange(901, 3), gameHandle()); });
    EXPECT_TRUE(recharge->isEnabled());
    // The same gift check that closing the recharge panel sends for a parent with tag 1060.
    EXPECT_EQ(sent(), (Sent{{21601, BodyBuilder().i32(0).i32(1).bytes()}}));
}

TEST_F(VipRechargeTest, TheVipLevelRefusalFliesOnTheTopLayer) {
    VipLayer* vip = openVip(0, 100);
    ASSERT_NE(vip, nullptr);
    deliver([&] { push(m_game, 41406, BodyBuilder().i32(5), gameHandle()); });
    // The number in the reply is the level required and is put into the text. The tip is expected
    // on the VIP panel, the topmost layer here, and not on the home layer below it.
    EXPECT_EQ(tipsOn(vip), (std::vector<std::string>{"需要5级VIP才能使用该功能！"}));
}

}  // namespace
}  // namespace logintest

namespace logintest {
namespace {

// Without rows there is no text for any level, so the labels stay empty. The ten pages are still
// created, which shows that their number doesn't depend on the table.
TEST_F(VipRechargeTest, AnEmptyVipTableLeavesThePanelBlank) {
    writeTable("vip_c.xml", "vip", {});
    configregistry::destroyAll();
    VipLayer* vip = openVip(2, 100);
    ASSERT_NE(vip, nullptr);
    EXPECT_EQ(player::shownText(vip->ttfisVip), "");
    EXPECT_EQ(player::shownText(vip->ttfTips), "");
    EXPECT_EQ(player::shownText(harness::byLayoutName(vip->svDescript->getContainer()->getChildByTag(0), "ttfGoldCost")), "");
    EXPECT_EQ(vip->svDescript->getContainer()->childrenCount(), 10u);
}

}  // namespace
}  // namespace logintest
