// The shop and black market on the shipped layouts: the shop-list reply opening and refreshing the
// panel, pages and cells, tabs, the count box and purchases, the black-market rotation and countdown,
// the currency explanation and the loading time-out that frees a stuck panel.
#include <algorithm>

#include "ShopFixture.h"
#include "support/RealHome.h"
#include "support/PlayerView.h"
#include "System/Player/Item.h"
#include "Common/CommonDefine.h"
#include "Platform/FloatingTip.h"
#include "Platform/LabelEffects.h"
#include "Platform/PagedScrollLayer.h"
#include "Platform/PlatformServices.h"
#include "Protocol/Vip/VipMessages.h"
#include "System/Trading/ShopInfo.h"
#include "System/Trading/ShopLayer.h"
#include "System/VIP/VipInfo.h"
#include "System/Warrior/RebirthLayer.h"
#include "engine/Button.h"
#include "engine/EditBox.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"

namespace logintest {
namespace {

// One row of the shop-list reply. The tests fill it by position, so a new field goes at the end or
// every braced list shifts. The defaults describe a single piece for 10 of currency 4, with no
// city, rank or VIP requirement, no second price and no limit (-1).
struct Offer {
    int32_t entry, item, bundle = 1, city = 0, rank = 0, vip = 0, cur1 = 4, price1 = 10, cur2 = 0, price2 = 0,
                                     bought = 0, limit = -1;
};

// Writes the list reply in wire order: tab number, row count, twelve 32-bit integers a row in the
// order Offer declares them, then the countdown seconds and the refresh price. The last two are
// written for every tab, the black market or not.
BodyBuilder listBody(int kind, const std::vector<Offer>& offers, int seconds = 100, int price = 50) {
    BodyBuilder b;
    b.i32(kind).i32(static_cast<int32_t>(offers.size()));
    for (const Offer& o : offers)
        b.i32(o.entry).i32(o.item).i32(o.bundle).i32(o.city).i32(o.rank).i32(o.vip).i32(o.cur1).i32(o.price1)
            .i32(o.cur2).i32(o.price2).i32(o.bought).i32(o.limit);
    return b.i32(seconds).i32(price);
}

// Gives n rows with consecutive entry ids, all selling item 100001, so plain(3, 20) yields entries
// 20, 21 and 22. The ids must differ because cellOf tells cells apart by them.
std::vector<Offer> plain(int n, int firstEntry = 1) {
    std::vector<Offer> out;
    for (int i = 0; i < n; ++i) out.push_back({firstEntry + i, 100001});
    return out;
}

// A null node or one that is no control counts as disabled too, so a check for false means
// something only for a button known to exist.
bool enabled(engine::Node* n) {
    auto* c = dynamic_cast<engine::Control*>(n);
    return c && c->isEnabled();
}

class ShopTest : public ShopFixture {
protected:
    // Delivers a list for tab 4, the black market, and looks the panel up by its tag. The result
    // is null when no panel opened, which is why callers assert on it first. On a home scene that
    // already has the panel, the same one comes back with rebuilt pages.
    ShopLayer* open(const std::vector<Offer>& offers, int seconds = 100, int price = 50) {
        home();
        deliver([&] { push(m_game, 42501, listBody(4, offers, seconds, price), gameHandle()); });
        return dynamic_cast<ShopLayer*>(home()->getChildByTag(kTagShopLayer));
    }
    // Switches tabs and answers the tab's list.
    void toTab(ShopLayer* shop, int tab, const std::vector<Offer>& offers) {
        // The tab number doubles as the tag of its button. A failed assertion here leaves only
        // this helper, not the test that called it, so that test runs on with the old tab.
        ASSERT_TRUE(player::tap(shop->getChildByTag(tab)));
        deliver([&] { push(m_game, 42501, listBody(tab, offers), gameHandle()); });
    }
    // Looks a cell up by its place on a page. The result is null while a tab loads, as the paged
    // view is gone then, and also for an index past the end; a negative index becomes a huge one
    // in the cast and is refused the same way.
    static engine::Node* cell(ShopLayer* shop, int page, int index) {
        engine::Layer* p = shop->pagedView() ? shop->pagedView()->pageAt(page) : nullptr;
        return p && static_cast<size_t>(index) < p->childrenCount() ? p->childAt(index) : nullptr;
    }
    // Finds a cell by entry id on whichever page it lies, for tests that care about the goods and
    // not their place. Null when there are no pages or no cell has that tag.
    static engine::Node* cellOf(ShopLayer* shop, int tag) {
        for (size_t p = 0; shop->pagedView() && p < shop->pagedView()->pageCount(); ++p)
            for (engine::Node* c : shop->pagedView()->pageAt(p)->getChildren())
                if (c->getTag() == tag) return c;
        return nullptr;
    }
    // Searches the detail box at any depth. The tests use tags 9 and 10 for its two buy buttons
    // and 11 for the purchase limit.
    static engine::Node* item(ShopLayer* shop, int tag) { return harness::byDeepTag(shop->nodeItem, tag); }
};

TEST_F(ShopTest, TheListReplyOpensTheShopOnTheBlackMarketAndRefreshesAnOpenOne) {
    // Loading is put up beforehand so that the check below proves the reply took it down.
    home()->displayLoading(10, true, engine::Point());
    ShopLayer* shop = open(plain(3));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getZOrder(), ShopLayer::kZPanel);
    EXPECT_FALSE(home()->isLoadingShown());
    EXPECT_EQ(shop->currentTab(), 4);
    EXPECT_FALSE(shop->isBusy());
    EXPECT_EQ(player::shownText(shop->ttfGold), "500");
    EXPECT_EQ(player::shownText(shop->ttfSilver), "700");
    EXPECT_EQ(player::shownText(shop->ttfPres), "30");
    // Tabs by the shop switches: 3 closed, 5 without a row.
    const bool shown[] = {true, true, false, true, false};
    for (int t = 1; t <= 5; ++t) EXPECT_EQ(player::shown(shop->getChildByTag(t)), shown[t - 1]) << t;
    // The button of the current tab is locked, so it can't ask for the same list again.
    EXPECT_FALSE(enabled(shop->getChildByTag(4)));
    ASSERT_NE(shop->pagedView(), nullptr);
    // Three goods take places 0 to 2, and the refresh cell follows as the last one.
    EXPECT_EQ(cell(shop, 0, 3)->getTag(), ShopLayer::kTagRefreshCell);
    EXPECT_TRUE(player::shown(shop->getChildByTag(ShopLayer::kTagHeader)));
    // 100 seconds read as one minute forty.
    EXPECT_EQ(player::shownText(shop->ttfBlackTip), "01:40");

    // With the shop open the same reply rebuilds its pages.
    deliver([&] { push(m_game, 42501, listBody(4, plain(9)), gameHandle()); });
    // The pointer must be the same: a second reply reuses the panel and doesn't stack another one
    // on it.
    EXPECT_EQ(home()->getChildByTag(kTagShopLayer), shop);
    // Nine goods and the refresh cell make ten cells at eight a page. Page two therefore holds the
    // ninth item at index 0 and the refresh cell at index 1.
    EXPECT_EQ(shop->totalPages(), 2);
    EXPECT_EQ(cell(shop, 1, 1)->getTag(), ShopLayer::kTagRefreshCell);
}

TEST_F(ShopTest, PagesDotsAndCellPlaces) {
    ShopLayer* shop = open(plain(16));
    ASSERT_NE(shop, nullptr);
    // 16 goods and the refresh cell make 17 cells, so the third page exists for the refresh cell
    // alone.
    EXPECT_EQ(shop->totalPages(), 3);
    ASSERT_EQ(shop->pagedView()->pageCount(), 3u);
    EXPECT_EQ(shop->pagedView()->pageAt(2)->childrenCount(), 1u);
    EXPECT_EQ(cell(shop, 2, 0)->getTag(), -1);
    // Page width 856: gap (856 - 816) / 5 = 8; top 456 - 15 on the black market; rows 8 apart.
    EXPECT_EQ(cell(shop, 0, 0)->getPosition(), engine::Point(8, 441 - 220));
    // A column step is 212: a cell width of 816 / 4 = 204 plus the gap of 8.
    EXPECT_EQ(cell(shop, 0, 1)->getPosition(), engine::Point(8 + 212, 441 - 220));
    // Index 4 opens the second row. The row step is 228, the cell height of 220 plus 8, which puts
    // this cell at y = -7.
    EXPECT_EQ(cell(shop, 0, 4)->getPosition(), engine::Point(8, 441 - 220 - 228));
    // Device type 21 lowers the origin by 18.
    EXPECT_EQ(shop->pagedView()->getPosition(), engine::Point(52, 60 - 18));
    // Dots: 14 wide, 12 apart, centred in the 200 wide node; the first lit.
    ASSERT_EQ(shop->nodePage->childrenCount(), 3u);
    // The row of dots is 3 * 14 + 2 * 12 = 66 wide, which leaves 67 on either side. Each dot
    // starts 26 after the one before, so the third is at 67 + 52 = 119.
    EXPECT_EQ(shop->nodePage->childAt(0)->getPositionX(), (200 - 3 * 14 - 2 * 12) / 2.f);
    EXPECT_EQ(shop->nodePage->childAt(2)->getPositionX(), (200 - 3 * 14 - 2 * 12) / 2.f + 52);
    EXPECT_TRUE(player::shown(shop->nodePage->childAt(0)->childAt(1)));
    EXPECT_FALSE(player::shown(shop->nodePage->childAt(1)->childAt(1)));

    // Tab 2: no refresh cell, 2 pages, rows 16 apart from the full top.
    toTab(shop, 2, plain(16));
    // Without a refresh cell the same 16 goods fill exactly two pages; a page count rounded up
    // wrongly would show here as a third, empty one.
    EXPECT_EQ(shop->totalPages(), 2);
    EXPECT_EQ(shop->pagedView()->pageAt(1)->childrenCount(), 8u);
    EXPECT_FALSE(player::shown(shop->getChildByTag(ShopLayer::kTagHeader)));
    // The row step is now 220 + 16 = 236, so the second row ends up at y = 0.
    EXPECT_EQ(cell(shop, 0, 4)->getPosition(), engine::Point(8, 456 - 220 - 236));

    // Another device type leaves the origin where the page area is.
    PlatformServices::setDeviceType(12);
    // The origin is worked out while the pages are built, so the new device type shows only after
    // a rebuild.
    shop->loadScrollView(0);
    EXPECT_EQ(shop->pagedView()->getPosition(), engine::Point(52, 60));
    // The device type is a static setting that outlives this test. The checks above it don't stop
    // the test when they fail, so this line is still reached.
    PlatformServices::setDeviceType(0);
}

// Each row of goods stands for one way a cell can look. By field order, entry 6 asks for rank 5
// and VIP 3, entry 8 for city level 12, and entry 5 sells a bundle of two.
TEST_F(ShopTest, CellsByWhatTheySell) {
    ShopLayer* shop = open({{1, 500001},
                            {2, 400001},
                            {3, 100007},
                            {4, 10002},
                            {5, 100001, 2},
                            {6, 100001, 1, 0, 5, 3},
                            {7, 999999},
                            {8, 100001, 1, 12}});
    ASSERT_NE(shop, nullptr);
    // What a cell must show for one entry. The loop reads the cell's children by index: 2 is
    // scaled by kind, 3 is the bundle count, 4 the frame and 8 the name, so reordering the
    // children in the layout breaks these checks.
    struct Row {
        int tag;
        const char* name;
        bool frame;
        float scale;
        bool bundle;
        const char* need;  // null: the prices show
    } rows[] = {
        {1, "红宝石", false, 1.f, false, nullptr}, {2, "魔石", true, 1.f, false, nullptr},
        {3, "将魂", true, 0.6f, false, nullptr},  {4, "关羽", false, 0.6f, false, nullptr},
        {5, "药水", false, 1.f, true, nullptr},    {6, "药水", false, 1.f, false, "VIP3  军阶:5"},
        {8, "药水", false, 1.f, false, " 主城等级12"},
    };
    for (const Row& r : rows) {
        // Puts the entry id into the message of a failed check, as all rows share the same lines.
        SCOPED_TRACE(r.tag);
        engine::Node* c = cellOf(shop, r.tag);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(player::shownText(c->childAt(8)), r.name);
        EXPECT_EQ(player::shown(c->childAt(4)), r.frame);
        EXPECT_FLOAT_EQ(c->childAt(2)->getScale(), r.scale);
        EXPECT_EQ(player::shown(c->childAt(3)), r.bundle);
        // The price node (tag 1) and the requirement node (tag 2) exclude each other: a cell with
        // an unmet requirement shows the requirement in place of its prices.
        EXPECT_EQ(player::shown(c->getChildByTag(1)), r.need == nullptr);
        EXPECT_EQ(player::shown(c->getChildByTag(2)), r.need != nullptr);
        if (r.need) {
            // The text is compared exactly, so the double space between two requirements and the
            // leading space before a lone city level count.
            EXPECT_EQ(player::shownText(c->getChildByTag(2)->childAt(4)), r.need);
        }
    }
    EXPECT_EQ(player::shownText(cellOf(shop, 5)->childAt(3)), "2");
    auto* bundle = dynamic_cast<LabelEffects*>(cellOf(shop, 5)->childAt(3));
    ASSERT_NE(bundle, nullptr);
    EXPECT_TRUE(bundle->getBorder());
    EXPECT_EQ(cellOf(shop, 3)->childAt(8)->getColor(), qualityColor(3));
    EXPECT_TRUE(player::shown(cellOf(shop, 3)->getChildByTag(5)));
    // An id no table knows leaves an empty cell.
    engine::Node* unknown = cellOf(shop, 7);
    // The cell must still exist and keep its place; only its contents are hidden.
    ASSERT_NE(unknown, nullptr);
    for (engine::Node* child : unknown->getChildren()) EXPECT_FALSE(player::shown(child));
}

TEST_F(ShopTest, AnIdInTheOrderWithoutARecordKeepsAnEmptyPlace) {
    ShopLayer* shop = open(plain(2));
    ASSERT_NE(shop, nullptr);
    // The order is changed behind the panel's back: 77 has no record in items. With no reply to
    // trigger it, the page count and the pages have to be rebuilt by hand, the count first.
    ShopInfo::getInstance()->order = {1, 77, 2};
    shop->setTotalPages();
    shop->loadScrollView(0);
    // Two goods and the refresh cell. The unknown id adds no cell.
    ASSERT_EQ(shop->pagedView()->pageAt(0)->childrenCount(), 3u);
    // Child 1 is entry 2, as children are counted without the gap, yet it stands in the third
    // column at 8 + 2 * 212 = 432. The place comes from the position in the order, not from the
    // number of cells made.
    EXPECT_EQ(cell(shop, 0, 1)->getTag(), 2);
    EXPECT_EQ(cell(shop, 0, 1)->getPositionX(), 8 + 2 * 212);
}

TEST_F(ShopTest, ATabButtonLoadsItsListAndRefusesTouchesUntilTheReply) {
    ShopLayer* shop = open(plain(3));
    ASSERT_NE(shop, nullptr);
    // Drops what opening the panel sent, so that the exact comparison below sees the tab's request
    // alone.
    clearSent();
    ASSERT_TRUE(player::press("onHeros"));
    EXPECT_TRUE(shop->isBusy());
    EXPECT_TRUE(shop->isLoadingShown());
    // The old pages go at once and not with the reply, so nothing of the former tab can be bought
    // meanwhile.
    EXPECT_EQ(shop->pagedView(), nullptr);
    EXPECT_EQ(sent(), (Sent{{22501, BodyBuilder().i32(2).bytes()}}));
    // The lock moves with the press, before any answer: the former tab opens up and the new one is
    // locked.
    EXPECT_TRUE(enabled(shop->getChildByTag(4)));
    EXPECT_FALSE(enabled(shop->getChildByTag(2)));
    EXPECT_FALSE(player::reaches(engine::Point(480, 320), shop)) << "the shop waits for its tab";
    deliver([&] { push(m_game, 42501, listBody(2, plain(5)), gameHandle()); });
    EXPECT_FALSE(shop->isBusy());
    EXPECT_FALSE(shop->isLoadingShown());
    EXPECT_EQ(shop->pagedView()->pageAt(0)->childrenCount(), 5u);
}

TEST_F(ShopTest, AnUnansweredTabLoadIsFreedByTheTimeOutWithItsPagesBack) {
    ShopLayer* shop = open(plain(3));
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(player::press("onEquipt"));
    ASSERT_TRUE(shop->isBusy());
    // Just past the ten seconds after which loading gives up.
    stepSeconds(10.5);
    EXPECT_FALSE(shop->isLoadingShown());
    EXPECT_FALSE(shop->isBusy());
    ASSERT_NE(shop->pagedView(), nullptr);
    // Three cells and not four: the goods held are still those of the black market, but the panel
    // has already left that tab, so no refresh cell is added.
    EXPECT_EQ(shop->pagedView()->pageAt(0)->childrenCount(), 3u);
    // Hidden with 0 (an answer that never rebuilt) the same happens.
    ASSERT_TRUE(player::press("onHeros"));
    shop->toHideLoading();
    EXPECT_FALSE(shop->isBusy());
    EXPECT_NE(shop->pagedView(), nullptr);
}

// Maps a currency code to the kind of price shown. Codes 14 and 16 share kind 4, and an unknown,
// zero or negative code gives 0. The function is static, so no panel is needed.
TEST_F(ShopTest, PriceKinds) {
    const std::pair<int, int> cases[] = {{3, 1}, {4, 2}, {5, 3}, {14, 4}, {16, 4}, {7, 0}, {0, 0}, {-1, 0}};
    for (const auto& c : cases) EXPECT_EQ(ShopLayer::setPriceType(c.first), c.second) << c.first;
}

TEST_F(ShopTest, TheCountBoxAcceptsOnlyAWholeCountWithoutLeadingZero) {
    ShopLayer* shop = open(plain(1));
    ASSERT_NE(shop, nullptr);
    // Tab 1 is used because the black market locks the count box. The row offers two prices, 10 of
    // currency 3 or 20 of currency 4, without a limit.
    toTab(shop, 1, {{501, 100001, 1, 0, 0, 0, 3, 10, 4, 20, 0, -1}});
    ASSERT_TRUE(player::tap(cellOf(shop, 501)));
    EXPECT_TRUE(player::shown(shop->nodeItem));
    // A limit of -1 is shown as the word for unlimited, not as a fraction.
    EXPECT_EQ(player::shownText(item(shop, 11)), "不限");
    ASSERT_TRUE(player::press("onBuyProp02"));
    ASSERT_NE(shop->countBox(), nullptr);
    EXPECT_EQ(shop->countBox()->getText(), "1");
    EXPECT_TRUE(shop->countBox()->isEnabled());
    // The second button picks the second price, and its currency 4 maps to kind 2.
    EXPECT_EQ(shop->chosenPriceKind(), 2);
    clearSent();
    // A leading zero, zero itself, a letter after a digit and an empty box. Each must leave the
    // box open with a tip and send nothing, which is checked once after the loop.
    for (const char* bad : {"012", "0", "1a", ""}) {
        SCOPED_TRACE(bad);
        shop->countBox()->setText(bad);
        // This button confirms the purchase, whatever its name suggests.
        ASSERT_TRUE(player::press("onNagative"));
        EXPECT_TRUE(player::shown(shop->nodeBuyTip));
        EXPECT_EQ(tipsOn(shop).back(), "请输入正确数量!");
    }
    EXPECT_TRUE(sent().empty());
    // At most three digits can be typed.
    shop->countBox()->setText("");
    shop->countBox()->openKeyboard();
    // The return value is the number of characters taken: three of the four nines.
    EXPECT_EQ(shop->countBox()->insertText("9999"), 3u);
    shop->countBox()->closeKeyboard();
    EXPECT_EQ(ShopLayer::parseCount("999"), 999);
    shop->countBox()->setText("3");
    ASSERT_TRUE(player::press("onNagative"));
    EXPECT_FALSE(player::shown(shop->nodeBuyTip));
    EXPECT_FALSE(player::shown(shop->nodeItem));
    EXPECT_TRUE(shop->isLoadingShown());
    // 501 is the entry that was tapped and the final 3 is the count from the box, sent as a
    // number.
    EXPECT_EQ(sent(), (Sent{{22502, BodyBuilder().i32(1).i32(501).i32(2).i32(3).bytes()}}));
}

TEST_F(ShopTest, ALimitReachedTurnsRedAndLocksBothButtons) {
    ShopLayer* shop = open(plain(1));
    ASSERT_NE(shop, nullptr);
    // The last two values are 2 bought out of a limit of 3, so exactly one purchase is left.
    toTab(shop, 1, {{501, 100001, 1, 0, 0, 0, 4, 10, 3, 5, 2, 3}});
    ASSERT_TRUE(player::tap(cellOf(shop, 501)));
    EXPECT_EQ(player::shownText(item(shop, 11)), "2/3");
    // Yellow as long as something can still be bought.
    EXPECT_EQ(item(shop, 11)->getColor(), (engine::Color3B{255, 255, 0}));
    EXPECT_TRUE(enabled(item(shop, 9)));
    EXPECT_TRUE(enabled(item(shop, 10)));
    ASSERT_TRUE(player::press("onBuyProp01"));
    ASSERT_TRUE(player::press("onNagative"));
    // The reply has an empty body, so the panel itself has to know which entry was bought and how
    // many.
    deliver([&] { push(m_game, 42502, BodyBuilder(), gameHandle()); });
    EXPECT_FALSE(player::shown(shop->nodeItem));
    EXPECT_FALSE(player::shown(shop->nodeBuyTip));
    EXPECT_FALSE(shop->isLoadingShown());
    EXPECT_TRUE(shop->isAcceptTouch());
    // The held record is counted up on the client, 2 + 1 = 3, without a new list. The next opening
    // of the detail box reads this value.
    EXPECT_EQ(ShopInfo::getInstance()->find(501)->bought, 3);
    const auto tips = tipsOn(home());
    EXPECT_NE(std::find(tips.begin(), tips.end(), "购买成功！"), tips.end());
    // The goods touched again: the limit reached, in red, both buttons locked.
    ASSERT_TRUE(player::tap(cellOf(shop, 501)));
    EXPECT_EQ(player::shownText(item(shop, 11)), "3/3");
    EXPECT_EQ(item(shop, 11)->getColor(), (engine::Color3B{255, 0, 0}));
    EXPECT_FALSE(enabled(item(shop, 9)));
    EXPECT_FALSE(enabled(item(shop, 10)));
}

TEST_F(ShopTest, AGemPurchaseSaysWhereTheGemWentAfterOneSecond) {
    ShopLayer* shop = open({{9, 500001}});
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(player::tap(cellOf(shop, 9)));
    ASSERT_TRUE(player::press("onBuyProp01"));
    // One at a time on the black market.
    EXPECT_FALSE(shop->countBox()->isEnabled());
    ASSERT_TRUE(player::press("onNagative"));
    // The second is counted from the frame that dispatches the reply (a delivery followed by a
    // marker may step further).
    push(m_game, 42502, BodyBuilder(), gameHandle());
    engine::Node* tip = nullptr;
    // The tip node is found as soon as it is added, while still hidden, so the time below runs
    // from its creation.
    ASSERT_TRUE(pumpUntil([&] { return (tip = harness::byText(shop, "宝石已放在宝石工坊")) != nullptr; }));
    // Checked at 0.9 s and again at 1.1 s, on both sides of the one-second delay.
    stepSeconds(0.9);
    EXPECT_FALSE(player::shown(tip));
    stepSeconds(0.2);
    EXPECT_TRUE(player::shown(tip));
}

TEST_F(ShopTest, AReplyForAnEntryNoLongerHeldStillClosesTheBoxes) {
    ShopLayer* shop = open(plain(2));
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(player::tap(cellOf(shop, 1)));
    ASSERT_TRUE(player::press("onBuyProp01"));
    ASSERT_TRUE(player::press("onNagative"));
    // The record vanishes while the purchase is under way, so the reply finds nothing to count up.
    // It must still close both boxes, or the panel would stay covered.
    ShopInfo::getInstance()->items.clear();
    deliver([&] { push(m_game, 42502, BodyBuilder(), gameHandle()); });
    EXPECT_FALSE(player::shown(shop->nodeItem));
    EXPECT_FALSE(player::shown(shop->nodeBuyTip));
}

TEST_F(ShopTest, AHeroWithARequirementCannotBeBoughtAnItemCanOnceMet) {
    // VIP 5 meets the requirement of 2 that both goods carry, so the hero's buttons are locked by
    // the mere presence of a requirement and not by its being unmet.
    Player::getInstance()->vip[0] = 5;
    ShopLayer* shop = open({{1, 10002, 1, 0, 0, 2, 4, 10, 3, 5}, {2, 100001, 1, 0, 0, 2, 4, 10, 3, 5}});
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(player::tap(cellOf(shop, 1)));
    EXPECT_TRUE(player::shown(shop->nodeInfo));
    // The shared hero card from the hero table, at level 1.
    EXPECT_EQ(player::shownText(shop->nodeInfo->getChildByTag(1)), "关羽");
    EXPECT_EQ(player::shownText(shop->nodeInfo->getChildByTag(2)), "1");
    EXPECT_FALSE(enabled(harness::byDeepTag(shop->nodeInfo, 26)));
    EXPECT_FALSE(enabled(harness::byDeepTag(shop->nodeInfo, 27)));
    // The disabled buy button takes the touch and opens no count box.
    ASSERT_TRUE(player::tap(harness::byDeepTag(shop->nodeInfo, 27)));
    EXPECT_FALSE(player::shown(shop->nodeBuyTip));
    EXPECT_TRUE(sent().empty());
    // A touch beside the card closes it; the item's cell then shows its own buttons.
    player::tap(engine::Point(5, 5));
    EXPECT_FALSE(player::shown(shop->nodeInfo));
    shop->updatePlayerInfo();
    ASSERT_TRUE(player::tap(cellOf(shop, 2)));
    EXPECT_TRUE(enabled(item(shop, 9)));
    EXPECT_TRUE(enabled(item(shop, 10)));
    player::tap(engine::Point(5, 5));
    // Dropped below the required 2. The buttons are judged anew each time the detail box opens, so
    // the next tap shows them locked.
    Player::getInstance()->vip[0] = 1;
    ASSERT_TRUE(player::tap(cellOf(shop, 2)));
    EXPECT_FALSE(enabled(item(shop, 9)));
}

TEST_F(ShopTest, ThePurchaseReplyRefreshesTheRebirthTab) {
    home();
    engine::Layer* heroes = engine::Layer::create();
    RebirthLayer* rebirth = RebirthLayer::layer();
    ASSERT_NE(rebirth, nullptr);
    // The reply has to find the rebirth tab by its tag inside the layer tagged 1002. No shop panel
    // is open here, so the refresh can't depend on one.
    heroes->addChild(rebirth, 0, kTagRebirthLayer);
    home()->addChild(heroes, 0, 1002);
    // The badges in two slots: the tab counts them over every slot.
    Player* p = Player::getInstance();
    // The capacity is set before the items go in, so that slots 0 and 3 both lie within the
    // package.
    p->packageCapacity = 10;
    p->pushItem(std::make_unique<Item>(0, rebirth->ttfBadge->getTag(), 4, 0), 0);
    p->pushItem(std::make_unique<Item>(3, rebirth->ttfBadge->getTag(), 5, 0), 3);
    deliver([&] { push(m_game, 42502, BodyBuilder(), gameHandle()); });
    // 4 in slot 0 and 5 in slot 3. The badges' item id is taken from the label's own tag, so the
    // test doesn't repeat it.
    EXPECT_EQ(player::shownText(rebirth->ttfBadge), "9");
    const auto tips = tipsOn(home());
    EXPECT_NE(std::find(tips.begin(), tips.end(), "购买成功！"), tips.end());
}

TEST_F(ShopTest, TheRefreshCellRotatesTheBlackMarketForGold) {
    // The refresh costs 800 while the player has 500 gold, so the first try must fail.
    ShopLayer* shop = open(plain(2), 100, 800);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(player::shownText(cell(shop, 0, 2)->getChildByTag(3)->getChildByTag(2)), "800");
    clearSent();
    // -1 is the tag of the refresh cell, so this call does what a tap on that cell does.
    shop->showThingsInfo(-1);
    EXPECT_EQ(tipsOn(shop).back(), "金币不足");
    EXPECT_TRUE(sent().empty());
    // Lowers the price in the held data to below the player's gold. The second try passes although
    // the cell was not redrawn, so the price is read at the moment of the tap.
    ShopInfo::getInstance()->refreshPrice = 50;
    shop->showThingsInfo(-1);
    EXPECT_TRUE(shop->isLoadingShown());
    EXPECT_EQ(shop->pagedView(), nullptr);
    EXPECT_EQ(sent(), (Sent{{22503, {}}}));
    // The refresh reply has the same body as a list. Entries 20 to 22 take places 0 to 2, and the
    // new refresh cell is at index 3.
    deliver([&] { push(m_game, 42503, listBody(4, plain(3, 20)), gameHandle()); });
    EXPECT_FALSE(shop->isLoadingShown());
    const auto tips = tipsOn(shop);
    EXPECT_NE(std::find(tips.begin(), tips.end(), "刷新成功！"), tips.end());
    engine::Node* last = cell(shop, 0, 3);
    ASSERT_NE(last, nullptr);
    // The cell refuses touches while its flash plays, which keeps a second tap from paying for
    // another refresh straight away.
    EXPECT_FALSE(last->isAcceptTouch());
    engine::Node* flash = last->getChildByTag(4);
    // Delivering the reply took a few frames already: well inside the fade-in, then past both fades.
    stepSeconds(0.6);
    EXPECT_GT(flash->getOpacity(), 60);
    EXPECT_FALSE(last->isAcceptTouch());
    // About 2.2 s after the reply both fades are over, and the cell takes touches again.
    stepSeconds(1.6);
    EXPECT_LT(flash->getOpacity(), 30);
    EXPECT_TRUE(last->isAcceptTouch());
}

TEST_F(ShopTest, TheCountdownRefetchesOnlyOnTheBlackMarket) {
    ShopLayer* shop = open(plain(2), 3);
    ASSERT_NE(shop, nullptr);
    clearSent();
    // Two ticks off a countdown of 3. The extra 0.05 s keeps the check clear of the tick itself.
    stepSeconds(2.05);
    EXPECT_EQ(player::shownText(shop->ttfBlackTip), "00:01");
    EXPECT_TRUE(sent().empty());
    stepSeconds(1.0);
    EXPECT_EQ(sent(), (Sent{{22501, BodyBuilder().i32(4).bytes()}}));
    // This refetch is silent: the panel is busy and waits for its list, but no loading sign covers
    // it.
    EXPECT_FALSE(shop->isLoadingShown());
    EXPECT_TRUE(shop->isBusy());
    // Unanswered, the refetch frees the panel after 10 s.
    stepSeconds(10.1);
    EXPECT_FALSE(shop->isBusy());

    // On another tab the countdown stops without a request.
    ShopLayer* other = shop;
    toTab(other, 4, plain(1));
    ShopInfo::getInstance()->refreshSeconds = 1;
    other->loadScrollView(0);
    toTab(other, 2, plain(1));
    clearSent();
    stepSeconds(2.0);
    EXPECT_TRUE(sent().empty());
}

// The two ends of the range. The smallest value must read as zero and refetch instead of showing a
// negative time or wrapping round; the largest must just lose one second and send nothing.
TEST_F(ShopTest, TheCountdownFromTheLimitsOfAnInt) {
    const struct {
        int32_t seconds;
        const char* shown;  // after a second
        bool refetched;
    } cases[] = {{INT32_MIN, "00:00", true}, {INT32_MAX, nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        ShopLayer* shop = open(plain(2), c.seconds);
        ASSERT_NE(shop, nullptr);
        clearSent();
        stepSeconds(1.05);
        // A null text stands for the largest value, whose expected string is computed with the
        // formatter rather than written out.
        EXPECT_EQ(player::shownText(shop->ttfBlackTip), c.shown ? c.shown : ctimeString(INT32_MAX - 1, true));
        const Sent refetch = {{22501, BodyBuilder().i32(4).bytes()}};
        EXPECT_EQ(sent(), c.refetched ? refetch : Sent());
        // Answers the refetch of the first case, so that the next round starts with a panel that
        // isn't waiting.
        deliver([&] { push(m_game, 42501, listBody(4, plain(2)), gameHandle()); });
    }
}

TEST_F(ShopTest, ALongSwipeTurnsExactlyOnePage) {
    ShopLayer* shop = open(plain(20));
    ASSERT_NE(shop, nullptr);
    // 20 goods and the refresh cell are 21 cells, hence three pages: a swipe that ran too far
    // would have a page to land on.
    ASSERT_EQ(shop->totalPages(), 3);
    // 61 units to the left in four steps. The half second after it lets the page come to rest.
    harness::drag(engine::Point(600, 300), engine::Point(539, 300), 4);
    stepSeconds(0.5);
    EXPECT_EQ(shop->pagedView()->getCurrentScreen(), 1);
    // The panel's own page number and the lit dot must follow the view, not only the view itself.
    EXPECT_EQ(shop->currentPage(), 1);
    EXPECT_TRUE(player::shown(shop->nodePage->childAt(1)->childAt(1)));
}

TEST_F(ShopTest, TheTopBarIconsExplainTheirCurrency) {
    ShopLayer* shop = open(plain(1));
    ASSERT_NE(shop, nullptr);
    engine::Node* icon = shop->nodeShopTop->getChildByTag(10);
    harness::tap(icon);
    EXPECT_TRUE(player::shown(shop->nodeAcquireInfo));
    EXPECT_EQ(player::shownText(shop->nodeAcquireInfo->childAt(0)), "金币");
    EXPECT_EQ(player::shownText(shop->nodeAcquireInfo->childAt(1)), "买东西用");
    // The icon's position is relative to the top bar, so it is converted to world space; the box
    // opens 10 below that point.
    const engine::Point at = shop->nodeShopTop->convertToWorldSpace(icon->getPosition());
    EXPECT_EQ(shop->nodeAcquireInfo->getPosition(), engine::Point(at.x, at.y - 10));
    // Item 16 is not in the table: no box.
    harness::tap(shop->nodeShopTop->getChildByTag(12));
    // The box was open from the first icon, so a currency without a table entry has to close it
    // and not leave the old text standing.
    EXPECT_FALSE(player::shown(shop->nodeAcquireInfo));
}

TEST_F(ShopTest, APlayerInfoPushRefreshesTheCountersAndClosesTheCountBox) {
    ShopLayer* shop = open(plain(1));
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(player::tap(cellOf(shop, 1)));
    ASSERT_TRUE(player::press("onBuyProp01"));
    ASSERT_TRUE(player::shown(shop->nodeBuyTip));
    Player::getInstance()->gold = 42;
    shop->updatePlayerInfo();
    EXPECT_EQ(player::shownText(shop->ttfGold), "42");
    EXPECT_FALSE(player::shown(shop->nodeBuyTip));
    // The count box had covered the detail box. Closing it has to hand the touches back, or the
    // detail box could no longer be used.
    EXPECT_TRUE(shop->nodeItem->isAcceptTouch());
}

TEST_F(ShopTest, ATapOnACellOpensItsDetailAndATapOutsideClosesIt) {
    ShopLayer* shop = open(plain(2));
    ASSERT_NE(shop, nullptr);
    harness::tap(cell(shop, 0, 0));
    EXPECT_TRUE(player::shown(shop->nodeItem));
    // The panel below gives up touches while the detail box is open and gets them back when it
    // closes.
    EXPECT_FALSE(shop->isAcceptTouch());
    harness::tap(engine::Point(20, 20));
    EXPECT_FALSE(player::shown(shop->nodeItem));
    EXPECT_TRUE(shop->isAcceptTouch());
}

TEST_F(ShopTest, ALogOffForgetsTheShopAndTheVipAnswer) {
    ShopLayer* shop = open(plain(2));
    ASSERT_NE(shop, nullptr);
    VipInfo::getInstance()->level = 3;
    // Resetting the player has to clear the other singletons too, or the next account would start
    // with this one's goods and VIP level.
    Player::getInstance()->reset();
    EXPECT_TRUE(ShopInfo::getInstance()->order.empty());
    EXPECT_TRUE(ShopInfo::getInstance()->items.empty());
    EXPECT_EQ(VipInfo::getInstance()->level, 0);
}

}  // namespace
}  // namespace logintest

namespace logintest {
namespace {

TEST_F(ShopTest, ClosingGivesTheTouchesBackAndRemovesThePanelAtOnce) {
    // Opened by the HUD's shop button on the real home scene, which asks for the black market.
    m_home = realhome::openScene();
    ASSERT_NE(m_home, nullptr);
    // Opening the scene may send requests of its own; only the shop button's is wanted below.
    clearSent();
    ASSERT_TRUE(player::press("onShop"));
    EXPECT_EQ(sent(), (Sent{{22501, BodyBuilder().i32(4).bytes()}}));
    ShopLayer* shop = open(plain(1));
    ASSERT_NE(shop, nullptr);
    // The scene under the panel refuses touches while the shop is open.
    EXPECT_FALSE(home()->isAcceptTouch());
    ASSERT_TRUE(player::press("onClose"));
    // No frame is stepped between the press and this check, so the panel has to leave the scene
    // within the button's own callback.
    EXPECT_EQ(home()->getChildByTag(kTagShopLayer), nullptr);
    EXPECT_TRUE(home()->isAcceptTouch());
    engine::Control* again = player::button("onShop");
    ASSERT_NE(again, nullptr);
    // The accept flag alone isn't enough: a touch at the button's centre must really arrive there,
    // with nothing left over it.
    EXPECT_TRUE(player::reaches(harness::worldCenter(again), again)) << "the HUD takes touches again";
}

}  // namespace
}  // namespace logintest
