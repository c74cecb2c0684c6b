// The official activities panel on its shipped layouts over a real connection: the tabs and their
// requests, the recharge and wonderful rows with the queued claims, the gift-code exchange and the
// announcements with their pictures (from the device, fetched once over loopback HTTP, or refused).
#include <fstream>

#include "Config/ConfigTable.h"
#include "HudFixture.h"
#include "Platform/HttpDownload.h"
#include "Platform/LoadingIndicator.h"
#include "System/OfficalActivity/OfficalLayer.h"
#include "System/Reward/Reward.h"
#include "System/VIP/IAPLayer.h"
#include "engine/Button.h"
#include "engine/EditBox.h"
#include "engine/FileUtils.h"
#include "engine/ScrollView.h"
#include "support/HttpTestServer.h"
#include "support/RunUntil.h"
#include "support/PlayerView.h"

namespace logintest {
namespace {

// Feeds scripted replies to the official activities panel and checks what it draws, what it sends
// and when it accepts touches. Most tests open the home screen and press its activities button;
// the gift-code tests instead let a code list reply decide whether a panel appears. A list reply
// fills a container whose tag names its tab, and the row and button helpers reach into it by child
// index. sent() uses up the frames it returns, so tests also call it just to discard earlier
// traffic. The builders here write reply bodies in the field order the panel reads.
BodyBuilder rechargeRows(int n) {
    BodyBuilder b;
    b.i32(n);
    for (int i = 0; i < n; ++i) {
        // The fields are state, id and threshold. Row 4, for example, gets state 1, id 104 and
        // threshold 5000, and the states repeat 0, 1, 2.
        b.i32(i % 3).i32(100 + i).i32(1000 * (i + 1));
        // Only the first row carries items: 100001 with count 1 and 100002 with count 2. The
        // others still write a count of 0, since the count is part of every row.
        const int k = i == 0 ? 2 : 0;
        b.i32(k);
        for (int j = 0; j < k; ++j) b.i32(100001 + j).i32(j + 1);
    }
    return b;
}

// Each pair is a row's number and state. The exchange test finds the number as the row's tag and
// sees state 1 as 未领取 and 0 as 已领取. Titles derive from the number, so 5 gives t5, and an empty
// vector leaves just a zero count.
BodyBuilder giftCodes(const std::vector<std::pair<int32_t, int32_t>>& rows) {
    BodyBuilder b;
    b.i32(static_cast<int32_t>(rows.size()));
    for (const auto& r : rows) b.i32(1).i32(r.first).i32(r.second).i32(0).str("t" + std::to_string(r.first)).str("x").str("").str("").i32(0);
    return b;
}

class OfficalPanelTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        for (int id : {24, 28}) Player::getInstance()->appendOpenFunc(id);  // the gift-code and activities buttons
        // Requested picture names are remembered beyond one panel, so they are forgotten here;
        // otherwise a name asked for earlier would not be fetched again and the request count
        // would be off.
        OfficalLayer::forgetRequestedPictures();
        // The Reward object is shared between tests, and the exchange test counts this list, so it
        // starts empty.
        Reward::getInstance()->giftStateList.clear();
    }

    // Frames sent while the home screen opened are discarded before the press, so the next sent()
    // holds the panel's own traffic. The result is null when no panel was added, which callers
    // assert on first.
    OfficalLayer* openPanel() {
        openHome();
        settle();
        newFrames();
        press("onOffical");
        return dynamic_cast<OfficalLayer*>(m_home->getChildByTag(kTagOfficalLayer));
    }
    // Returns only frames that arrived since the last read, in order. Id 29999 is left out so that
    // exact comparisons need not list it.
    std::vector<std::pair<uint16_t, Bytes>> sent() {
        std::vector<std::pair<uint16_t, Bytes>> out;
        for (const ReceivedFrame& f : newFrames())
            if (f.header.id != 29999) out.emplace_back(f.header.id, f.body);
        return out;
    }
    // The index follows the container's child order, not the reading order: in the wonderful and
    // announcement lists child 0 is the bottom row. It is not range-checked, so tests assert the
    // child count first.
    static engine::Node* row(OfficalLayer* panel, size_t i) { return panel->svList->getContainer()->getChildren()[i]; }
    // Gives null when the child at that position is not a button.
    static engine::Button* button(engine::Node* node, int position) {
        return dynamic_cast<engine::Button*>(node->childAt(static_cast<size_t>(position)));
    }
};

TEST_F(OfficalPanelTest, LoadedItAsksForTheRechargeTabWithTheFirstTabLit) {
    OfficalLayer* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(asserts(), 0);
    EXPECT_EQ(panel->getZOrder(), 12);
    EXPECT_FALSE(m_home->isLoadingShown());
    EXPECT_TRUE(panel->isAcceptTouch());
    // Opening the panel is enough to request the recharge list; no tab has been pressed yet.
    EXPECT_EQ(sent(), (std::vector<std::pair<uint16_t, Bytes>>{{23501, {}}}));
    // In each tab entry child 0 is the lit picture and child 1 is the part that takes the tap.
    EXPECT_TRUE(player::shown(panel->btnsNode->childAt(0)->childAt(0)));
    EXPECT_FALSE(player::shown(panel->btnsNode->childAt(1)->childAt(0)));
    // A tap on another entry lights it alone.
    harness::tap(panel->btnsNode->childAt(2)->childAt(1));
    EXPECT_FALSE(player::shown(panel->btnsNode->childAt(0)->childAt(0)));
    EXPECT_TRUE(player::shown(panel->btnsNode->childAt(2)->childAt(0)));
    // (The entry lies over its tab button, which asked for its tab.)
    sent();
    // The tap's request left touches off, so a list is delivered before the loop presses its first
    // tab.
    deliver([&] { push(m_game, 43501, rechargeRows(1), gameHandle()); });

    // Each tab: touches off, the indicator, its request; a reply turns touches back on for the next.
    struct Tab {
        const char* selector;
        uint16_t id;
    } const tabs[] = {{"onRecharge", 23501}, {"onNice", 23502}, {"onExchange", 21606}, {"onAnounce", 23504}};
    for (const Tab& t : tabs) {
        SCOPED_TRACE(t.selector);
        ASSERT_TRUE(player::press(t.selector));
        EXPECT_FALSE(panel->isAcceptTouch());
        EXPECT_TRUE(m_home->isLoadingShown());
        EXPECT_EQ(sent(), (std::vector<std::pair<uint16_t, Bytes>>{{t.id, {}}}));
        // Every tab is answered with the same recharge list, so this checks that an arriving list
        // unlocks the panel, not that each tab draws its own rows.
        deliver([&] { push(m_game, 43501, rechargeRows(1), gameHandle()); });
        EXPECT_TRUE(panel->isAcceptTouch());
        EXPECT_FALSE(m_home->isLoadingShown());
    }
}

TEST_F(OfficalPanelTest, SixRechargeRowsSideBySide) {
    OfficalLayer* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    deliver([&] { push(m_game, 43501, rechargeRows(6), gameHandle()); });
    EXPECT_EQ(panel->svList->getContainer()->getTag(), OfficalLayer::kTagRechargeContent);
    EXPECT_EQ(panel->svList->getDirection(), engine::kScrollViewDirectionHorizontal);
    ASSERT_EQ(panel->svList->getContainer()->childrenCount(), 6u);
    const float width = row(panel, 0)->getContentSize().width;
    // Rows stand edge to edge from x 0. With a width of 150 the sixth would start at 750 and the
    // container would be 900 wide.
    for (size_t i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(row(panel, i)->getPosition().x, width * static_cast<float>(i)) << i;
    // Node 1 of a row has two alternative children. Row 0 shows the first and row 1 the second,
    // yet the last row, 5, shows the first again, so odd and even alone do not decide it.
    EXPECT_TRUE(player::shown(row(panel, 0)->childAt(1)->childAt(0)));
    EXPECT_TRUE(player::shown(row(panel, 1)->childAt(1)->childAt(1)));
    EXPECT_EQ(player::shownText(row(panel, 0)->childAt(OfficalLayer::kRechargeThreshold)), "1000");
    EXPECT_EQ(panel->svList->getContainerSize(), (engine::Size{width * 6, 400}));
    // States 0, 1, 2 on rows 0, 1, 2; the button tagged with the id.
    engine::Button* b0 = button(row(panel, 0), OfficalLayer::kRechargeClaim);
    engine::Button* b1 = button(row(panel, 1), OfficalLayer::kRechargeClaim);
    engine::Button* b2 = button(row(panel, 2), OfficalLayer::kRechargeClaim);
    EXPECT_EQ(b0->getTag(), 100);
    // States 0 and 2 both disable the button, so only the title separates a reward not yet
    // claimable, 领取, from one already taken, 已领取.
    EXPECT_FALSE(b0->isEnabled());
    EXPECT_EQ(b0->titleForState(engine::kControlStateDisabled), "领取");
    EXPECT_TRUE(b1->isEnabled());
    EXPECT_FALSE(b2->isEnabled());
    EXPECT_EQ(b2->titleForState(engine::kControlStateDisabled), "已领取");
    // k = 2 fills slots 0 and 1 and hides 2 and 3.
    engine::Node* slots = row(panel, 0)->childAt(OfficalLayer::kRechargeSlots);
    EXPECT_TRUE(player::shown(slots->childAt(0)));
    // Slot 1 holds the second item, so its tag is 100001 + 1 and its count text is 2.
    EXPECT_EQ(slots->childAt(1)->childAt(1)->getTag(), 100002);
    EXPECT_EQ(player::shownText(slots->childAt(1)->childAt(3)), "2");
    EXPECT_FALSE(player::shown(slots->childAt(2)));
    EXPECT_FALSE(player::shown(slots->childAt(3)));
    // The last row, drawn into view by a finger (held still so it stays).
    engine::Node* last = row(panel, 5)->childAt(1);
    // Each drag starts 200 right of the list's centre and ends 200 left of it. At most five are
    // made, and the loop stops as soon as the last row shows.
    const engine::Point from = harness::worldCenter(panel->svList) + engine::Point(200, 0);
    for (int i = 0; i < 5 && !player::shown(last->childAt(0)); ++i) {
        player::dragAndHold(from, from - engine::Point(400, 0));
        harness::step(5);
    }
    EXPECT_TRUE(player::shown(last->childAt(0)));
    EXPECT_FALSE(player::shown(last->childAt(1)));
}

// Claim replies carry no row id, so the panel must match them to its claims in the order sent.
// Success, refusal and success for 200, 201 and 202 mark the first and third rows and leave 201
// claimable. If the refusal did not use up its place, the last success would mark 201 instead of
// 202.
TEST_F(OfficalPanelTest, QuickClaimsAreMarkedInOrderAndARefusedOneIsDropped) {
    OfficalLayer* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    BodyBuilder b;
    b.i32(3);
    // Every row is in state 1, so all three buttons can be tapped, and each has no items.
    for (int i = 0; i < 3; ++i) b.i32(1).i32(200 + i).i32(10).i32(0);
    deliver([&] { push(m_game, 43501, b, gameHandle()); });
    sent();
    engine::Button* claims[3];
    for (size_t i = 0; i < 3; ++i) claims[i] = button(row(panel, i), OfficalLayer::kRechargeClaim);
    // Brings the list back to its start so that the taps land on the first three rows.
    panel->svList->setContentOffset(engine::Point(0, 0));
    for (engine::Button* c : claims) harness::tap(c);
    EXPECT_EQ(sent(), (std::vector<std::pair<uint16_t, Bytes>>{{23505, BodyBuilder().i32(200).bytes()},
                                                               {23505, BodyBuilder().i32(201).bytes()},
                                                               {23505, BodyBuilder().i32(202).bytes()}}));
    // This holds only the latest button tapped, so by itself it could not tell which row the first
    // reply belongs to.
    EXPECT_EQ(panel->getBtnTmp(), claims[2]);
    deliver([&] { push(m_game, 43505, BodyBuilder(), gameHandle()); });
    // The refusal's body names the refused request, 23505, which ties it to a claim.
    deliver([&] { push(m_game, 49991, BodyBuilder().str("不行").i32(23505), gameHandle(), 77); });
    deliver([&] { push(m_game, 43505, BodyBuilder(), gameHandle()); });
    EXPECT_FALSE(claims[0]->isEnabled());
    EXPECT_EQ(claims[0]->titleForState(engine::kControlStateDisabled), "已领取");
    EXPECT_TRUE(claims[1]->isEnabled()) << "refused";
    EXPECT_FALSE(claims[2]->isEnabled());
}

TEST_F(OfficalPanelTest, TheRechargeButtonOpensTheRechargePanelOnce) {
    OfficalLayer* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    deliver([&] { push(m_game, 43501, rechargeRows(1), gameHandle()); });
    // The recharge panel is added as a child of this panel, which then stops taking touches
    // itself.
    harness::tap(row(panel, 0)->childAt(OfficalLayer::kRechargeBuy));
    auto* recharge = dynamic_cast<IAPLayer*>(panel->getChildByTag(kTagIAPLayer));
    ASSERT_NE(recharge, nullptr);
    EXPECT_EQ(recharge->getZOrder(), 15);
    EXPECT_FALSE(panel->isAcceptTouch());
    // A second touch there lands on the recharge panel now over it.
    player::tap(harness::worldCenter(row(panel, 0)->childAt(OfficalLayer::kRechargeBuy)));
    EXPECT_EQ(harness::allByType<IAPLayer>(panel).size(), 1u);
}

TEST_F(OfficalPanelTest, WonderfulRowsFromTheTopFiveApart) {
    OfficalLayer* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    BodyBuilder b;
    b.i32(3);
    // Each row's id is the character code of its letter, so A is 65, and the claim can be traced
    // back to its row.
    for (const char* t : {"A", "B", "C"}) b.i32(t[0]).str(t).str("s.plist").str("p.png").str(std::string("text ") + t).i32(1);
    deliver([&] { push(m_game, 43502, b, gameHandle()); });
    EXPECT_EQ(panel->svList->getContainer()->getTag(), OfficalLayer::kTagNiceContent);
    ASSERT_EQ(panel->svList->getContainer()->childrenCount(), 3u);
    // Kept C, B, A and stacked from the bottom: A on top.
    engine::Node* a = row(panel, 2);
    engine::Node* c = row(panel, 0);
    EXPECT_EQ(player::shownText(a->childAt(OfficalLayer::kNiceTitle)), "A");
    EXPECT_EQ(player::shownText(c->childAt(OfficalLayer::kNiceTitle)), "C");
    const float h = c->getContentSize().height;
    EXPECT_FLOAT_EQ(c->getPosition().y, 0.f);
    // Each step up is the row height plus a gap of 5. With a height of 120, C sits at 0, B at 125
    // and A at 250.
    EXPECT_FLOAT_EQ(row(panel, 1)->getPosition().y, h + 5);
    EXPECT_FLOAT_EQ(a->getPosition().y, 2 * (h + 5));
    sent();
    // View height minus container height shows the top of the list: a view of 400 over a container
    // of 600 gives -200. Without it A's button could lie outside the view.
    panel->svList->setContentOffset(engine::Point(0, panel->svList->getViewSize().height - panel->svList->getContainerSize().height));
    harness::tap(button(a, OfficalLayer::kNiceClaim));
    // The body holds A's own id, which shows that reversing the rows did not mix up their claims.
    EXPECT_EQ(sent(), (std::vector<std::pair<uint16_t, Bytes>>{{23506, BodyBuilder().i32('A').bytes()}}));
    deliver([&] { push(m_game, 43506, BodyBuilder(), gameHandle()); });
    EXPECT_FALSE(button(a, OfficalLayer::kNiceClaim)->isEnabled());
}

// An empty code list adds no panel: the home screen shows a tip and accepts touches again, so the
// player is not left locked after the request.
TEST_F(OfficalPanelTest, NoGiftCodeSaysSoWithoutAPanel) {
    openHome();
    settle();
    newFrames();
    press("onGiftCode");
    ASSERT_EQ(sent(), (std::vector<std::pair<uint16_t, Bytes>>{{21606, {}}}));
    deliver([&] { push(m_game, 41606, giftCodes({}), gameHandle()); });
    EXPECT_EQ(m_home->getChildByTag(kTagOfficalLayer), nullptr);
    EXPECT_EQ(tipsOn(m_home), (std::vector<std::string>{"没有礼包可领取"}));
    EXPECT_TRUE(m_home->isAcceptTouch());
}

TEST_F(OfficalPanelTest, TheExchangeTab) {
    openHome();
    settle();
    // One entry is placed here so the test can show that the code list reply fills giftCodeList
    // and leaves this list alone.
    Reward::getInstance()->giftStateList = {S_GiftState{}};
    newFrames();
    // No button is pressed: the reply with three codes is itself what opens the panel, already on
    // the exchange tab.
    deliver([&] { push(m_game, 41606, giftCodes({{5, 1}, {7, 1}, {9, 0}}), gameHandle()); });
    auto* panel = dynamic_cast<OfficalLayer*>(m_home->getChildByTag(kTagOfficalLayer));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getZOrder(), 12);
    EXPECT_EQ(Reward::getInstance()->giftStateList.size(), 1u) << "the gift-check states stay";
    EXPECT_EQ(Reward::getInstance()->giftCodeList.size(), 3u);
    engine::Node* area = panel->exchangeArea();
    ASSERT_TRUE(player::shown(area));
    // The exchange area and the scroll list share the panel, and showing one hides the other.
    EXPECT_FALSE(player::shown(panel->svList));
    engine::EditBox* box = panel->codeBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getTag(), OfficalLayer::kTagCodeBox);
    EXPECT_EQ(box->getMaxLength(), 20);
    engine::Node* exchange = area->childAt(0);
    auto* list = dynamic_cast<engine::ScrollView*>(exchange->childAt(OfficalLayer::kExchangeList));
    ASSERT_NE(list, nullptr);
    const auto& rows = list->getContainer()->getChildren();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->getTag(), 5);
    // Codes keep the order of the reply, so the first lands at the bottom, unlike the wonderful
    // rows, which are reversed.
    EXPECT_FLOAT_EQ(rows[0]->getPosition().y, 0.f) << "the first at the bottom";
    // Buttons in this list never take a claim here, whatever the state; the title alone tells
    // whether a code is used.
    for (engine::Node* r : rows) EXPECT_FALSE(button(r, OfficalLayer::kNiceClaim)->isEnabled());
    EXPECT_EQ(button(rows[0], OfficalLayer::kNiceClaim)->titleForState(engine::kControlStateDisabled), "未领取");
    EXPECT_EQ(button(rows[2], OfficalLayer::kNiceClaim)->titleForState(engine::kControlStateDisabled), "已领取");

    // An empty box says so and sends nothing; a code goes out as typed.
    newFrames();
    harness::tap(exchange->childAt(OfficalLayer::kExchangeButton));
    EXPECT_EQ(tipsOn(m_home), (std::vector<std::string>{"请输入您的礼包码"}));
    box->setText("AB12");
    harness::tap(exchange->childAt(OfficalLayer::kExchangeButton));
    std::vector<Bytes> codes;
    for (const ReceivedFrame& f : newFrames())
        if (f.header.id == 21607) codes.push_back(f.body);
    // Both taps are covered by this list, so the single body also shows that the empty box sent
    // nothing.
    EXPECT_EQ(codes, (std::vector<Bytes>{BodyBuilder().str("AB12").bytes()}));
    // The second number, 7, matches the tag of rows[1], so only that row turns to 已领取 and the row
    // tagged 5 keeps its title.
    deliver([&] { push(m_game, 41607, BodyBuilder().i32(0).i32(7).i32(0), gameHandle()); });
    EXPECT_EQ(button(rows[1], OfficalLayer::kNiceClaim)->titleForState(engine::kControlStateDisabled), "已领取");
    EXPECT_EQ(button(rows[0], OfficalLayer::kNiceClaim)->titleForState(engine::kControlStateDisabled), "未领取");

    // The panel's own recharge request then replaces the exchange tab.
    deliver([&] { push(m_game, 43501, rechargeRows(1), gameHandle()); });
    EXPECT_FALSE(player::shown(area));
    EXPECT_TRUE(player::shown(panel->svList));
}

TEST_F(OfficalPanelTest, AnnouncementPicturesFromTheDeviceFetchedOnceOrRefused) {
    support::HttpTestServer server;
    support::HttpReply fail;
    fail.status = 404;
    // Every path answers 404, so a fetched picture fails and its row must keep the placeholder.
    server.setDefault(fail);
    // The address has to be set before the list arrives, since the rows start their downloads from
    // it.
    HttpDownload::getInstance()->setBaseAddress(server.url("/pics"));
    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    // The temporary stream closes at the end of this statement, so the 8 by 8 picture is complete
    // on disk before the panel looks for it.
    std::ofstream(writable + "here.png", std::ios::binary) << support::pngBytes(8, 8);
    OfficalLayer* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    BodyBuilder b;
    // Each row is a title, a text and a picture name. The four names cover a file on the device,
    // one to be fetched and two that are refused for their slashes.
    b.i32(4).str("n1").str("a").str("here.png").str("n2").str("b").str("away.png").str("n3").str("c").str("../x.png")
        .str("n4").str("d").str("a/b.png");
    // Empties the log so that the refusals counted later come from this delivery.
    engine::LogRecorder::clear();
    deliver([&] { push(m_game, 43504, b, gameHandle()); });
    EXPECT_EQ(panel->svList->getContainer()->getTag(), OfficalLayer::kTagAnnounceContent);
    ASSERT_EQ(panel->svList->getContainer()->childrenCount(), 4u);
    engine::Node* first = row(panel, 3);  // kept reversed, stacked from the bottom: n1 on top
    EXPECT_EQ(player::shownText(first->childAt(OfficalLayer::kAnnounceTitle)), "n1");
    engine::Node* text = first->childAt(OfficalLayer::kAnnounceText);
    engine::Node* placeholder = first->childAt(OfficalLayer::kAnnouncePicture);
    // The placeholder hangs below the text and moves with its height: text at y 300 and 80 high
    // puts it at 225.
    EXPECT_FLOAT_EQ(placeholder->getPosition().y, text->getPosition().y - text->getContentSize().height + 5);
    // The picture on the device shows beside the placeholder, from the file.
    EXPECT_EQ(first->childrenCount(), 5u);
    // The added fifth child has the size of the file written above, so it is the picture from disk
    // and not the placeholder.
    EXPECT_EQ(first->childAt(4)->getContentSize(), (engine::Size{8, 8}));
    // The missing one is asked for once, the unsafe names never.
    ASSERT_TRUE(support::runUntil([&] { return server.requestCount() >= 1; }, 10, [] { harness::step(1); }));
    // The two names with a slash are logged once each. They are counted before the list is
    // delivered again, which could log them a second time.
    int refused = 0;
    for (const std::string& line : engine::LogRecorder::platformLines())
        if (line.find("announcement picture name refused") != std::string::npos) ++refused;
    EXPECT_EQ(refused, 2);
    // The same list is shown again after the failed fetch. A name already asked for is not
    // requested again, so the server still has one request after a few more steps.
    ASSERT_TRUE(player::press("onAnounce"));
    deliver([&] { push(m_game, 43504, b, gameHandle()); });
    harness::step(5);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/pics/away.png");
    // The failed one keeps its placeholder.
    engine::Node* failed = row(panel, 2)->childAt(OfficalLayer::kAnnouncePicture);
    // Starts 100 below the centre and moves up by 200, which draws the lower rows into view.
    const engine::Point from = harness::worldCenter(panel->svList) - engine::Point(0, 100);
    for (int i = 0; i < 5 && !player::shown(failed); ++i) {  // drawn into view by a finger
        player::dragAndHold(from, from + engine::Point(0, 200));
        harness::step(5);
    }
    EXPECT_TRUE(player::shown(failed));
    // The downloader is shared and still points at this test's server, which ends with the test,
    // so it is reset.
    HttpDownload::getInstance()->reset();
}

// Letters, digits, underscore, hyphen and dot pass; an empty name, a leading dot, either kind of
// slash, a space and non-ASCII characters do not. The last two checks fix the limit at 64
// characters inclusive and show that no extension is needed.
TEST_F(OfficalPanelTest, PictureNames) {
    struct Case {
        const char* name;
        bool safe;
    } const cases[] = {{"a.png", true},       {"A_b-9.jpg", true}, {"", false},         {".hidden", false},
                       {"../x.png", false},   {"a/b.png", false},  {"a\\b.png", false}, {"名字.png", false},
                       {"a b.png", false}};
    for (const Case& c : cases) EXPECT_EQ(OfficalLayer::isSafePictureName(c.name), c.safe) << c.name;
    EXPECT_TRUE(OfficalLayer::isSafePictureName(std::string(64, 'a')));
    EXPECT_FALSE(OfficalLayer::isSafePictureName(std::string(65, 'a')));
}

}  // namespace
}  // namespace logintest
