// A notice row's growth with the text height the Java side measures: the text label, the reward
// part that a notice without rewards gives back, and the children that move.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/PlatformLayer.h"
#include "Platform/WidgetKinds.h"
#include "System/Hometown/NoticeLayer.h"
#include "engine/FileUtils.h"
#include "support/EngineHarness.h"
#include "support/JavaControl.h"
#include "support/JvmEnvironment.h"
#include "support/RetinaResources.h"

using support::JavaControl;

namespace {

// The row's layout comes from the game's resource directory, so the search path and both kind
// factories have to be in place before a test creates the panel or reads the row file.
class NoticeRowTest : public harness::EngineTest {
protected:
    void SetUp() override {
        harness::EngineTest::SetUp();
        ASSERT_TRUE(support::JvmEnvironment::vm());
        JavaControl::reset();
        engine::FileUtils::getInstance()->addSearchPath(GAME_RESOURCES_DIR);
        installPlatformLayerKindFactory();
        installWidgetKindFactories();
    }
};

TEST_F(NoticeRowTest, TheRowGrowsByTheTextBeyondTheLabelLessTheRewardPartItDoesNotShow) {
    NoticeLayer* panel = NoticeLayer::layer();
    ASSERT_NE(panel, nullptr);
    // A second copy of the row's layout, which no notice fills, serves as the baseline: the
    // expected sizes and positions are taken from it, so the test does not repeat numbers of the
    // layout file.
    engine::Node* layout = engine::LayoutReader::read(NoticeLayer::kRowFile);
    ASSERT_NE(layout, nullptr);
    const float rowHeight = layout->getContentSize().height;
    const float label = layout->childAt(NoticeLayer::kRowText)->getContentSize().height;
    const float saving = layout->childAt(NoticeLayer::kRowRewards)->getContentSize().height +
                         layout->childAt(NoticeLayer::kRowRewardTitle)->getContentSize().height;
    ASSERT_GT(saving, 0.f);
    // With a saving of exactly 100 the second case would expect no growth and could not be told
    // from a row that was left alone.
    ASSERT_NE(saving, 100.f);
    struct Case {
        const char* what;
        float measured;
        int rewards;
        // Expected change of the row's height. If the saving were 60, 100 points of extra text
        // would give 40 without rewards and 100 with them. Text shorter than the label gives 0
        // even without rewards: the row does not shrink.
        float growth;
        bool rewardTitle;
    } const cases[] = {
        {"short text, no rewards", label - 10, 0, 0, false},
        {"100 more, no rewards", label + 100, 0, 100 - saving, false},
        {"100 more, with rewards", label + 100, 1, 100, true},
        {"as tall as the label, with rewards", label, 2, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JavaControl::answer("getDimHeight", std::to_string(c.measured));
        S_Notice n;
        n.noticeId = 1;
        n.bodyText = "text";
        n.figureA = -1;
        n.rewardCount = c.rewards;
        for (int i = 0; i < c.rewards; ++i) n.rewards[static_cast<size_t>(i)] = S_NoticeReward{3, 1, 1};
        engine::Node* row = panel->nodeFromNotice(n);
        ASSERT_NE(row, nullptr);
        EXPECT_FLOAT_EQ(row->getContentSize().height, rowHeight + c.growth);
        EXPECT_EQ(row->childAt(NoticeLayer::kRowRewardTitle)->isVisible(), c.rewardTitle);
        // The order of the layout's children decides what moves: those up to and including the
        // text shift by the growth, those from the reward title to the claim child stay in place.
        // Reordering the row file without the constants breaks both loops.
        for (int i = 0; i <= NoticeLayer::kRowText; ++i)
            EXPECT_FLOAT_EQ(row->childAt(static_cast<size_t>(i))->getPosition().y,
                            layout->childAt(static_cast<size_t>(i))->getPosition().y + c.growth)
                << "child " << i;
        for (int i = NoticeLayer::kRowRewardTitle; i <= NoticeLayer::kRowClaim; ++i)
            EXPECT_EQ(row->childAt(static_cast<size_t>(i))->getPosition(), layout->childAt(static_cast<size_t>(i))->getPosition())
                << "child " << i;
        // The label takes the measured height when the text is taller than it; the other two cases
        // are covered by the zero growth.
        if (c.measured > label) {
            EXPECT_FLOAT_EQ(row->childAt(NoticeLayer::kRowText)->getContentSize().height, c.measured);
        }
    }
    bool asked = false;
    // rfind with position 0 matches only at the start of the string, so this is a prefix test and
    // further arguments in the call do not matter.
    for (const std::string& call : JavaControl::calls())
        if (call.rfind("getDimHeight(text,24.0,620)", 0) == 0) asked = true;
    EXPECT_TRUE(asked);
}

// The text is measured and laid out at size 24 in 620 points, with double-size art at 12 in 310.
TEST_F(NoticeRowTest, TheTextIsMeasuredAndLaidOutForTheArtSize) {
    struct Case {
        bool retina;
        std::string asked;
        float width;
    } const cases[] = {{false, "getDimHeight(text,24.0,620)", 620.f}, {true, "getDimHeight(text,12.0,310)", 310.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.retina);
        // The art size is switched before the panel and the row are created, and the object lives
        // for one pass of the loop.
        support::RetinaResources art(c.retina);
        NoticeLayer* panel = NoticeLayer::layer();
        ASSERT_NE(panel, nullptr);
        // Without this reset a call recorded in an earlier pass could be found by the search
        // below.
        JavaControl::reset();
        JavaControl::answer("getDimHeight", "900");
        S_Notice n;
        n.noticeId = 1;
        n.bodyText = "text";
        n.figureA = -1;
        engine::Node* row = panel->nodeFromNotice(n);
        ASSERT_NE(row, nullptr);
        const engine::Size text = row->childAt(NoticeLayer::kRowText)->getContentSize();
        EXPECT_FLOAT_EQ(text.width, c.width);
        // The measured 900 is used as it is for both art sizes; what changes is the question put
        // to Java and the width.
        EXPECT_FLOAT_EQ(text.height, 900.f);
        bool asked = false;
        for (const std::string& call : JavaControl::calls()) asked = asked || call.rfind(c.asked, 0) == 0;
        EXPECT_TRUE(asked);
    }
}

}  // namespace
