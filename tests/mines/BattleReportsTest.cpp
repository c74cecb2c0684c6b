// The battle-report list on a real connection: opening, paging by pulling, the rows by kind,
// playback, revenge and its reply, and deleting.
#include <utility>

#include "Common/TipsSmall.h"
#include "MinesFixture.h"
#include "Platform/PlatformLayer.h"
#include "System/Mail/WarEmailLayer.h"
#include "engine/Button.h"
#include "engine/ScrollView.h"
#include "support/PlayerView.h"
#include "support/RetinaResources.h"

namespace minestest {
namespace {

// One battle report as a test describes it, which reports() turns into a message body and open()
// delivers as 42301. The defaults let a test name only the fields it cares about: {21, 2} is id 21
// of kind 2 with result 2, the winning result in RowsByKind.
struct Report {
    int32_t id;
    int32_t kind = 1;
    int32_t revenge = 0;
    int32_t result = 2;
};

// Writes the count first and then each report's fields in a fixed order, so the order of the calls
// is the layout and must not be changed casually. Some values derive from the id so tests can
// recognise them: id 21 gets the name 敌21 and the last number 721. The constants 3 and 250
// reappear as row texts in RowsByKind.
BodyBuilder reports(const std::vector<Report>& list) {
    BodyBuilder b;
    b.i32(static_cast<int32_t>(list.size()));
    // Goes up by one per report, so no two reports in a body share a time.
    int32_t time = 1000;
    for (const Report& r : list) {
        b.i32(r.id).i32(0).str("敌" + std::to_string(r.id));
        for (int h = 0; h < 9; ++h) b.i32(h == 0 ? 10002 : 0);
        b.i32(r.kind).i32(3).i32(r.revenge).i32(time++).i32(r.result).i32(0).i32(250).i32(700 + r.id);
    }
    return b;
}

// Ids run from 1 to n in list order, and kind 2 keeps them out of the unread label; a test that
// needs an unread one changes the kind afterwards.
std::vector<Report> numbered(int n) {
    std::vector<Report> out;
    for (int i = 1; i <= n; ++i) out.push_back({i, 2});
    return out;
}

class BattleReportsTest : public MinesTest {
protected:
    // The scene has to run before the reply is delivered, because the list layer is then looked up
    // as a tagged child of that screen. The result is null if no such layer is there, so callers
    // assert it before use.
    WarEmailLayer* open(const std::vector<Report>& list) {
        screen = PlatformLayer::create();
        harness::runScene(screen);
        deliverGame(42301, reports(list));
        return dynamic_cast<WarEmailLayer*>(screen->getChildByTag(kTagWarEmailLayer));
    }
    static std::vector<int32_t> shownIds(WarEmailLayer* list) {
        std::vector<int32_t> out;
        for (WarEmailItem* row : list->rows()) out.push_back(row->reportId);
        return out;
    }
    // A finger drags the list up by 300, past its end (the first page's rows stand 222.5 above it).
    static void pull() { player::drag(engine::Point(480, 100), engine::Point(480, 400), 15); }
    // Set by open() and replaced on each call; null in a test that never opens the list.
    engine::Node* screen = nullptr;
};

TEST_F(BattleReportsTest, TheListOpensWithFiveRowsAndPullsShowTheRest) {
    // Starts at 4 so that the 0 expected after opening shows a real reset. The label reads 1
    // instead, since it counts the kind 1 reports in the list.
    Player::getInstance()->unreadBattleReports = 4;
    std::vector<Report> list = numbered(12);
    list[0].kind = 1;  // unread
    WarEmailLayer* view = open(list);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getZOrder(), 10);
    EXPECT_EQ(text(view->ttfNoRead), "1");
    EXPECT_EQ(Player::getInstance()->unreadBattleReports, 0);
    EXPECT_EQ(shownIds(view), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    const std::vector<WarEmailItem*> rows = view->rows();
    const float top = rows[0]->getPosition().y;
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_FLOAT_EQ(top - rows[i]->getPosition().y, 150.5f * static_cast<float>(i));
    // Drops the frames sent while opening, so the final check on 22301 covers the pulls alone:
    // further pages come from reports already received, without a new request.
    m_game.clearFrames();
    pull();
    EXPECT_EQ(view->rows().size(), 10u);
    pull();
    EXPECT_EQ(view->rows().size(), 12u);
    // All 12 reports are out after pages of 5, 5 and 2, so one more pull must add neither rows nor
    // a page.
    pull();
    EXPECT_EQ(view->rows().size(), 12u);
    EXPECT_EQ(view->pagesShown(), 3);
    EXPECT_TRUE(sent(22301).empty());
}

TEST_F(BattleReportsTest, OneDragRevealsOnePageHoweverFarItGoes) {
    WarEmailLayer* view = open(numbered(15));
    ASSERT_NE(view, nullptr);
    // Up the whole window: far enough to pull past the end of the second page as well.
    player::drag(engine::Point(480, 50), engine::Point(480, 610), 28);
    EXPECT_EQ(view->rows().size(), 10u);
    EXPECT_EQ(view->pagesShown(), 2);
    // The third page needs a drag of its own, which takes the list from 10 rows to 15.
    pull();
    EXPECT_EQ(view->rows().size(), 15u);
}

// Rows are 150.5 points apart, 75.25 with double-size art; the first row opens the view's top.
TEST_F(BattleReportsTest, TheRowPitchFollowsTheArtSize) {
    for (auto [retina, pitch] : {std::pair{false, 150.5f}, std::pair{true, 75.25f}}) {
        SCOPED_TRACE(retina);
        // Must be in place before open(), as the rows are laid out under the art size in force; it
        // lasts for one pass of the loop.
        support::RetinaResources art(retina);
        WarEmailLayer* view = open(numbered(12));
        ASSERT_NE(view, nullptr);
        const std::vector<WarEmailItem*> rows = view->rows();
        ASSERT_EQ(rows.size(), 5u);
        for (size_t i = 1; i < rows.size(); ++i)
            EXPECT_FLOAT_EQ(rows[i - 1]->getPosition().y - rows[i]->getPosition().y, pitch);
        engine::Node* container = view->svList->getContainer();
        // A row's position is its lower edge, so one pitch is added to reach its top, which should
        // meet the top of the view.
        EXPECT_FLOAT_EQ(container->getPosition().y + rows[0]->getPosition().y + pitch, view->svList->getViewSize().height);
    }
}

TEST_F(BattleReportsTest, RowsByKind) {
    // Expected look of a row for each kind and result. Result 2 gives a plus sign in green, while
    // 0 and 1 give a minus in red. Kind 4 is the revenge row: its count is the report's revenge
    // value, 15, where the attack rows show the fixed 3. Kind 3 alone uses the blood icon.
    struct Case {
        int32_t kind;
        int32_t result;
        std::string description;
        bool attack;
        std::string count, silver, icon;
        engine::Color3B colour;
    } cases[] = {
        {2, 2, "攻击了你的[银矿]", true, "3", "+ 250", "icon-silver.png", {0, 255, 0}},
        {3, 1, "攻击了你的[药田]", true, "3", "- 250", "icon-blood.png", {255, 0, 0}},
        {9, 2, "在联盟战中攻击了你", true, "3", "+ 250", "icon-silver.png", {0, 255, 0}},
        {5, 2, "攻击了你的[主城]", true, "3", "+ 250", "icon-silver.png", {0, 255, 0}},
        {4, 0, "复仇了你", false, "15", "- 250", "icon-silver.png", {255, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        WarEmailLayer* view = open({{1, c.kind, 15, c.result}});
        ASSERT_NE(view, nullptr);
        WarEmailItem* row = view->rows().at(0);
        EXPECT_EQ(text(row->ttfDes), c.description);
        EXPECT_EQ(row->ttfDes->getColor(), c.colour);
        EXPECT_EQ(player::shown(row->sprAggression), c.attack);
        EXPECT_EQ(player::shown(row->sprRevenge), !c.attack);
        EXPECT_EQ(text(row->ttfRevenge), c.count);
        EXPECT_EQ(text(row->ttfSilver), c.silver);
        EXPECT_EQ(row->silverIcon, c.icon);
        EXPECT_EQ(player::shown(row->sprWinPic), c.result == 2);
        EXPECT_EQ(player::shown(row->sprFailurePic), c.result != 2);
        EXPECT_EQ(text(row->ttfPName), "敌1");
        EXPECT_TRUE(player::shown(row->getChildByTag(0)));
        EXPECT_FALSE(player::shown(row->getChildByTag(1)));
    }
}

TEST_F(BattleReportsTest, PlaybackAndRevenge) {
    WarEmailLayer* view = open({{21, 2}, {22, 1}});
    ASSERT_NE(view, nullptr);
    Battle* battle = Battle::getInstance();
    m_game.clearFrames();
    ASSERT_TRUE(player::pressIn(view->rows()[0], "onPlayback"));
    EXPECT_EQ(battle->battleType, kBattleTypeReplay);
    EXPECT_TRUE(battle->replay);
    EXPECT_EQ(battle->battleMusic, "pvp2.mp3");
    EXPECT_TRUE(view->isLoadingShown());
    // 721 is the last number of report 21's body, 700 + 21, so playback asks by that value and not
    // by the report id.
    EXPECT_EQ(requests(21305), (std::vector<Bytes>{ints({0, 721})}));
    // Playback left the loading cover up, so it is taken down before the next button is pressed.
    view->hideLoading(0);
    m_game.clearFrames();
    ASSERT_TRUE(player::pressIn(view->rows()[1], "onRevenge"));
    EXPECT_EQ(Email::getInstance()->revengeTargetId, 22);
    // Playback had set this flag, so starting a revenge has to clear it again.
    EXPECT_FALSE(battle->replay);
    EXPECT_EQ(battle->battleMusic, "pvp1.mp3");
    EXPECT_EQ(requests(22302), (std::vector<Bytes>{ints({22})}));
}

TEST_F(BattleReportsTest, RevengeRepliesByModeMineAndTarget) {
    WarEmailLayer* view = open({{21, 2}});
    ASSERT_NE(view, nullptr);
    m_game.clearFrames();
    // The body holds mode, mine and target. With mode 1 and a mine other than 0, the mine is
    // requested through 20512 and the target 9 is not attacked directly.
    deliverGame(42302, BodyBuilder().i32(1).i32(5).i32(9));
    EXPECT_EQ(requests(20512), (std::vector<Bytes>{ints({5, 0})}));
    EXPECT_TRUE(sent(20502).empty());
    m_game.clearFrames();
    // Mode 1 with mine 0 goes straight for the player: 20502 carries target 9.
    deliverGame(42302, BodyBuilder().i32(1).i32(0).i32(9));
    EXPECT_EQ(Battle::getInstance()->battleType, kBattleTypeAgainst);
    EXPECT_EQ(requests(20502), (std::vector<Bytes>{ints({9, 1, 0})}));
    // Mode 2 asks the player first, and the dialog keeps target 9 as its value.
    deliverGame(42302, BodyBuilder().i32(2).i32(0).i32(9));
    auto* dialog = harness::byType<TipsSmall>(screen);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->tipType, kTipSmallRevenge);
    EXPECT_EQ(dialog->tipValue, 9);
    // Shown with its texts, and its confirm button takes the touch.
    engine::Node* question = dialog->getChildByTag(TipsSmall::kQuestionNode);
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(player::shown(question)) << "question " << player::shown(question) << ", dialog " << player::shown(dialog)
                                         << " at (" << harness::worldCenter(question).x << ", "
                                         << harness::worldCenter(question).y << ")";
    EXPECT_EQ(player::shownText(question->childAt(TipsSmall::kTitleIndex)), "复仇");
    EXPECT_EQ(player::shownText(question->childAt(TipsSmall::kTextIndex)), "该玩家占领的矿区不存在了，是否侵略他的主城。");
    EXPECT_EQ(player::shownText(dialog->btnConfirm), "确定");
    EXPECT_TRUE(player::reaches(harness::worldCenter(dialog->btnConfirm), dialog->btnConfirm));
    EXPECT_EQ(dialog->getTag(), kTagTipsSmall);
    EXPECT_EQ(Email::getInstance()->revengeMode, 2);
}

TEST_F(BattleReportsTest, DeletingWhileMoreReportsWaitBringsTheNextOneIn) {
    WarEmailLayer* view = open(numbered(7));
    ASSERT_NE(view, nullptr);
    const std::vector<WarEmailItem*> before = view->rows();
    // Copied before the press, because deleting changes which rows stand at these places.
    const engine::Point third = before[2]->getPosition(), fourth = before[3]->getPosition();
    m_game.clearFrames();
    ASSERT_TRUE(player::pressIn(before[2], "onDelete"));
    EXPECT_EQ(requests(22304), (std::vector<Bytes>{ints({3})}));
    // Report 6 moves up from the waiting ones to keep five rows, while 7 still waits; that leaves
    // six reports in the layer.
    EXPECT_EQ(shownIds(view), (std::vector<int32_t>{1, 2, 4, 5, 6}));
    const std::vector<WarEmailItem*> after = view->rows();
    // The rows below close the gap: report 4 now stands where 3 was, and 5 where 4 was.
    EXPECT_EQ(after[2]->getPosition(), third);
    EXPECT_EQ(after[3]->getPosition(), fourth);
    // The row brought in takes the bottom place, at the container's lower edge.
    EXPECT_EQ(after[4]->getPosition().y, 0.f);
    EXPECT_EQ(view->reports().size(), 6u);
    EXPECT_EQ(text(view->ttfNoRead), "0");  // kind 2 does not lower the count
}

// With three reports on one page, nothing waits to fill the gap, so the container shrinks by one
// row instead.
TEST_F(BattleReportsTest, DeletingWhenAllAreShownKeepsTheRowsAtTheTop) {
    WarEmailLayer* view = open({{1, 1}, {2, 2}, {3, 2}});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(text(view->ttfNoRead), "1");
    const float viewHeight = view->svList->getViewSize().height;
    ASSERT_TRUE(player::pressIn(view->rows()[0], "onDelete"));  // the unread one
    EXPECT_EQ(text(view->ttfNoRead), "0");
    EXPECT_EQ(shownIds(view), (std::vector<int32_t>{2, 3}));
    engine::Node* container = view->svList->getContainer();
    // The shorter container is moved up to stay against the top. Its height is the view's less
    // 150.5, so it sits at y 150.5.
    EXPECT_FLOAT_EQ(container->getPosition().y, viewHeight - container->getContentSize().height);
    EXPECT_FLOAT_EQ(container->getContentSize().height, viewHeight - 150.5f);
    // The rows keep the top of the view.
    EXPECT_FLOAT_EQ(container->getPosition().y + view->rows()[0]->getPosition().y + 150.5f, viewHeight);
}

// The list is never opened here: the reply alone must update the player's count.
TEST_F(BattleReportsTest, TheUnreadCountReply) {
    deliverGame(42303, BodyBuilder().i32(6));
    EXPECT_EQ(Player::getInstance()->unreadBattleReports, 6);
}

}  // namespace
}  // namespace minestest
