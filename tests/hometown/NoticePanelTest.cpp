// The activity-notice panel on its shipped layouts: the list order, the claim part, the reward
// cells with their pop-ups and the claim request over a real connection.
#include <fstream>

#include "Config/ConfigTable.h"
#include "AnsweredHome.h"
#include "ScreenFixture.h"
#include "Platform/PlatformLayer.h"
#include "Platform/TouchSwitch.h"
#include "Platform/WidgetKinds.h"
#include "System/Hometown/NoticeLayer.h"
#include "support/PlayerView.h"
#include "System/Player/Player.h"
#include "engine/Button.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ScrollView.h"

namespace logintest {
namespace {

// Opens the notice panel with the home city's own button while the scripted server answers request
// 20009, then checks the rows, claim part, reward cells and pop-ups as a player sees them. Test
// notices are built as S_Notice values, turned into a wire body by noticeReply and handed to open,
// which registers the answer before it presses the button. Hero and item rows come from small XML
// tables written into the writable directory, and the config registry is cleared after writing and
// again in TearDown so that tables do not carry over between tests.
void writeTable(const std::string& file, const std::string& group, const std::vector<std::string>& rows) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n  <" + group + ">\n";
    for (const auto& row : rows) xml += "    <item>" + row + "</item>\n";
    xml += "  </" + group + ">\n</config>\n";
    std::ofstream(engine::FileUtils::getInstance()->getWritablePath() + file) << xml;
}

// The argument first goes into figureA, which decides the claim part: the tests pass -1 for a row
// without one and 0 for a row that shows one. fourthText stays empty unless a test sets it, and so
// the extra line stays hidden.
S_Notice notice(int32_t id, const std::string& title, int32_t first, std::vector<S_NoticeReward> rewards = {}) {
    S_Notice n;
    n.noticeId = id;
    n.firstText = title;
    n.secondText = "second";
    n.bodyText = "text";
    n.figureA = first;
    n.figureB = 5;
    n.rewardCount = static_cast<int32_t>(rewards.size());
    // Stops at the smaller of the two sizes, while rewardCount keeps the full number passed in.
    for (size_t i = 0; i < rewards.size() && i < n.rewards.size(); ++i) n.rewards[i] = rewards[i];
    return n;
}

// The notices as the game server sends them: the reply to the notice request, in wire order.
BodyBuilder noticeReply(const std::vector<S_Notice>& notices) {
    BodyBuilder b;
    b.i32(3).i32(static_cast<int32_t>(notices.size()));
    for (const S_Notice& n : notices) {
        // The wire order differs from the order in which notice fills the fields: bodyText goes
        // before secondText, and the reward count comes directly before its records.
        b.i32(n.noticeId).str(n.firstText).str(n.bodyText).str(n.secondText).str(n.fourthText).i32(n.rewardCount);
        // Count and records agree only up to kMaxRewards; a notice with more would announce more
        // records than follow.
        for (int32_t i = 0; i < n.rewardCount && i < S_Notice::kMaxRewards; ++i)
            b.i32(n.rewards[static_cast<size_t>(i)].kind).i32(n.rewards[static_cast<size_t>(i)].id)
                .i32(n.rewards[static_cast<size_t>(i)].amount);
        b.i32(n.figureA).i32(n.figureB).i32(n.claimable ? 1 : 0);
    }
    return b;
}

// The notice panel as a player opens it: the HUD's notice button on the real home city, the
// scripted server answering the notice request with the test's notices.
class NoticePanelTest : public AnsweredHomeTest {
protected:
    void SetUp() override {
        AnsweredHomeTest::SetUp();
        writeTable("hero_c.xml", "hero",
                   {"<id>10001</id><name>关羽</name><color>4</color><head_small>h1.png</head_small><plist>hp.plist</plist>",
                    "<id>10002</id><name>张飞</name><color>1</color><head_small>h2.png</head_small><plist>hp.plist</plist>"});
        writeTable("prop_c.xml", "prop",
                   {"<id>100001</id><name>药水</name><des>d1</des><plist>p</plist><icon>i1.png</icon><type>1</type><quality>3</quality>",
                    "<id>100007</id><name>将魂</name><des>d7</des><plist>p</plist><icon>i7.png</icon><type>7</type><quality>3</quality>"});
        writeTable("equiment_c.xml", "equiment", {});
        // Must come after the tables are written: tables already loaded are dropped, so the next
        // lookup reads the new files.
        configregistry::destroyAll();
    }
    void TearDown() override {
        // Drops this test's tables before the base fixture is torn down, so a later test does not
        // find these heroes and items.
        configregistry::destroyAll();
        AnsweredHomeTest::TearDown();
    }

    NoticeLayer* open(const std::vector<S_Notice>& notices) {
        const BodyBuilder reply = noticeReply(notices);
        // The answer is registered before the button is pressed, since the press triggers the
        // request. The body is captured by value because the handler runs later than this
        // statement and must own its copy.
        m_game.onFrame(20009, [this, reply](ScriptedPeer& p, const ReceivedFrame&) { p.send(40013, reply, gameHandle()); });
        engine::Node* panel = nullptr;
        openPanel(0, "onNotice", kTagNoticeLayer, panel);
        // Gives null when no panel was opened or it is of another type, so callers assert on the
        // result before using it.
        return dynamic_cast<NoticeLayer*>(panel);
    }
    // Returns the container's children in their own order, which runs from the bottom up: index 0
    // is the footer, and a single notice is at index 1. With two notices the last one is at 1 and
    // the first at 2.
    static std::vector<engine::Node*> rows(NoticeLayer* panel) {
        std::vector<engine::Node*> out;
        for (engine::Node* n : panel->svList->getContainer()->getChildren()) out.push_back(n);
        return out;
    }
};

TEST_F(NoticePanelTest, FooterAtTheBottomFirstNoticeOnTop) {
    NoticeLayer* panel = open({notice(1, "first", -1), notice(2, "second", -1)});
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(asserts(), 0);
    const auto list = rows(panel);
    ASSERT_EQ(list.size(), 3u);
    // The footer first at y 0, then the last notice, the first on top.
    EXPECT_FLOAT_EQ(list[0]->getPosition().y, 0.f);
    const float footer = list[0]->getContentSize().height;
    EXPECT_FLOAT_EQ(list[1]->getPosition().y, footer);
    EXPECT_EQ(player::shownText(list[1]->childAt(NoticeLayer::kRowTitle)), "second");
    EXPECT_EQ(player::shownText(list[2]->childAt(NoticeLayer::kRowTitle)), "first");
    const float total = footer + list[1]->getContentSize().height + list[2]->getContentSize().height;
    EXPECT_FLOAT_EQ(panel->svList->getContainerSize().height, total);
    // This offset lines up the top of the content with the top of the view, so the list opens at
    // the first notice. For example, a view 400 high with 1000 of content needs an offset of 400 -
    // 1000 = -600.
    EXPECT_FLOAT_EQ(panel->svList->getContentOffset().y, panel->svList->getViewSize().height - total);
    EXPECT_EQ(player::shownText(list[2]->childAt(NoticeLayer::kRowId)), "1");
    EXPECT_FALSE(player::shown(list[2]->childAt(NoticeLayer::kRowExtra)));
}

TEST_F(NoticePanelTest, ShortTextWithoutRewardsKeepsTheLayoutHeight) {
    NoticeLayer* panel = open({notice(1, "a", -1)});
    ASSERT_NE(panel, nullptr);
    engine::Node* row = rows(panel)[1];
    // A second, untouched copy of the row layout serves as the reference, so the test holds no
    // pixel sizes and survives a change to the layout.
    engine::Node* fresh = engine::LayoutReader::read(NoticeLayer::kRowFile);
    ASSERT_NE(fresh, nullptr);
    EXPECT_FLOAT_EQ(row->getContentSize().height, fresh->getContentSize().height);
    EXPECT_FALSE(player::shown(row->childAt(NoticeLayer::kRowRewardTitle)));
    EXPECT_EQ(row->childAt(NoticeLayer::kRowTitle)->getPosition(), fresh->childAt(NoticeLayer::kRowTitle)->getPosition());
}

TEST_F(NoticePanelTest, TheClaimPartAndItsRequest) {
    S_Notice extra = notice(8, "b", 0);
    extra.fourthText = "more";
    NoticeLayer* panel = open({notice(7, "a", -1), extra});
    ASSERT_NE(panel, nullptr);
    const auto list = rows(panel);
    // Notice 7 was sent first and is at index 2, on top; notice 8 is at index 1.
    engine::Node* none = list[2]->childAt(NoticeLayer::kRowClaim);
    engine::Node* claim = list[1]->childAt(NoticeLayer::kRowClaim);
    EXPECT_FALSE(player::shown(none));
    // The claim part as the player reads it, the list dragged until it is in view.
    logintest::dragIntoView(claim->childAt(NoticeLayer::kClaimFirst));
    EXPECT_TRUE(player::shown(claim));
    EXPECT_EQ(player::shownText(claim->childAt(NoticeLayer::kClaimFirst)), "0");
    EXPECT_EQ(player::shownText(claim->childAt(NoticeLayer::kClaimSecond)), "5");
    logintest::dragIntoView(list[1]->childAt(NoticeLayer::kRowExtra));
    EXPECT_TRUE(player::shown(list[1]->childAt(NoticeLayer::kRowExtra)));
    EXPECT_EQ(player::shownText(list[1]->childAt(NoticeLayer::kRowExtra)), "more");
    auto* button = dynamic_cast<engine::Button*>(claim->childAt(NoticeLayer::kClaimButton));
    ASSERT_NE(button, nullptr);
    logintest::dragIntoView(button);
    EXPECT_TRUE(player::shown(button));
    // The tag carries the notice id, the same 8 that the claim request must hold below.
    EXPECT_EQ(button->getTag(), 8);
    ASSERT_TRUE(player::pressIn(claim, "onGetRewards"));
    // The press itself disables the button, before the test has looked at any frame, which guards
    // against claiming twice.
    EXPECT_FALSE(button->isEnabled());
    sendMarker(m_game);
    const auto frames = framesOf(m_game, 20010);
    ASSERT_EQ(frames.size(), 1u);
    expectFrame(frames[0], 20010, BodyBuilder().i32(8).bytes());
}

TEST_F(NoticePanelTest, RewardCellsByKind) {
    // Each reward is kind, id, amount. Kind 1 is looked up among the heroes and kind 2 among the
    // items written in SetUp; 19999 and 999999 are in neither table, and kind 3 is looked up in
    // neither.
    NoticeLayer* panel = open({notice(1, "a", -1,
                                      {{1, 10001, 1}, {1, 10002, 3}, {2, 100001, 2}, {2, 100007, 1}, {2, 999999, 1},
                                       {1, 19999, 1}, {3, 5, 9}})});
    ASSERT_NE(panel, nullptr);
    engine::Node* cells = rows(panel)[1]->childAt(NoticeLayer::kRowRewards);
    ASSERT_NE(cells, nullptr);
    EXPECT_TRUE(player::shown(rows(panel)[1]->childAt(NoticeLayer::kRowRewardTitle)));
    // What one cell must show. The tag is the reward's id, or -1 when no table row was found; the
    // marker is kMarkerHero for a hero, the item's type for an item and 0 otherwise. The count
    // label depends on the amount alone: cell 6 shows 9 although its kind is unknown, while an
    // amount of 1 shows nothing.
    struct Case {
        int cell;
        int tag;
        int marker;
        bool frame;
        bool nameMark;
        const char* count;  // "" hidden
    } const cases[] = {
        {0, 10001, NoticeLayer::kMarkerHero, true, false, ""},  // colour 4: frame; count 1: no label
        {1, 10002, NoticeLayer::kMarkerHero, false, false, "3"},  // colour 1: no frame
        {2, 100001, 1, true, false, "2"},
        {3, 100007, 7, false, true, ""},  // type 7: name mark, no frame
        {4, -1, 0, false, false, ""},     // unknown item
        {5, -1, 0, false, false, ""},     // unknown hero
        {6, -1, 0, false, false, "9"},    // another kind
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        engine::Node* cell = cells->childAt(static_cast<size_t>(c.cell));
        EXPECT_TRUE(player::shown(cell));
        engine::Node* button = cell->childAt(NoticeLayer::kCellButton);
        EXPECT_EQ(button->getTag(), c.tag);
        EXPECT_EQ(NoticeLayer::markerOf(button), c.marker);
        EXPECT_EQ(player::shown(cell->childAt(NoticeLayer::kCellFrame)), c.frame);
        EXPECT_EQ(player::shown(cell->childAt(NoticeLayer::kCellNameMark)), c.nameMark);
        engine::Node* count = cell->childAt(NoticeLayer::kCellCount);
        EXPECT_EQ(player::shown(count), c.count[0] != 0);
        if (c.count[0]) {
            EXPECT_EQ(player::shownText(count), c.count);
        }
    }
    // Seven rewards fill cells 0 to 6, so the eighth cell must be hidden.
    EXPECT_FALSE(player::shown(cells->childAt(7)));
    EXPECT_EQ(cells->childAt(3)->childAt(NoticeLayer::kCellNameMark)->getColor(), (engine::Color3B{0, 125, 246}));

    // The pop-ups by marker; a negative tag opens nothing; a tap hides the open one.
    ASSERT_TRUE(player::tap(cells->childAt(4)->childAt(NoticeLayer::kCellButton)));
    EXPECT_FALSE(player::shown(panel->nodeItem));
    EXPECT_FALSE(player::shown(panel->nodeWarrior));
    // Cell 0 has the hero marker and opens nodeWarrior; cell 2, an item of type 1, opens nodeItem
    // further down.
    ASSERT_TRUE(player::tap(cells->childAt(0)->childAt(NoticeLayer::kCellButton)));
    EXPECT_TRUE(player::shown(panel->nodeWarrior));
    // The result of this tap is not checked, as only the disappearance of the pop-up counts. It
    // has to be closed before the next cell is tapped.
    player::tap(engine::Point(20, 20));
    EXPECT_FALSE(player::shown(panel->nodeWarrior));
    ASSERT_TRUE(player::tap(cells->childAt(2)->childAt(NoticeLayer::kCellButton)));
    EXPECT_TRUE(player::shown(panel->nodeItem));
    EXPECT_FALSE(player::shown(panel->nodeWarrior));
}

TEST_F(NoticePanelTest, EightRewardsAtMostAndClosingGivesTouchesBack) {
    // Eight equal rewards fill the row completely, up to cell index 7, the one that stays hidden
    // with seven.
    std::vector<S_NoticeReward> many(8, S_NoticeReward{2, 100001, 2});
    S_Notice n = notice(1, "a", -1, many);
    NoticeLayer* panel = open({n});
    ASSERT_NE(panel, nullptr);
    engine::Node* cells = rows(panel)[1]->childAt(NoticeLayer::kRowRewards);
    for (size_t i = 0; i < 8; ++i) EXPECT_TRUE(player::shown(cells->childAt(i))) << i;
    // Its confirm closes it, and the city takes a touch again.
    closeAndTouchTheCity(panel, "onConfirm", kTagNoticeLayer);
}

}  // namespace
}  // namespace logintest
