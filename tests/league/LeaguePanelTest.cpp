// The alliance panel against the scripted game server with the shipped layouts: opening, paging,
// cards, details, founding, joining and leaving, the pushes, the badge, the message board, the state
// page, the alliance mail, the tabs' time-out and the error reply.
#include <algorithm>

#include "LeagueFixture.h"
#include "Network/AppConnect.h"
#include "Network/AppServer.h"
#include "Platform/EditBoxAdditions.h"
#include "Platform/TouchSwitch.h"
#include "Process/WelcomeScene.h"
#include "Common/Tips.h"
#include "System/Mail/SendEmailLayer.h"
#include "support/PlayerView.h"
#include "engine/Button.h"
#include "engine/ScrollView.h"

namespace leaguetest {
namespace {

// Tips are matched by exact colour: red for refusals and the time-out, green for success, blue for
// the notice that the badge has reached its top grade.
const engine::Color3B kRed{255, 0, 0};
const engine::Color3B kGreen{0, 255, 0};
const engine::Color3B kBlue{0, 0, 255};

// A node that is no button yields a readable marker, so a failed comparison names the cause and
// the test does not crash.
std::string title(engine::Node* button) {
    auto* b = dynamic_cast<engine::Button*>(button);
    return b ? b->titleForState(engine::kControlStateNormal) : std::string("<no button>");
}
// A node that is missing or is no control counts as disabled.
bool enabled(engine::Node* button) {
    auto* b = dynamic_cast<engine::Control*>(button);
    return b && b->isEnabled();
}
// The node must be a ScrollView. Its cards are children of the inner container, not of the view
// itself.
engine::Node* container(engine::Node* view) { return dynamic_cast<engine::ScrollView*>(view)->getContainer(); }
// A card's tag is its alliance id and not its place on the page, so on page 2 the first card is
// found under 13.
engine::Node* card(LeagueLayer* p, int id) { return container(p->svUnion)->getChildByTag(id); }

class LeaguePanelTest : public LeagueTest {
protected:
    // Drags from the middle of the list straight up or down. A negative dy beyond the threshold
    // asks for the next page, a positive one for the page before.
    void dragList(LeagueLayer* p, float dy) {
        const engine::Point from = harness::worldCenter(p->svUnion);
        player::drag(from, engine::Point(from.x, from.y + dy));
    }
    // Text, colour and size must all match in one and the same tip. Sizes under 22 are compared
    // doubled, so a caller passing 20 matches a tip of 40 and 12 matches 24, while 22 and above
    // are compared as they are.
    bool tipWith(const std::string& text, const engine::Color3B& color, float size) {
        for (const S_Tip& t : tips(sceneLayer))
            if (t.text == text && t.color == color && t.size == (size < 22 ? size * 2 : size)) return true;
        return false;
    }
};

TEST_F(LeaguePanelTest, TheListReplyOpensThePanelWithTwelveCardsAndAsksForTheFirst) {
    LeagueLayer* p = open(13, 12);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getZOrder(), 11);
    EXPECT_EQ(p->getPosition(), engine::Point(0, 0));  // slid in
    // The list request holds the position of the first alliance wanted, counted from 1, and the
    // page size of 12.
    EXPECT_EQ(requests(21701), (std::vector<Bytes>{ints({1, 12})}));
    EXPECT_EQ(count(21717), 1u);
    // The details of the first alliance are asked for without a tap, so the panel does not open on
    // an empty detail side.
    EXPECT_EQ(requests(21702), (std::vector<Bytes>{ints({1})}));
    auto* view = dynamic_cast<engine::ScrollView*>(p->svUnion);
    const float w = view->getViewSize().width;
    const float h = view->getViewSize().height;
    // The gap of 18 below goes with this width: the column step is 118 + 18 = 136 and the sixth
    // column starts at 680. Another width in the layout would make the position checks
    // meaningless, hence the fatal check.
    ASSERT_EQ(w, 800.f);
    const float gap = 18.f;
    ASSERT_EQ(container(p->svUnion)->childrenCount(), 12u);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        engine::Node* c = card(p, i + 1);
        ASSERT_NE(c, nullptr);
        // The cards fill two rows of six. Index 7, for example, is column 1 of the second row, at
        // x = 136 and y = 0, since y grows upwards.
        EXPECT_EQ(c->getPositionX(), (i % 6) * (gap + 118.f));
        EXPECT_EQ(c->getPositionY(), i < 6 ? h / 2 : 0.f);
        EXPECT_EQ(player::shownText(c->getChildByTag(1)), "盟" + std::to_string(i + 1));
    }
    // The selected card is marked by its disabled button, which is how the later tests read the
    // selection too.
    EXPECT_FALSE(enabled(card(p, 1)->getChildByTag(0)));
    EXPECT_TRUE(enabled(card(p, 2)->getChildByTag(0)));
    EXPECT_EQ(player::shownText(p->ttfcurPage), "1");
    EXPECT_EQ(player::shownText(p->ttftotalPage), "2");
    EXPECT_EQ(title(p->btnQuit), "加入联盟");
    EXPECT_TRUE(player::shown(p->btnQuit));
}

TEST_F(LeaguePanelTest, PageCountsAndANonPositiveTotal) {
    // Pages are the total divided by 12 and rounded up, so 24 gives 2 and 25 gives 3. Zero and
    // negative totals both show "0". The clamp below limits the rows sent to 0 to 12, so a total
    // of -5 goes with an empty page.
    const std::vector<std::pair<int32_t, std::string>> cases = {{24, "2"}, {25, "3"}, {12, "1"}, {0, "0"}, {-5, "0"}};
    for (const auto& [total, pages] : cases) {
        SCOPED_TRACE(total);
        // The list reply with that total opens the panel; its close button shuts it for the next row.
        LeagueLayer* p = open(total, std::clamp(total, 0, 12));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(player::shownText(p->ttftotalPage), pages);
        // With no alliance in the list there is nothing to join, so the join button is hidden and
        // the other button founds an alliance. The flag editMeansCreate holds that second meaning
        // of the button.
        if (total <= 0) {
            EXPECT_FALSE(player::shown(p->btnQuit));
            EXPECT_TRUE(player::shown(p->btnEdit));
            EXPECT_EQ(title(p->btnEdit), "创建联盟");
            EXPECT_TRUE(p->editMeansCreate);
        }
        ASSERT_TRUE(player::pressIn(p, "onClose"));
        // Closing takes some time. The panel must be gone before the next row, or that row could
        // look at the old one.
        harness::advance(0.5);
        ASSERT_EQ(panel(), nullptr);
    }
}

TEST_F(LeaguePanelTest, DraggingTheListTurnsPagesOnlyBeyondSixtyPoints) {
    LeagueLayer* p = open(25, 12);
    ASSERT_NE(p, nullptr);
    // The two drags that do nothing cover both limits: there is no page before the first, and a
    // distance of exactly 60 is still too short.
    dragList(p, 60);  // higher on page 1: nothing
    dragList(p, -60);  // exactly 60: nothing
    EXPECT_EQ(count(21701), 1u);
    dragList(p, -61);
    // Page n starts at (n - 1) * 12 + 1, so page 2 is asked for from 13 and page 3 from 25.
    EXPECT_EQ(requests(21701).back(), ints({13, 12}));
    // The flag stays up from the request until the list reply. It keeps a second drag from asking
    // for another page while the first is still on its way.
    EXPECT_TRUE(p->pagingBusy);
    dragList(p, -61);  // a page request is under way
    EXPECT_EQ(count(21701), 2u);
    reply(41701, listReply(25, rows(13, 12)));
    EXPECT_FALSE(p->pagingBusy);
    // The page number is read after the reply. A new page also selects its first card, which is
    // why the details of 13 are asked for next.
    EXPECT_EQ(player::shownText(p->ttfcurPage), "2");
    EXPECT_EQ(requests(21702).back(), ints({13}));
    dragList(p, 61);
    EXPECT_EQ(requests(21701).back(), ints({1, 12}));
    reply(41701, listReply(25, rows(1, 12)));
    EXPECT_EQ(player::shownText(p->ttfcurPage), "1");
    dragList(p, -61);
    reply(41701, listReply(25, rows(13, 12)));
    dragList(p, -61);
    EXPECT_EQ(requests(21701).back(), ints({25, 12}));
    // With 25 alliances the third page holds a single row.
    reply(41701, listReply(25, rows(25, 1)));
    EXPECT_EQ(player::shownText(p->ttfcurPage), "3");
    // The count is taken just before the drag, so the check does not depend on how many requests
    // the earlier steps sent.
    const size_t before = count(21701);
    dragList(p, -61);  // lower on the last page: nothing
    EXPECT_EQ(count(21701), before);
}

TEST_F(LeaguePanelTest, TappingCardsAndTheDetails) {
    LeagueLayer* p = open();
    ASSERT_NE(p, nullptr);
    // The arguments after the relation and the id are the member limit, the member count and the
    // badge grade, so 40 and 31 show as "31/40".
    reply(41702, checkReply(1, 1, 40, 31, 2));
    EXPECT_EQ(player::shownText(p->ttfNumber), "31/40");
    EXPECT_EQ(player::shownText(p->ttfUnionName), "龙");
    EXPECT_EQ(player::shownText(p->ttfFirst), "ABC");
    EXPECT_EQ(player::shownText(p->messageLabel()), "集合");
    EXPECT_EQ(title(p->btnEdit), "创建联盟");
    ASSERT_TRUE(player::tap(card(p, 1)));
    // The one request is the one sent on opening.
    EXPECT_EQ(count(21702), 1u);  // the selected card sends nothing
    ASSERT_TRUE(player::tap(card(p, 3)));
    EXPECT_EQ(requests(21702).back(), ints({3}));
    // The tap itself takes the mark off card 1, before the reply for alliance 3 arrives.
    EXPECT_TRUE(enabled(card(p, 1)->getChildByTag(0)));
    reply(41702, checkReply(1, 3, 40, 12, 4));
    EXPECT_FALSE(enabled(card(p, 3)->getChildByTag(0)));
    EXPECT_EQ(player::shownText(p->ttfNumber), "12/40");

    // An alliance not on the page: texts follow, badge and count stay, no card marked.
    reply(41702, checkReply(1, 99, 50, 49, 5, "远方"));
    EXPECT_EQ(player::shownText(p->ttfUnionName), "远方");
    EXPECT_EQ(player::shownText(p->ttfNumber), "12/40");
    // The selection follows the reply even though the page holds no card for alliance 99.
    EXPECT_EQ(p->selectedLeague, 99);
    // Card 3 keeps its disabled button although the selection has moved on to 99.
    EXPECT_TRUE(enabled(card(p, 3)->getChildByTag(0)) == false);
}

TEST_F(LeaguePanelTest, TheDetailButtonsFollowTheViewersSituation) {
    // An own id of 0 means no alliance. The titles are compared only where the button is shown, so
    // they stay empty in the other rows.
    struct Case {
        const char* what;
        int32_t own;
        int32_t checked;
        int32_t job;  // 0: no own member record
        bool quit;
        std::string quitTitle;
        bool edit;
        std::string editTitle;
    };
    // On the player's own alliance, jobs 1 and 3 and a missing record can edit the message, while
    // jobs 4 and 5 can just leave. A member looking at another alliance gets neither button.
    const std::vector<Case> cases = {
        {"own alliance, job 1", 4, 4, 1, true, "退出联盟", true, "编辑留言"},
        {"own alliance, job 3", 4, 4, 3, true, "退出联盟", true, "编辑留言"},
        {"own alliance, no record", 4, 4, 0, true, "退出联盟", true, "编辑留言"},
        {"own alliance, job 4", 4, 4, 4, true, "退出联盟", false, ""},
        {"own alliance, job 5", 4, 4, 5, true, "退出联盟", false, ""},
        {"no alliance", 0, 4, 0, true, "加入联盟", true, "创建联盟"},
        {"a member on another alliance", 4, 5, 2, false, "", false, ""},
    };
    LeagueLayer* p = open();
    ASSERT_NE(p, nullptr);
    // One panel serves all rows, so each row sets the owner id, the members and the check anew.
    // The check comes last so that the buttons are read with that row's id and job already in the
    // model.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The owner id, the members (the player's record or none) and the check of the alliance.
        reply(41719, BodyBuilder().i32(c.own));
        // Job 0 sends an empty member list, which also removes the record left by the row before.
        reply(41710, memberReply(c.job ? std::vector<S_MemberRow>{{kOwnId, c.job}} : std::vector<S_MemberRow>{}));
        reply(41702, checkReply(c.own == c.checked ? 0 : 1, c.checked));
        EXPECT_EQ(player::shown(p->btnQuit), c.quit);
        if (c.quit) {
            EXPECT_EQ(title(p->btnQuit), c.quitTitle);
        }
        EXPECT_EQ(player::shown(p->btnEdit), c.edit);
        if (c.edit) {
            EXPECT_EQ(title(p->btnEdit), c.editTitle);
        }
    }
    // The last row ended on alliance 5, so the own alliance 4 is checked again before its card is
    // looked at.
    reply(41719, BodyBuilder().i32(4));
    reply(41702, checkReply(0, 4));
    EXPECT_TRUE(player::shown(card(p, 4)->getChildByTag(2)));
    EXPECT_TRUE(player::shown(card(p, 4)->getChildByTag(3)));
}

TEST_F(LeaguePanelTest, FoundingAnAlliance) {
    // An empty list turns the edit button into the founding button, so onEdit opens the form here.
    LeagueLayer* p = open(0, 0);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(player::pressIn(p, "onEdit"));
    ASSERT_TRUE(player::shown(p->nodeCreateLeague));
    ASSERT_NE(p->lineBox(), nullptr);
    ASSERT_NE(p->descriptionBox(), nullptr);
    EXPECT_EQ(p->lineBox()->getMaxLength(), 30);
    EXPECT_EQ(p->lineBox()->getInputFlag(), engine::kEditBoxInputFlagInitialCapsAllCharacters);
    EXPECT_EQ(p->descriptionBox()->getMaxLength(), 60);
    EXPECT_EQ(p->descriptionBox()->getContentSize(), p->sprLeagueContent->getContentSize());
    // An empty name is refused by the panel itself, without asking the server.
    ASSERT_TRUE(player::pressIn(p->nodeCreateLeague, "onCreateConfirm"));
    EXPECT_TRUE(tipWith("联盟名称不能为空！", kRed, 20));
    EXPECT_TRUE(sent(21703).empty());
    typeOver(p->lineBox(), "龙");
    typeOver(p->descriptionBox(), "来");
    ASSERT_TRUE(player::pressIn(p->nodeCreateLeague, "onCreateConfirm"));
    EXPECT_EQ(requests(21703), (std::vector<Bytes>{BodyBuilder().str("龙").str("来").bytes()}));
    // The reply to the founding makes the panel ask for the list again; this count lets the test
    // see exactly that one request.
    const size_t lists = count(21701);
    reply(41703, BodyBuilder().i32(77));
    EXPECT_TRUE(tipWith("联盟已创建！", kGreen, 20));
    EXPECT_FALSE(player::shown(p->nodeCreateLeague));
    EXPECT_TRUE(takesTouches(p));
    EXPECT_EQ(count(21701), lists + 1);
    // After founding, the list starts again from its first page.
    EXPECT_EQ(requests(21701).back(), ints({1, 12}));
    EXPECT_EQ(count(21710), 1u);
    EXPECT_EQ(Player::getInstance()->allianceId, 77);
    EXPECT_EQ(LeagueInfo::getInstance()->ownLeagueId, 77);
    // The reply carries just the new id 77, so the name in the model has to come from what was
    // typed into the form.
    EXPECT_EQ(LeagueInfo::getInstance()->leagueName, "龙");
    EXPECT_TRUE(player::shown(p->btnMember));
    EXPECT_EQ(title(p->btnJoin), "联盟");
}

TEST_F(LeaguePanelTest, JoiningAndLeaving) {
    LeagueLayer* p = open();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(player::tap(p->btnQuit));
    ASSERT_TRUE(player::shown(p->nodeTipCreate));
    // Joining and leaving share one confirmation box. Child 105 is shown for joining and child 106
    // for leaving, and the same confirm button sends 21704 or 21708 accordingly.
    EXPECT_TRUE(player::shown(p->nodeTipCreate->getChildByTag(105)));
    ASSERT_TRUE(player::pressIn(p->nodeTipCreate, "onTipConfirm"));
    EXPECT_EQ(requests(21704), (std::vector<Bytes>{ints({1})}));
    reply(41704, BodyBuilder());
    EXPECT_TRUE(tipWith("已发送申请!", kGreen, 20));
    // The check after an application is sent with id 0 and not with the id of the alliance applied
    // to.
    EXPECT_EQ(requests(21702).back(), ints({0}));
    EXPECT_FALSE(player::shown(p->nodeTipCreate));

    // A member on page 3 of 30 alliances leaves.
    reply(41719, BodyBuilder().i32(4));
    reply(41701, listReply(30, rows(1, 12)));
    dragList(p, -61);
    reply(41701, listReply(30, rows(13, 12)));
    dragList(p, -61);
    // Of 30 alliances the third page holds the last six, 25 to 30.
    reply(41701, listReply(30, rows(25, 6)));
    // Being on page 3 is what gives the later check its meaning: after leaving, the list must go
    // back to page 1. The test stops here if the paging did not get that far.
    ASSERT_EQ(player::shownText(p->ttfcurPage), "3");
    reply(41702, checkReply(0, 4));
    EXPECT_EQ(title(p->btnQuit), "退出联盟");
    ASSERT_TRUE(player::tap(p->btnQuit));
    EXPECT_TRUE(player::shown(p->nodeTipCreate->getChildByTag(106)));
    EXPECT_FALSE(player::shown(p->nodeTipCreate->getChildByTag(105)));
    ASSERT_TRUE(player::pressIn(p->nodeTipCreate, "onTipConfirm"));
    EXPECT_EQ(count(21708), 1u);
    reply(41708, BodyBuilder());
    EXPECT_TRUE(tipWith("已退出联盟！", kGreen, 20));
    EXPECT_EQ(requests(21701).back(), ints({1, 12}));
    // Every tab meant for members has to go at once, since the player no longer has an alliance
    // for them to show.
    EXPECT_FALSE(player::shown(p->btnMember));
    EXPECT_FALSE(player::shown(p->btnState));
    EXPECT_FALSE(player::shown(p->btnTech));
    EXPECT_FALSE(player::shown(p->btnApply));
    EXPECT_EQ(title(p->btnJoin), "加入");
    reply(41701, listReply(30, rows(1, 12)));
    EXPECT_EQ(player::shownText(p->ttfcurPage), "1");
    EXPECT_EQ(player::shownText(p->ttftotalPage), "3");
}

TEST_F(LeaguePanelTest, PushesAboutTheOwnMembershipShowPeerNamesAsTyped) {
    LeagueLayer* p = open();
    ASSERT_NE(p, nullptr);
    reply(41717, BodyBuilder().i32(9).str("X"));
    EXPECT_TRUE(hasTip(sceneLayer, "申请通过！您已加入联盟:X"));
    // One request was sent on opening and the second follows the acceptance. The refusal below
    // must leave the count at 2.
    EXPECT_EQ(count(21717), 2u);
    EXPECT_EQ(Player::getInstance()->allianceId, 9);
    // The name contains printf conversions. It has to reach the tip as plain text; used as a
    // format string it would read arguments that do not exist.
    reply(41717, BodyBuilder().i32(0).str("%n%s"));
    EXPECT_TRUE(hasTip(sceneLayer, "联盟:%n%s 拒绝了你的加入申请！"));
    EXPECT_EQ(Player::getInstance()->allianceId, 0);
    EXPECT_EQ(count(21717), 2u);

    // A member on the second page of the list opens the state page.
    reply(41719, BodyBuilder().i32(9));
    dragList(p, -61);
    reply(41701, listReply(13, rows(13, 1)));
    ASSERT_EQ(player::shownText(p->ttfcurPage), "2");
    ASSERT_TRUE(player::pressIn(p, "onState"));
    reply(41718, BodyBuilder().i32(1).str("%s%n"));
    EXPECT_TRUE(hasTip(sceneLayer, "您已被踢出当前联盟:%s%n"));
    EXPECT_EQ(Player::getInstance()->allianceId, 0);
    EXPECT_EQ(LeagueInfo::getInstance()->ownLeagueId, 0);
    EXPECT_EQ(p->currentTab, kLeaguePanelJoin);
    // After a kick the panel returns to the join tab and asks for the page that was open before,
    // here from 13. Leaving goes back to page 1 instead.
    EXPECT_EQ(requests(21701).back(), ints({13, 12}));
    EXPECT_FALSE(player::shown(p->btnMember));
}

TEST_F(LeaguePanelTest, TheBadgeTextAndItsUpgrade) {
    LeagueLayer* p = openAsMember(4, 1);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(player::pressIn(p, "onState"));
    reply(41702, checkReply(0, 4, 40, 31, 1));
    ASSERT_TRUE(player::pressIn(p, "onChangeIcon"));
    ASSERT_NE(p->lineBox(), nullptr);
    // The badge box is reached through two names that must point to the same object.
    EXPECT_EQ(p->ebContent, p->lineBox());
    EXPECT_EQ(p->lineBox()->getMaxLength(), 6);
    p->lineBox()->openKeyboard();
    // Seven letters are typed and the box takes six, so its limit cuts the input off and does not
    // refuse it as a whole.
    EXPECT_EQ(p->lineBox()->insertText("ABCDEFG"), 6u);
    p->lineBox()->closeKeyboard();
    typeOver(p->lineBox(), "");
    ASSERT_TRUE(player::pressIn(p->nodeTipCreate, "onTipConfirm"));
    EXPECT_TRUE(tipWith("名称不能为空！", kRed, 20));
    EXPECT_TRUE(sent(21711).empty());
    typeOver(p->lineBox(), "ABC");
    ASSERT_TRUE(player::pressIn(p->nodeTipCreate, "onTipConfirm"));
    EXPECT_EQ(requests(21711), (std::vector<Bytes>{BodyBuilder().str("ABC").bytes()}));
    reply(41711, BodyBuilder());
    EXPECT_TRUE(tipWith("修改成功！", kGreen, 20));
    // The reply has no body, so the label must take the text that was sent.
    EXPECT_EQ(player::shownText(p->ttfStateFirst), "ABC");
    EXPECT_FALSE(player::shown(p->nodeTipCreate));

    reply(41702, checkReply(0, 4, 40, 31, 3));  // the table's last row
    ASSERT_TRUE(player::pressIn(p, "onUpgradeIcon"));
    // At the top grade the panel answers with a tip alone; no box opens, so there is nothing to
    // confirm.
    EXPECT_TRUE(tipWith("已最高级，下一级暂未开放！", kBlue, 20));
    EXPECT_FALSE(player::shown(p->nodeTipCreate));
    reply(41702, checkReply(0, 4, 40, 31, 1));
    ASSERT_TRUE(player::pressIn(p, "onUpgradeIcon"));
    ASSERT_TRUE(player::shown(p->nodeTipCreate));
    // The box shows the grade that would be reached: the badge has grade 1, so the second one is
    // named.
    EXPECT_EQ(player::shownText(p->nodeTipCreate->getChildByTag(103)->getChildByTag(2)), "二级徽章");
    ASSERT_TRUE(player::pressIn(p->nodeTipCreate, "onTipConfirm"));
    EXPECT_EQ(count(21707), 1u);
    reply(41707, BodyBuilder());
    EXPECT_TRUE(tipWith("升级成功！", kGreen, 20));
    // The upgrade reply is empty, so the new values have to be asked for with a check of the own
    // alliance 4.
    EXPECT_EQ(requests(21702).back(), ints({4}));
    EXPECT_FALSE(player::shown(p->nodeTipCreate));
}

TEST_F(LeaguePanelTest, TheMessageBoard) {
    LeagueLayer* p = openAsMember(4, 2);
    ASSERT_NE(p, nullptr);
    reply(41702, checkReply(0, 4));
    ASSERT_EQ(title(p->btnEdit), "编辑留言");
    ASSERT_TRUE(player::tap(p->btnEdit));
    ASSERT_NE(p->lineBox(), nullptr);
    // Editing starts from the present message and not from an empty box.
    EXPECT_EQ(p->lineBox()->getText(), "集合");
    EXPECT_TRUE(p->lineBox()->isEditing());
    EXPECT_EQ(p->lineBox()->getMaxLength(), 60);
    EXPECT_FALSE(player::shown(p->svTTF));
    // One button does both steps. The first press opens the box over the hidden text and the
    // second sends it, so the title has to tell which step comes next.
    EXPECT_EQ(title(p->btnEdit), "确定");
    typeOver(p->lineBox(), "明日攻城");
    ASSERT_TRUE(player::tap(p->btnEdit));
    EXPECT_EQ(requests(21712), (std::vector<Bytes>{BodyBuilder().str("明日攻城").bytes()}));
    reply(41712, BodyBuilder());
    EXPECT_TRUE(tipWith("修改成功！", kGreen, 20));
    EXPECT_EQ(title(p->btnEdit), "编辑留言");
    EXPECT_EQ(player::shownText(p->messageLabel()), "明日攻城");
    EXPECT_TRUE(player::shown(p->svTTF));
    // Label and box share the place, so exactly one of them may show; the reply switches back to
    // the label.
    EXPECT_FALSE(player::shown(p->lineBox()));
}

TEST_F(LeaguePanelTest, TheStatePage) {
    LeagueLayer* p = openAsMember(4, 1);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(player::pressIn(p, "onState"));
    EXPECT_EQ(requests(21702).back(), ints({0}));
    reply(41702, checkReply(0, 4, 40, 31, 1));
    // The expected text is built with the same function as the panel's, so the check holds in any
    // time zone.
    EXPECT_EQ(player::shownText(p->ttfDate), WelcomeScene::localeTime(1700000000));
    EXPECT_EQ(player::shownText(p->ttfCreater), "老大");
    EXPECT_EQ(player::shownText(p->ttfIconLv), "1");
    EXPECT_EQ(player::shownText(p->ttfcostGold), "500");
    EXPECT_EQ(player::shownText(p->ttfcostDes), "增加10成员上限");
    EXPECT_TRUE(enabled(p->btnChangeIcon));
    EXPECT_TRUE(enabled(p->btnUpgradeIcon));
    // Eleven seconds go past the ten-second limit, so a timer that the reply had failed to stop
    // would have shown its warning by now.
    harness::advance(11);
    EXPECT_FALSE(hasTip(sceneLayer, "请检查网络，稍后再试"));  // answered: no warning

    reply(41702, checkReply(0, 4, 40, 31, 3));
    // The last grade has no next one to pay for, so the cost shows 0 and the description names the
    // upper limit.
    EXPECT_EQ(player::shownText(p->ttfcostGold), "0");
    EXPECT_EQ(player::shownText(p->ttfcostDes), "最大上限");
    // Job 3 may edit the message but not the badge, so the two rights end at different jobs.
    for (int job : {3, 4, 5}) {
        SCOPED_TRACE(job);
        reply(41710, memberReply({{kOwnId, job}}));
        // The check is sent again so that the buttons are read after a refresh with the new job in
        // the model.
        reply(41702, checkReply(0, 4, 40, 31, 3));
        EXPECT_FALSE(enabled(p->btnChangeIcon));
        EXPECT_FALSE(enabled(p->btnUpgradeIcon));
    }
}

TEST_F(LeaguePanelTest, TheAllianceMailOpensOnceOnThePanel) {
    LeagueLayer* p = openAsMember(4, 1);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(player::pressIn(p, "onLeagueEmail"));
    auto* form = dynamic_cast<SendEmailLayer*>(p->getChildByTag(kTagSendEmailLayer));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getZOrder(), 11);
    // While the form is open the panel must not react to touches meant for the form.
    EXPECT_FALSE(takesTouches(p));
    // A second press where the mail button is shown, the form over it, opens no second form.
    engine::Control* mail = nullptr;
    for (engine::Node* n : harness::findAll(p, [](engine::Node* c) {
             auto* b = dynamic_cast<engine::Control*>(c);
             return b && b->boundSelector() == "onLeagueEmail";
         }))
        mail = dynamic_cast<engine::Control*>(n);
    ASSERT_NE(mail, nullptr);
    // The tap goes to the point on the screen and not to the button, so the form lying over it
    // gets the touch, as it would for a player.
    player::tap(harness::worldCenter(mail));
    // The count covers the whole scene, so a second form added anywhere else would be found too.
    EXPECT_EQ(harness::allByType<SendEmailLayer>(sceneLayer).size(), 1u);
}

TEST_F(LeaguePanelTest, TheAllianceMailsCloseButtonGivesThePanelItsTouchesBackWithACityPopUpOpen) {
    // A city's info pop-up stays open on the screen under the alliance panel.
    Tips* popup = Tips::layer();
    ASSERT_NE(popup, nullptr);
    // The pop-up sits at order 5 and the panel at 11, so the pop-up lies below the panel
    // throughout the test.
    sceneLayer->addChild(popup, 5, kTagTips);
    LeagueLayer* p = openAsMember(7, 1);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(player::press("onLeagueEmail"));
    ASSERT_NE(p->getChildByTag(kTagSendEmailLayer), nullptr);
    ASSERT_TRUE(player::press("onClose"));  // the form's, drawn over the panel's
    EXPECT_EQ(p->getChildByTag(kTagSendEmailLayer), nullptr);
    // More than one layer may have a close button bound to this name, so the test looks up the one
    // now shown and then proves that it belongs to the panel.
    engine::Control* close = player::button("onClose");
    ASSERT_NE(close, nullptr);
    EXPECT_NE(harness::findNode(p, [close](engine::Node* n) { return n == close; }), nullptr)
        << "the panel's own close button is the one shown";
    EXPECT_TRUE(player::reaches(harness::worldCenter(close), p)) << "the alliance panel takes touches again";
}

TEST_F(LeaguePanelTest, AnUnansweredTabWarnsAfterTenSeconds) {
    LeagueLayer* p = openAsMember(4, 1);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(player::pressIn(p, "onTech"));
    // The press has already used half a second, so another 9 bring the time to 9.5, just before
    // the limit. The 0.6 that follow bring it to 10.1, just past it.
    harness::advance(9.5 - 0.5);  // the press stepped its half second
    EXPECT_FALSE(hasTip(p, "请检查网络，稍后再试"));
    harness::advance(0.6);
    EXPECT_TRUE(tipWith("请检查网络，稍后再试", kRed, 20));
    // After the time-out the panel must be usable again, or the player could not try another tab.
    EXPECT_TRUE(takesTouches(p));

    // Gives the first warning time to go away, so the check for no tips at the end sees just what
    // the second tab caused.
    harness::advance(3);
    ASSERT_TRUE(player::pressIn(p, "onMember"));
    reply(41710, memberReply({{kOwnId, 1}}));
    EXPECT_FALSE(p->isLoadingShown());
    // Counts past the full limit again, this time after an answer, and no warning may come.
    harness::advance(10.5);
    EXPECT_EQ(tips(sceneLayer).size(), 0u);
}

TEST_F(LeaguePanelTest, AnErrorReplyClosesBoxesFormAndTips) {
    LeagueLayer* p = openAsMember(4, 1);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(player::pressIn(p, "onTech"));
    // One technology of id 1, which is also the default, at level 1 with no progress.
    reply(41713, BodyBuilder().i32(1).i32(1).i32(1).i32(1).i32(0));
    ASSERT_TRUE(player::pressIn(p, "onDonate"));
    ASSERT_NE(p->lineBox(), nullptr);
    reply(41720, BodyBuilder().i32(kOwnId).i32(1));  // a member's tip over it
    // Makes sure that something really blocks the panel before the error comes; otherwise the last
    // check would prove nothing.
    ASSERT_FALSE(takesTouches(p));
    // The error body holds a text and then the number of a request, here the donation.
    deliver([&] { pushGame(49991, BodyBuilder().str("失败").i32(21715), 135); });
    // A fatal assertion inside a called function ends that function alone, so the test has to ask
    // for it and stop by itself.
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(player::shown(p->nodeTipCreate));
    EXPECT_FALSE(player::shown(p->nodeTipInfo));
    EXPECT_FALSE(player::shown(p->nodeTipApply));
    EXPECT_FALSE(player::shown(p->lineBox()));
    EXPECT_TRUE(takesTouches(p));
}

}  // namespace
}  // namespace leaguetest
