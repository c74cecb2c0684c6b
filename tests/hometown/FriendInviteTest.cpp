// The invitation panel on its shipped layouts over a real connection: the bind list reply opens it,
// the friend rows with their gifts and progress, the queued gift claims, the bind tip and its code
// box, the invite button.
#include <algorithm>
#include <fstream>

#include "Config/ConfigTable.h"
#include "HudFixture.h"
#include "Platform/FloatingTip.h"
#include "System/Hometown/FriendInviteLayer.h"
#include "engine/EditBox.h"
#include "engine/FileUtils.h"
#include "engine/ScrollView.h"
#include "support/PlayerView.h"

namespace logintest {
namespace {

// Encodes a bind list reply: the invite code, the friend count, then for each friend a name,
// 10001, an id counted up from 500, the gift count and the (level, state) pairs. The states used
// here are 0 for claimed, 1 for claimable and -1 for locked, so {20, 1} is a level-20 gift ready
// to claim.
BodyBuilder bindList(int32_t code, const std::vector<std::vector<std::pair<int32_t, int32_t>>>& friends) {
    BodyBuilder b;
    b.i32(code).i32(static_cast<int32_t>(friends.size()));
    int id = 0;
    for (const auto& gifts : friends) {
        b.str("friend" + std::to_string(id)).i32(10001).i32(500 + id).i32(static_cast<int32_t>(gifts.size()));
        for (const auto& g : gifts) b.i32(g.first).i32(g.second);
        ++id;
    }
    return b;
}

// Fixture that opens the panel through the HUD and finds its nodes by child index. The helpers
// built on newFrames() use up the frames they read, so the order of calls within a test matters.
class FriendInviteTest : public HudTest {
protected:
    // Presses the HUD's invite button, expects exactly one 21609 request and answers it with the
    // given list. The result is null if no panel of this type was added, so each test asserts on
    // it before going on.
    FriendInviteLayer* openPanel(const BodyBuilder& list) {
        openHome();
        settle();
        // Drops what opening the home screen sent, so that the count below covers the button press
        // alone.
        newFrames();
        press("onInvite");
        int asked = 0;
        for (const ReceivedFrame& f : newFrames()) asked += f.header.id == 21609;
        EXPECT_EQ(asked, 1);
        deliver([&] { push(m_game, 41609, list, gameHandle()); });
        return dynamic_cast<FriendInviteLayer*>(m_home->getChildByTag(kTagFriendInviteLayer));
    }
    // Drops the floating tips shown so far, so that the next check sees only the new ones.
    static void clearTips(engine::Node* panel) {
        for (engine::Node* t : harness::findAll(panel, [](engine::Node* n) { return n->getTag() == kTagFlyTip; }))
            t->removeFromParent();
    }
    // Gift cells follow one another among the row's children from kRowFirstGift, so gift 0 is the
    // first gift in the list sent.
    static engine::Node* cell(engine::Node* row, int gift) { return row->childAt(static_cast<size_t>(FriendInviteLayer::kRowFirstGift + gift)); }
    static engine::Node* icon(engine::Node* row, int gift) { return cell(row, gift)->childAt(FriendInviteLayer::kGiftIcon); }
    // Returns the bodies of the frames with this id since the last newFrames() call. Frames with
    // other ids are used up too, so a second call can't find them.
    std::vector<Bytes> sentBodies(uint16_t id) {
        std::vector<Bytes> out;
        for (const ReceivedFrame& f : newFrames())
            if (f.header.id == id) out.push_back(f.body);
        return out;
    }
    // Returns void because ASSERT_NE needs it. A missing box ends only this helper, not the test
    // that called it.
    void typeCode(FriendInviteLayer* panel, const std::string& text) {
        ASSERT_NE(panel->getEbNumber(), nullptr);
        panel->getEbNumber()->setText(text);
    }
};

TEST_F(FriendInviteTest, ThePanelWithOneFriendItsGiftsAndTheQueuedClaims) {
    // One gift in each state: level 10 claimed, level 20 claimable, level 30 locked.
    FriendInviteLayer* panel = openPanel(bindList(4242, {{{10, 0}, {20, 1}, {30, -1}}}));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getZOrder(), 12);
    EXPECT_EQ(asserts(), 0);
    EXPECT_EQ(player::shownText(panel->nodeInvite->getChildByTag(FriendInviteLayer::kTagCode)), "4242");
    const auto& rows = panel->svFriend->getContainer()->getChildren();
    ASSERT_EQ(rows.size(), 1u);
    engine::Node* row = rows[0];
    // One friend fills the view from (0, 0).
    EXPECT_EQ(panel->svFriend->getContainerSize(), panel->svFriend->getViewSize());
    EXPECT_EQ(row->getPosition(), engine::Point(0, 0));
    engine::Node* progress = row->childAt(FriendInviteLayer::kRowProgress);
    // Progress counts claimed gifts over all gifts: only the level-10 one of three is claimed, so
    // the bar is scaled to 1/3.
    EXPECT_FLOAT_EQ(progress->childAt(1)->getScaleX(), 1.f / 3.f);
    EXPECT_EQ(player::shownText(progress->childAt(2)), "1/3");
    EXPECT_EQ(player::shownText(cell(row, 0)->childAt(FriendInviteLayer::kGiftLevel)), "10级");
    EXPECT_TRUE(player::shown(cell(row, 0)->childAt(FriendInviteLayer::kGiftClaimed)));
    EXPECT_TRUE(player::shown(cell(row, 2)->childAt(FriendInviteLayer::kGiftLocked)));
    // The row has a fourth cell, which stays hidden because the friend has three gifts.
    EXPECT_FALSE(player::shown(cell(row, 3)));
    // Only a claimable gift's icon has a record, so the claimed and locked icons give null.
    EXPECT_EQ(panel->recordOf(icon(row, 0)), nullptr);
    EXPECT_NE(panel->recordOf(icon(row, 1)), nullptr);
    EXPECT_EQ(panel->recordOf(icon(row, 2)), nullptr);

    // The list is where the player sees it, under the panel's buttons, and its gifts take a finger:
    // only the level-20 gift can be claimed.
    stepSeconds(0.5);
    EXPECT_TRUE(player::shown(row));
    EXPECT_TRUE(player::shown(icon(row, 1)));
    newFrames();
    // The tap lands on the icon, yet a claimed or locked gift must send nothing.
    EXPECT_TRUE(player::tap(icon(row, 0)));
    EXPECT_TRUE(player::tap(icon(row, 2)));
    EXPECT_TRUE(sentBodies(21610).empty());
    EXPECT_TRUE(player::tap(icon(row, 1)));
    // The claim names the friend by id (500, the first in the list) and the gift by its level
    // (20).
    EXPECT_EQ(sentBodies(21610), (std::vector<Bytes>{BodyBuilder().i32(500).i32(20).bytes()}));
    EXPECT_EQ(panel->getSprTmp(), icon(row, 1));
    // The grant has an empty body and names no gift, so the panel has to match it to the claim it
    // queued itself.
    deliver([&] { push(m_game, 41610, BodyBuilder(), gameHandle()); });
    EXPECT_EQ(tipsOn(panel), (std::vector<std::string>{"领取成功"}));
    // The panel moves the progress from 1/3 to 2/3 on the grant alone, with no new list sent.
    EXPECT_FLOAT_EQ(progress->childAt(1)->getScaleX(), 2.f / 3.f);
    EXPECT_EQ(player::shownText(progress->childAt(2)), "2/3");
    EXPECT_FALSE(cell(row, 1)->isAcceptTouch());
    EXPECT_EQ(icon(row, 1)->childrenCount(), 1u) << "the tick";
    EXPECT_EQ(panel->pendingClaims(), 0u);
}

TEST_F(FriendInviteTest, TwoQuickClaimsMarkEachIconOnceAndARefusalDropsItsClaim) {
    FriendInviteLayer* panel = openPanel(bindList(1, {{{10, 1}, {20, 1}, {30, 1}}}));
    ASSERT_NE(panel, nullptr);
    engine::Node* row = panel->svFriend->getContainer()->getChildren()[0];
    // Three claims go out before any answer arrives, so the queue holds them in touch order: level
    // 10, 20, 30.
    ASSERT_TRUE(player::touch(icon(row, 0)));
    ASSERT_TRUE(player::touch(icon(row, 1)));
    ASSERT_TRUE(player::touch(icon(row, 2)));
    EXPECT_EQ(panel->pendingClaims(), 3u);
    // The first is refused, the second and third granted.
    deliver([&] { push(m_game, 49991, BodyBuilder().str("不行").i32(21610), gameHandle(), 77); });
    deliver([&] { push(m_game, 41610, BodyBuilder(), gameHandle()); });
    EXPECT_TRUE(cell(row, 0)->isAcceptTouch()) << "the refused claim stays claimable";
    EXPECT_FALSE(cell(row, 1)->isAcceptTouch());
    // One grant settles one claim: level 20 is now at the head of the queue and is marked, while
    // level 30 waits for the next reply.
    EXPECT_TRUE(cell(row, 2)->isAcceptTouch());
    deliver([&] { push(m_game, 41610, BodyBuilder(), gameHandle()); });
    EXPECT_FALSE(cell(row, 2)->isAcceptTouch());
    EXPECT_EQ(icon(row, 1)->childrenCount(), 1u);
    EXPECT_EQ(icon(row, 2)->childrenCount(), 1u);
    // From 0/3, two grants give 2/3; the refused claim adds nothing.
    EXPECT_EQ(player::shownText(row->childAt(FriendInviteLayer::kRowProgress)->childAt(2)), "2/3");
}

TEST_F(FriendInviteTest, NoFriendKeepsTheListAndSaysSo) {
    FriendInviteLayer* panel = openPanel(bindList(7, {{{10, 1}}, {{20, 0}}}));
    ASSERT_NE(panel, nullptr);
    // A copy of the child list, so that the row pointers can be compared after the second reply.
    const auto before = panel->svFriend->getContainer()->getChildren();
    ASSERT_EQ(before.size(), 2u);
    // Two friends: the first at the bottom, the container as tall as the rows, at the top of the view.
    EXPECT_EQ(player::shownText(before[0]->childAt(FriendInviteLayer::kRowFriend)->childAt(2)), "friend0");
    EXPECT_FLOAT_EQ(before[0]->getPosition().y, 0.f);
    // Positions grow upwards, so the second friend sits exactly one row height above the first.
    EXPECT_FLOAT_EQ(before[1]->getPosition().y, before[0]->getContentSize().height);
    stepSeconds(0.5);
    for (engine::Node* row : before) EXPECT_TRUE(player::shown(row)) << "both rows in the window";
    deliver([&] { push(m_game, 41609, bindList(7, {}), gameHandle()); });
    EXPECT_EQ(tipsOn(panel), (std::vector<std::string>{"您的推广号还未被别人绑定"}));
    // The same nodes in the same order: an empty list leaves the existing rows in place instead of
    // clearing or rebuilding them.
    EXPECT_EQ(panel->svFriend->getContainer()->getChildren(), before);
}

TEST_F(FriendInviteTest, TheBindTipBoundAndUnbound) {
    FriendInviteLayer* panel = openPanel(bindList(7, {}));
    ASSERT_NE(panel, nullptr);
    newFrames();
    ASSERT_TRUE(player::press("onBind"));
    EXPECT_EQ(sentBodies(21611).size(), 1u);
    engine::Node* tip = panel->nodeInvite->getChildByTag(FriendInviteLayer::kTagBindTip);
    // The tip opens on the press, before the bind info arrives, and the panel beneath stops taking
    // touches.
    EXPECT_TRUE(player::shown(tip));
    EXPECT_FALSE(panel->isAcceptTouch());
    // Not bound: the form, the box and the gifts in cells 3 to 6.
    deliver([&] {
        // The body is the bound flag, the gift count, a pair for each gift (100001 three times,
        // 10001 once), then a number and two strings, which are 0 and empty while unbound.
        push(m_game, 41611, BodyBuilder().i32(0).i32(2).i32(100001).i32(3).i32(10001).i32(1).i32(0).str("").str(""),
             gameHandle());
    });
    engine::Node* form = tip->getChildByTag(FriendInviteLayer::kTagBindForm);
    EXPECT_TRUE(player::shown(form));
    engine::EditBox* box = panel->getEbNumber();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(player::shown(box));
    EXPECT_EQ(box->getMaxLength(), 16);
    EXPECT_EQ(box->getInputMode(), engine::kEditBoxInputModeNumeric);
    EXPECT_TRUE(player::shown(form->childAt(3)));
    // In a gift cell, child 3 shows the count and child 1 carries the gift's id as its tag.
    EXPECT_EQ(player::shownText(form->childAt(3)->childAt(3)), "3");
    EXPECT_EQ(form->childAt(3)->childAt(1)->getTag(), 100001);
    EXPECT_EQ(form->childAt(4)->childAt(1)->getTag(), 10001);
    // Two gifts fill the cells at 3 and 4, so the one at 5 stays hidden.
    EXPECT_FALSE(player::shown(form->childAt(5)));

    // Bound: labels 12 to 14, no box.
    deliver([&] { push(m_game, 41611, BodyBuilder().i32(1).i32(0).i32(88).str("tom").str("zone 2"), gameHandle()); });
    engine::Node* bound = tip->getChildByTag(FriendInviteLayer::kTagBound);
    EXPECT_TRUE(player::shown(bound));
    EXPECT_FALSE(player::shown(form));
    EXPECT_FALSE(player::shown(box));
    EXPECT_EQ(player::shownText(bound->getChildByTag(12)), "88");
    EXPECT_EQ(player::shownText(bound->getChildByTag(13)), "tom");
    EXPECT_EQ(player::shownText(bound->getChildByTag(14)), "zone 2");
}

TEST_F(FriendInviteTest, TheCodeAsTyped) {
    FriendInviteLayer* panel = openPanel(bindList(7, {}));
    ASSERT_NE(panel, nullptr);
    engine::Node* tip = panel->nodeInvite->getChildByTag(FriendInviteLayer::kTagBindTip);
    // One typed text and its outcome: whether a bind request goes out and with which code, whether
    // the tip stays open, and which floating tip appears.
    struct Case {
        const char* text;
        bool sent;
        int32_t code;
        bool tipOpen;
        const char* floating;  // "" none
    } const cases[] = {
        {"12a", true, 12, false, ""},
        {"a1", false, 0, true, "请输入有效数字"},
        {"-5", false, 0, true, ""},
        {"", false, 0, false, ""},
        {"2147483647", true, 2147483647, false, ""},
        {"2147483648", false, 0, true, "请输入有效数字"},
        {"9999999999999999", false, 0, true, "请输入有效数字"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Cases that expect tipOpen leave the bind tip up, and it has to be closed before onBind
        // is pressed again.
        if (player::button("onCloseBindTip")) {
            ASSERT_TRUE(player::press("onCloseBindTip"));  // the last case's tip
        }
        ASSERT_TRUE(player::press("onBind"));
        // An unbound reply without gifts brings up the form with its code box, which typeCode
        // needs.
        deliver([&] { push(m_game, 41611, BodyBuilder().i32(0).i32(0).i32(0).str("").str(""), gameHandle()); });
        newFrames();
        clearTips(panel);
        typeCode(panel, c.text);
        ASSERT_TRUE(player::press("onConfirm"));
        const auto bodies = sentBodies(21608);
        if (c.sent) {
            EXPECT_EQ(bodies, (std::vector<Bytes>{BodyBuilder().i32(c.code).bytes()}));
        } else {
            EXPECT_TRUE(bodies.empty());
        }
        EXPECT_EQ(player::shown(tip), c.tipOpen);
        const auto tips = tipsOn(panel);
        if (c.floating[0]) {
            EXPECT_EQ(tips, (std::vector<std::string>{c.floating}));
        } else {
            EXPECT_TRUE(tips.empty());
        }
    }
    // The bind reply says so and asks for the bind info again.
    clearTips(panel);
    newFrames();
    deliver([&] { push(m_game, 41608, BodyBuilder(), gameHandle()); });
    EXPECT_EQ(tipsOn(panel), (std::vector<std::string>{"绑定成功"}));
    EXPECT_EQ(sentBodies(21611).size(), 1u);
}

TEST_F(FriendInviteTest, TheInviteButton) {
    // Opened by the HUD's button with a list that carries no invite code (-1) yet.
    FriendInviteLayer* panel = openPanel(bindList(-1, {}));
    ASSERT_NE(panel, nullptr);
    stepSeconds(0.5);
    clearTips(panel);
    // The HUD button that opened the panel has the same selector; the tip found on the panel shows
    // that the panel's own button took this press.
    ASSERT_TRUE(player::press("onInvite"));
    EXPECT_EQ(tipsOn(panel), (std::vector<std::string>{"推广码错误"}));
    // A new list sent to the open panel replaces the code -1 with 3, so the same button now gets
    // past the code check.
    deliver([&] { push(m_game, 41609, bindList(3, {}), gameHandle()); });
    clearTips(panel);
    ASSERT_TRUE(player::press("onInvite"));
    EXPECT_EQ(tipsOn(panel), (std::vector<std::string>{"微信好友邀请暂未开放，敬请期待"}));
}

TEST_F(FriendInviteTest, OpenedByTheHudItsInviteButtonTipsAndItsCloseGivesTheScreenBack) {
    FriendInviteLayer* panel = openPanel(bindList(3, {}));
    ASSERT_NE(panel, nullptr);
    stepSeconds(0.5);
    EXPECT_FALSE(m_home->isAcceptTouch()) << "the panel owns the touches";
    ASSERT_TRUE(player::press("onInvite"));
    const std::vector<std::string> tips = tipsOn(panel);
    // Searched for rather than compared as a whole, because the empty list raises a tip of its own
    // and nothing clears it here.
    EXPECT_NE(std::find(tips.begin(), tips.end(), "微信好友邀请暂未开放，敬请期待"), tips.end());
    ASSERT_TRUE(player::press("onClose"));
    stepSeconds(0.5);
    EXPECT_EQ(m_home->getChildByTag(kTagFriendInviteLayer), nullptr);
    EXPECT_TRUE(m_home->isAcceptTouch());
    engine::Control* forum = player::button("onBBS");
    ASSERT_NE(forum, nullptr);
    // Beyond the flag checked above, a touch at the forum button's centre must really arrive
    // there, which fails if anything left over the city still takes it.
    EXPECT_TRUE(player::reaches(harness::worldCenter(forum), forum));
}

}  // namespace
}  // namespace logintest
