// The member-only tabs of the alliance panel: the member grid and tip, the applicants, the
// technologies with their detail, default and donation.
#include "LeagueFixture.h"
#include "Network/AppConnect.h"
#include "Network/AppServer.h"
#include "Platform/EditBoxAdditions.h"
#include "engine/Button.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "support/PlayerView.h"

namespace leaguetest {
namespace {

const engine::Color3B kRed{255, 0, 0};
const engine::Color3B kGreen{0, 255, 0};

bool enabled(engine::Node* button) {
    auto* b = dynamic_cast<engine::Control*>(button);
    return b && b->isEnabled();
}
// Yields null when the node is no scroll view, so callers pass nodes known to be one.
engine::ScrollView* view(engine::Node* n) { return dynamic_cast<engine::ScrollView*>(n); }

class LeagueTabsTest : public LeagueTest {
protected:
    // One tip must match in text, colour and size. A size under 22 is compared doubled, which is
    // why the tests can pass 20 or 12.
    bool tipWith(const std::string& text, const engine::Color3B& color, float size) {
        for (const S_Tip& t : tips(sceneLayer))
            if (t.text == text && t.color == color && t.size == (size < 22 ? size * 2 : size)) return true;
        return false;
    }
    // Builds n technologies with the ids 1 to n, each at level 2 with a progress of ten times its
    // id. Technology 3 therefore has progress 30, the figure the donation test adds to.
    BodyBuilder techReply(int32_t n, int32_t defaultId) {
        BodyBuilder b;
        b.i32(n).i32(defaultId);
        for (int32_t id = 1; id <= n; ++id) b.i32(id).i32(2).i32(id * 10);
        return b;
    }
};

TEST_F(LeagueTabsTest, TheMemberGridGroupsByJob) {
    // One member of job 1, six of job 2 and two of job 5 give three rows, one for each job, with
    // the second row full.
    std::vector<S_MemberRow> others{{100, 1}};
    for (int32_t i = 0; i < 6; ++i) others.push_back({200 + i, 2});
    others.push_back({300, 5, 99999, 0});  // no hero row, offline
    LeagueLayer* p = openAsMember(4, 5, others);  // the player: the second job-5 member
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(player::pressIn(p, "onMember"));
    EXPECT_EQ(count(21710), 2u);
    // The player is added last, so inside job 5 he comes after member 300. The grid has to keep
    // that order from the reply.
    reply(41710, [&] {
        std::vector<S_MemberRow> all = others;
        all.push_back({kOwnId, 5});
        return memberReply(all);
    }());
    engine::Node* c = view(p->svMember)->getContainer();
    ASSERT_EQ(c->childrenCount(), 9u);
    const float h = view(p->svMember)->getViewSize().height;
    // The rows lie 150, 310 and 470 below the top of the content, so three rows need a height of
    // 470. A taller view stretches the content to its own height.
    const float content = std::max(470.f, h);  // 3 rows
    EXPECT_EQ(c->getContentSize().height, content);
    // A scroll container is placed by its lower edge. With a view of 400 and content of 470 it
    // sits at -70, which brings the first row to the top of the view.
    EXPECT_EQ(c->getPositionY(), h - content);
    EXPECT_EQ(c->getChildByTag(100)->getPosition(), engine::Point(0, content - 150));
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(c->getChildByTag(200 + i)->getPosition(), engine::Point(i * 144.f, content - 310)) << i;
    EXPECT_EQ(c->getChildByTag(300)->getPosition(), engine::Point(0, content - 470));
    EXPECT_EQ(c->getChildByTag(kOwnId)->getPosition(), engine::Point(144, content - 470));
    // Child 9 marks a member who is offline, which is the 0 in the fourth field of member 300.
    EXPECT_TRUE(player::shown(c->getChildByTag(300)->getChildByTag(9)));
    EXPECT_FALSE(player::shown(c->getChildByTag(100)->getChildByTag(9)));
    // The missing hero row does not cost the member his card; his name is still shown.
    EXPECT_EQ(player::shownText(c->getChildByTag(300)->getChildByTag(6)), "m300");
    EXPECT_EQ(view(p->svMember)->getDirection(), engine::kScrollViewDirectionVertical);
    EXPECT_EQ(LeagueLayer::getLeagueJobName(2), "盟主");
    // Jobs outside the known ones give an empty name or picture, so callers need no range check of
    // their own.
    EXPECT_EQ(LeagueLayer::getLeagueJobName(0), "");
    EXPECT_EQ(LeagueLayer::getLeagueJobName(9), "");
    EXPECT_EQ(LeagueLayer::getLeagueJobMedal(5), "icon-medal1.png");
    EXPECT_EQ(LeagueLayer::getLeagueJobMedal(9), "");
}

TEST_F(LeagueTabsTest, AGroupNamingAMissingMemberSkipsIt) {
    LeagueLayer* p = openAsMember(4, 1);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(player::pressIn(p, "onMember"));
    // No member reply builds such a group: the grid's fill is run on the model directly.
    LeagueInfo* li = LeagueInfo::getInstance();
    // The player is already in the group of job 1 and is now named in group 3 as well, next to an
    // id with no member record.
    li->jobGroups[3] = {555, kOwnId};
    p->loadSvMembers();
    EXPECT_EQ(view(p->svMember)->getContainer()->childrenCount(), 2u);  // the player twice by id, 555 skipped
}

TEST_F(LeagueTabsTest, TheMemberTipsControlsByTheViewersJob) {
    // The field shown covers both buttons together, while kick and appoint tell whether each of
    // them can be pressed.
    struct Case {
        const char* what;
        int32_t viewerJob;
        int32_t memberId;
        int32_t memberJob;
        bool shown;
        bool kick;
        bool appoint;
    };
    // In these rows jobs 1 and 2 see the buttons and job 3 does not. They are visible but off when
    // the target has job 1, and between two of job 2 just the appointment is off.
    const std::vector<Case> cases = {
        {"job 2 on the creator", 2, 50, 1, true, false, false},
        {"job 1 on himself", 1, kOwnId, 1, true, false, false},
        {"job 1 on job 4", 1, 50, 4, true, true, true},
        {"job 2 on job 2: a kick, no appointment", 2, 50, 2, true, true, false},
        {"job 3", 3, 50, 4, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first row opens the panel and the others reuse it. Their viewer's job comes from the
        // member reply below and not from openAsMember.
        LeagueLayer* p = panel() ? panel() : openAsMember(4, c.viewerJob);
        ASSERT_NE(p, nullptr);
        // A tip left open by the row before lies over the grid and would catch the tap on the
        // card.
        if (player::shown(p->nodeTipInfo)) player::tap(engine::Point(20, 20));  // a touch outside closes the tip
        std::vector<S_MemberRow> members{{kOwnId, c.viewerJob}};
        // When the member is the player himself, one row is enough; a second would list the same
        // id twice.
        if (c.memberId != kOwnId) members.push_back({c.memberId, c.memberJob});
        // This reply puts the row's jobs into the model before the tab is opened, and the one
        // after the press answers the tab's own request.
        reply(41710, memberReply(members));
        ASSERT_TRUE(player::pressIn(p, "onMember"));
        reply(41710, memberReply(members));
        ASSERT_TRUE(player::tap(view(p->svMember)->getContainer()->getChildByTag(c.memberId)));
        // The tap just asks for the strength. The tip opens when the reply with that figure
        // arrives.
        EXPECT_EQ(requests(21719).back(), ints({c.memberId}));
        reply(41720, BodyBuilder().i32(c.memberId).i32(5000));
        ASSERT_TRUE(player::shown(p->nodeTipInfo));
        EXPECT_EQ(player::shownText(p->nodeTipInfo->getChildByTag(7)), "m" + std::to_string(c.memberId));
        EXPECT_EQ(player::shownText(p->nodeTipInfo->getChildByTag(8)), LeagueLayer::getLeagueJobName(c.memberJob));
        EXPECT_EQ(player::shownText(p->nodeTipInfo->getChildByTag(9)), "5000");
        EXPECT_EQ(player::shown(p->btnTipInfo), c.shown);
        EXPECT_EQ(player::shown(p->btnTipInfoJob), c.shown);
        if (c.shown) {
            EXPECT_EQ(enabled(p->btnTipInfo), c.kick);
            EXPECT_EQ(enabled(p->btnTipInfoJob), c.appoint);
        }
        EXPECT_EQ(p->selectedMember, c.memberId);
        EXPECT_TRUE(player::shown(view(p->svMember)->getContainer()->getChildByTag(c.memberId)->getChildByTag(1)));
    }
}

TEST_F(LeagueTabsTest, KickingAppointingAndClosingTheMemberTip) {
    LeagueLayer* p = openAsMember(4, 1, {{50, 4}});
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(player::pressIn(p, "onMember"));
    reply(41710, memberReply({{kOwnId, 1}, {50, 4}}));
    reply(41720, BodyBuilder().i32(404).i32(1));  // an unknown member: no tip
    EXPECT_FALSE(player::shown(p->nodeTipInfo));

    reply(41720, BodyBuilder().i32(kOwnId).i32(1));
    // The kick button is off on the player's own tip: only a direct call reaches its guard.
    EXPECT_FALSE(enabled(p->btnTipInfo));
    p->onTipInfoConfirm();
    EXPECT_TRUE(tipWith("不能将自己踢出联盟！", kRed, 20));
    // The guard has to stop the request itself and not merely show the tip.
    EXPECT_TRUE(sent(21709).empty());
    player::tap(engine::Point(20, 20));  // a touch outside closes the tip

    reply(41720, BodyBuilder().i32(50).i32(1));
    ASSERT_TRUE(player::pressIn(p->nodeTipInfo, "onTipInfoConfirm"));
    EXPECT_EQ(requests(21709), (std::vector<Bytes>{ints({50})}));
    const size_t members = count(21710);
    reply(41709, BodyBuilder());
    EXPECT_TRUE(tipWith("踢出成功！", kGreen, 20));
    EXPECT_FALSE(player::shown(p->nodeTipInfo));
    // The reply to a kick does not say who is gone, so the member list has to be asked for again.
    EXPECT_EQ(count(21710), members + 1);

    // No new member list has arrived yet, so member 50 is still in the model and his tip can be
    // opened once more.
    reply(41720, BodyBuilder().i32(50).i32(1));
    ASSERT_TRUE(player::pressIn(p->nodeTipInfo, "onTipInfoJob"));
    EXPECT_EQ(requests(21721), (std::vector<Bytes>{ints({50})}));
    // The request is 21721 but its answer comes as 41722, holding the member's id and his new job.
    reply(41722, BodyBuilder().i32(50).i32(3));
    EXPECT_TRUE(tipWith("任命成功！", kGreen, 20));
    EXPECT_FALSE(player::shown(p->nodeTipInfo));
    EXPECT_EQ(count(21710), members + 2);

    reply(41720, BodyBuilder().i32(50).i32(1));
    ASSERT_TRUE(player::shown(p->nodeTipInfo));
    // Child 0 is the tip's body. A touch in its middle must not count as one outside, or the tip
    // would close under the player's finger.
    player::tap(harness::worldCenter(p->nodeTipInfo->getChildByTag(0)));
    EXPECT_TRUE(player::shown(p->nodeTipInfo));  // inside the body
    player::tap(engine::Point(20, 20));
    EXPECT_FALSE(player::shown(p->nodeTipInfo));
    EXPECT_TRUE(takesTouches(p));
}

TEST_F(LeagueTabsTest, ApplicantsFillThreeRowsWithoutGaps) {
    LeagueLayer* p = openAsMember(4, 1);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(player::pressIn(p, "onApply"));
    EXPECT_EQ(count(21705), 1u);
    BodyBuilder b;
    b.i32(19);
    for (int32_t id = 1; id <= 19; ++id) b.i32(id).str("a" + std::to_string(id)).i32(id == 4 ? 99999 : 10001);
    // Applicant 4 gets a hero id without a table row, so he can have no card.
    reply(41705, b);
    engine::ScrollView* v = view(p->svMember);
    engine::Node* c = v->getContainer();
    // One of the 19 applicants is left out, which makes exactly three full rows of six.
    ASSERT_EQ(c->childrenCount(), 18u);
    EXPECT_EQ(c->getChildByTag(4), nullptr);
    EXPECT_NE(c->getChildByTag(19), nullptr);  // takes the place the missing hero left
    const float w = v->getViewSize().width;
    const float h = v->getViewSize().height;
    // Six cards of 150 take 900, and the rest is shared among seven gaps in whole numbers. For a
    // width of 960 that is 60 / 7 = 8, with the remainder dropped.
    const float gap = static_cast<float>((static_cast<int>(w) - 900) / 7);
    std::vector<int32_t> ids;
    for (int32_t id = 1; id <= 19; ++id)
        if (id != 4) ids.push_back(id);
    for (int i = 0; i < 18; ++i) {
        SCOPED_TRACE(i);
        const int column = i % 6;
        // The rows stand at two thirds, one third and the bottom of the view, with the first row
        // on top.
        const float y = i < 6 ? h * 2 / 3 : i < 12 ? h / 3 : 0.f;
        EXPECT_EQ(c->getChildByTag(ids[static_cast<size_t>(i)])->getPosition(),
                  engine::Point(column * 150.f + (column + 1) * gap, y));
    }
    EXPECT_EQ(player::shownText(c->getChildByTag(1)->getChildByTag(8)), "a1");
    EXPECT_TRUE(player::shown(c->getChildByTag(1)->getChildByTag(6)));
    EXPECT_EQ(v->getDirection(), engine::kScrollViewDirectionHorizontal);

    ASSERT_TRUE(player::tap(c->getChildByTag(2)));
    ASSERT_TRUE(player::shown(p->nodeTipApply));
    EXPECT_EQ(player::shownText(p->nodeTipApply->getChildByTag(5)), "a2");
    ASSERT_TRUE(player::pressIn(p->nodeTipApply, "onApplyConfirm"));
    // The second number is the answer, where 0 accepts and 1, sent by the other button, refuses.
    EXPECT_EQ(requests(21706).back(), ints({2, 0}));
    reply(41706, BodyBuilder());
    // The reply is empty, so the panel must remember which answer it sent in order to choose
    // between this text and the one for a refusal.
    EXPECT_TRUE(tipWith("你已同意该玩家的加入请求！", kGreen, 20));
    EXPECT_FALSE(player::shown(p->nodeTipApply));
    EXPECT_EQ(count(21705), 2u);
    // The new list has been asked for but not yet sent, so the old cards are still in place and
    // can be tapped.
    ASSERT_TRUE(player::tap(c->getChildByTag(3)));
    ASSERT_TRUE(player::pressIn(p->nodeTipApply, "onApplyCancel"));
    EXPECT_EQ(requests(21706).back(), ints({3, 1}));
    reply(41706, BodyBuilder());
    EXPECT_TRUE(tipWith("你已拒绝该玩家的加入请求！", kGreen, 20));
    EXPECT_EQ(count(21705), 3u);

    BodyBuilder full;
    full.i32(20);
    for (int32_t id = 1; id <= 20; ++id) full.i32(id).str("b").i32(10002);
    reply(41705, full);
    // All 20 heroes exist this time, so the limit on the cards is what leaves out the last two
    // applicants.
    EXPECT_EQ(v->getContainer()->childrenCount(), 18u);  // three rows of six at most
    EXPECT_EQ(v->getContainer()->getChildByTag(19), nullptr);
}

TEST_F(LeagueTabsTest, TechnologiesScrollOnlyBeyondNine) {
    LeagueLayer* p = openAsMember(4, 1);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(player::pressIn(p, "onTech"));
    EXPECT_EQ(count(21713), 1u);
    reply(41713, techReply(9, 3));
    EXPECT_EQ(view(p->svTech)->getDirection(), engine::kScrollViewDirectionNone);
    // The default technology of the reply becomes the selected one, and its details are asked for
    // at once.
    EXPECT_EQ(p->selectedTech, 3);
    EXPECT_EQ(player::shownText(p->ttfTechName), "税收加成");
    // Cost and effect belong to technology 3 at level 2, while the progress of 30 comes from the
    // reply.
    EXPECT_EQ(player::shownText(p->ttfCost), "302");
    EXPECT_EQ(player::shownText(p->ttfProgress), "30");
    EXPECT_EQ(player::shownText(p->ttfEffect), "效果3-2");
    EXPECT_EQ(requests(21714).back(), ints({3}));
    engine::Node* c = view(p->svTech)->getContainer();
    EXPECT_TRUE(player::shown(c->getChildByTag(3)->getChildByTag(3)));
    ASSERT_TRUE(player::tap(c->getChildByTag(6)));
    EXPECT_EQ(requests(21714).back(), ints({6}));
    // The mark moves with the tap itself, before the details of technology 6 arrive.
    EXPECT_FALSE(player::shown(c->getChildByTag(3)->getChildByTag(3)));
    EXPECT_TRUE(player::shown(c->getChildByTag(6)->getChildByTag(3)));
    reply(41714, BodyBuilder().i32(6).i32(3).i32(77));
    EXPECT_EQ(player::shownText(p->ttfTechName), "灵气收集");
    EXPECT_EQ(player::shownText(p->ttfTechLv), "3");
    EXPECT_EQ(player::shownText(p->ttfEffect), "效果6-3");
    reply(41714, BodyBuilder().i32(6).i32(8).i32(1));  // no table row: the labels stay
    EXPECT_EQ(player::shownText(p->ttfTechLv), "3");
    // The request carries the technology now selected, 6, and not the default 3 from the list.
    ASSERT_TRUE(player::pressIn(p, "onDefault"));
    EXPECT_EQ(requests(21716).back(), ints({6}));
    reply(41716, BodyBuilder());
    EXPECT_TRUE(tipWith("设置成功!", kGreen, 20));

    reply(41713, [] {
        BodyBuilder b;
        b.i32(10).i32(1);
        for (int32_t id = 1; id <= 10; ++id) b.i32(id).i32(1).i32(0);
        return b;
    }());
    // The tenth technology no longer fits, so the view turns from fixed to scrolling sideways.
    EXPECT_EQ(view(p->svTech)->getDirection(), engine::kScrollViewDirectionHorizontal);
    EXPECT_EQ(view(p->svTech)->getContainer()->childrenCount(), 10u);
}

TEST_F(LeagueTabsTest, DonationsMustBeWholeNumbersWithinTheSilver) {
    LeagueLayer* p = openAsMember(4, 1);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(player::pressIn(p, "onTech"));
    reply(41713, techReply(9, 3));
    ASSERT_TRUE(player::pressIn(p, "onDonate"));
    EditBoxAdditions* box = p->lineBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getMaxLength(), 15);
    EXPECT_EQ(box->getInputMode(), engine::kEditBoxInputModeNumeric);
    // A sign, a letter in front and a letter at the end are all refused. The last matters because
    // a parser that stops at the first wrong character would read "12a" as 12.
    for (const char* typed : {"-5", "a5", "12a"}) {
        SCOPED_TRACE(typed);
        box->openKeyboard();
        box->setText(typed);
        // The input is checked when the keyboard closes, and refused text is removed from the box.
        box->closeKeyboard();
        EXPECT_EQ(box->getText(), "");
        EXPECT_TRUE(tipWith("请输入有效数字", kRed, 12));
        // Lets the tip go away, so the next input cannot pass on the tip of the one before.
        harness::advance(3);
    }
    // The refused inputs have left the box empty, so this press meets the check for an empty
    // amount.
    ASSERT_TRUE(player::pressIn(p->nodeTipCreate, "onTipConfirm"));
    EXPECT_TRUE(tipWith("捐献额不能为空！", kRed, 20));
    // "900" is more than the player's silver and the next amount uses all 15 characters the box
    // allows. "4294967796" is 2^32 + 500, so cut to 32 bits it would pass as the valid amount 500.
    // Zero must not be sent either.
    const std::vector<std::string> refused = {"900", "999999999999999", "4294967796", "0"};
    for (const std::string& amount : refused) {
        SCOPED_TRACE(amount);
        typeOver(box, amount);
        ASSERT_TRUE(player::pressIn(p->nodeTipCreate, "onTipConfirm"));
    }
    EXPECT_TRUE(tipWith("您的银币不足！", kRed, 20));
    EXPECT_TRUE(sent(21715).empty());
    EXPECT_TRUE(player::shown(p->nodeTipCreate));
    typeOver(box, "500");
    ASSERT_TRUE(player::pressIn(p->nodeTipCreate, "onTipConfirm"));
    // The box closes with the press and does not wait for the reply.
    EXPECT_FALSE(player::shown(p->nodeTipCreate));
    EXPECT_EQ(requests(21715), (std::vector<Bytes>{ints({3, 500})}));
    reply(41715, BodyBuilder().i32(3).i32(2).i32(530));
    EXPECT_TRUE(tipWith("捐献成功！", kGreen, 20));
    // The reply carries the new total, 30 from the list plus the 500 given, and the label shows it
    // as sent.
    EXPECT_EQ(player::shownText(p->ttfProgress), "530");
}

}  // namespace
}  // namespace leaguetest
