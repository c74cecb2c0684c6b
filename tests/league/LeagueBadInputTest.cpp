// What the alliance panel does with values it cannot show and a layout that lacks members.
#include "LeagueFixture.h"
#include "engine/Log.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "support/PlayerView.h"

namespace leaguetest {
namespace {

// A null or non-sprite node gives a placeholder name, so a missing picture fails the comparison
// with readable text.
std::string frameOf(engine::Node* sprite) {
    auto* s = dynamic_cast<engine::Sprite*>(sprite);
    return s ? s->displayedFrameName() : std::string("<no sprite>");
}
// The view must be a ScrollView; rows are then looked up by tag in its inner container.
engine::Node* container(engine::Node* view) { return dynamic_cast<engine::ScrollView*>(view)->getContainer(); }

// Adds nothing to the fixture: each test starts in a fresh city as player 7 with no alliance.
class LeagueBadInputTest : public LeagueTest {};

TEST_F(LeagueBadInputTest, BadgeLevelsJobsAndTechnologiesOutsideTheirTablesChangeNoPicture) {
    LeagueLayer* p = open();
    ASSERT_NE(p, nullptr);
    // Level 4 sets the e1 picture first. Because level 0 draws b1, a -1 clamped to 0 would show up
    // as a change from e1.
    reply(41702, checkReply(1, 1, 40, 31, 4));
    EXPECT_EQ(frameOf(p->sprUnion), "icon-badge-e1.png");
    for (int32_t level : {6, -1}) {
        SCOPED_TRACE(level);
        reply(41702, checkReply(1, 1, 40, 31, level));
        EXPECT_EQ(frameOf(p->sprUnion), "icon-badge-e1.png");
    }
    reply(41702, checkReply(1, 1, 40, 31, 0));
    EXPECT_EQ(frameOf(p->sprUnion), "icon-badge-b1.png");  // level 0 draws the level-1 badge

    // A member now: the state page shows the own alliance's badge.
    reply(41719, BodyBuilder().i32(4));
    // Jobs 1 and 2 have pictures, while 0 and 9 fall on either side of the valid range.
    reply(41710, memberReply({{kOwnId, 1}, {50, 0}, {51, 9}, {52, 2}}));
    ASSERT_TRUE(player::pressIn(p, "onState"));
    for (int32_t level : {6, -1}) {
        SCOPED_TRACE(level);
        // Relation 0 with id 4 matches the owner id sent in 41719, so this reply describes the
        // player's own alliance.
        reply(41702, checkReply(0, 4, 40, 31, level));
        EXPECT_EQ(frameOf(p->sprLeague), "icon-badge-b1.png");  // the layout's own
    }

    ASSERT_TRUE(player::pressIn(p, "onMember"));
    reply(41710, memberReply({{kOwnId, 1}, {50, 0}, {51, 9}, {52, 2}}));
    engine::Node* c = container(p->svMember);
    // Rows are tagged with the member id, and child 5 is the job picture. Drawn pictures are
    // spelled icon-meda plus a number and the untouched one icon-medal1, so keep both spellings.
    EXPECT_EQ(frameOf(c->getChildByTag(kOwnId)->getChildByTag(5)), "icon-meda5.png");
    EXPECT_EQ(frameOf(c->getChildByTag(52)->getChildByTag(5)), "icon-meda4.png");
    EXPECT_EQ(frameOf(c->getChildByTag(50)->getChildByTag(5)), "icon-medal1.png");  // unchanged
    EXPECT_EQ(frameOf(c->getChildByTag(51)->getChildByTag(5)), "icon-medal1.png");

    ASSERT_TRUE(player::pressIn(p, "onTech"));
    BodyBuilder techs;
    // The row count 2 and the value 10 come first, then rows of three that start with the
    // technology id: 2, 1, 0 and 10, 1, 0. The fixture's table stops at id 9.
    techs.i32(2).i32(10).i32(2).i32(1).i32(0).i32(10).i32(1).i32(0);
    reply(41713, techs);
    engine::Node* t = container(p->svTech);
    EXPECT_EQ(frameOf(t->getChildByTag(2)->getChildByTag(1)), "icon-tec2.png");
    EXPECT_EQ(frameOf(t->getChildByTag(2)->getChildByTag(2)), "font-tec2.png");
    EXPECT_EQ(frameOf(t->getChildByTag(10)->getChildByTag(1)), "icon-tec1.png");  // the layout's own
    EXPECT_EQ(p->selectedTech, 1);  // technology 10 has no table row: not the default
    EXPECT_EQ(player::shownText(p->ttfTechName), "");
}

TEST_F(LeagueBadInputTest, ALayoutWithoutItsMembersRaisesTheAssertBoxAndThePanelStillWorks) {
    LeagueLayer::layer();  // registers the loader
    // Drops boxes raised earlier, so the count below covers this one read.
    engine::LogRecorder::clear();
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout version="1">
  <layer class="LeagueLayer" size="960,640">
    <button member="btnJoin" selector="onJoin" title="加入" font="Helvetica" fontSize="20" pos="150,600" size="110,44"/>
  </layer>
</layout>
)";
    auto* p = dynamic_cast<LeagueLayer*>(engine::LayoutReader::readFromData(xml, "Union.ccbi"));
    ASSERT_NE(p, nullptr);
    size_t asserts = 0;
    for (const auto& box : engine::LogRecorder::messageBoxes()) asserts += box.title == "Assert error";
    // Binding one more member in the panel, or one fewer, changes this number.
    EXPECT_EQ(asserts, 50u);  // every member but btnJoin
    // A stand-in layout no game screen reads: its operations are run directly, as its buttons
    // would if it had them.
    sceneLayer->addChild(p, 11, kTagLeagueLayer);
    // The replies arrive with the panel already attached, so their handlers run against the
    // members the layout left out.
    reply(41701, listReply(13, rows(1, 12)));
    reply(41702, checkReply(0, 1));
    reply(41710, memberReply({{kOwnId, 1}}));
    reply(41705, BodyBuilder().i32(1).i32(8).str("a").i32(10001));
    reply(41713, BodyBuilder().i32(1).i32(1).i32(1).i32(1).i32(0));
    reply(41720, BodyBuilder().i32(kOwnId).i32(1));
    // Nothing is checked inside the loop; getting through every call is the test. Order matters
    // for the tab check below: onJoin comes after onMember, onState, onTech and onApply.
    for (auto step : std::vector<void (LeagueLayer::*)()>{
             &LeagueLayer::onMember, &LeagueLayer::onState, &LeagueLayer::onTech, &LeagueLayer::onApply,
             &LeagueLayer::onJoin, &LeagueLayer::onEdit, &LeagueLayer::onQuit, &LeagueLayer::onChangeIcon,
             &LeagueLayer::onUpgradeIcon, &LeagueLayer::onDonate, &LeagueLayer::onTipConfirm, &LeagueLayer::onTipCancel,
             &LeagueLayer::loadSvMembers, &LeagueLayer::loadSvApply, &LeagueLayer::loadSvTech, &LeagueLayer::hideAllTipsNode})
        (p->*step)();
    // No 41719 is sent in this test, so the id 1 has to come from the other replies.
    EXPECT_EQ(LeagueInfo::getInstance()->ownLeagueId, 1);
    EXPECT_EQ(p->currentTab, kLeaguePanelJoin);
}

}  // namespace
}  // namespace leaguetest
