// The older result panel: built as a class; what its callers fill in and what its buttons do.
#include <gtest/gtest.h>

#include "BattleFlowFixture.h"
#include "System/Battle/Battle.h"
#include "System/Battle/BattleScene.h"
#include "System/Battle/BattleStatistics.h"
#include "System/Hometown/HometownModels.h"
#include "System/Player/Player.h"
#include "engine/Log.h"
#include "support/PlayerView.h"

using namespace bftest;

namespace {

// Each test gets a fresh panel that hangs in the running playback scene, so tips and removals can
// be looked up in the live tree. The checks go through child order: part(i) is the i-th child of
// nodeReized, and moving a child in the layout shifts the numbers used below.
class StatisticsTest : public BattleFlowTest {
protected:
    void SetUp() override {
        BattleFlowTest::SetUp();
        writeTable("architecture_c.xml", "architecture", {el("id", 7) + el("name", "民居")});
        writeTable("skillbooks_c.xml", "skillbooks",
                   {el("id", 3) + el("type", "烈火诀") + el("head", "book3_a.png") + el("body", "book3_b.png") +
                    el("foot", "book3_c.png")});
        BuildingListInfo::getInstance()->buildings.clear();
        Player::getInstance()->openedFunctions.clear();
        // The id that counts as "the player" in the mine test, where owner 9 matches and owner 4
        // does not.
        Player::getInstance()->playerId = 9;
        playback = BattleScene::layer();
        harness::runScene(playback);
        panel = BattleStatistics::layer();
        ASSERT_NE(panel.get(), nullptr);
        // The replay test looks for tag 1004 again to see that the panel has gone.
        playback->addChild(panel.get(), 50, 1004);
    }
    engine::Node* part(int i) { return panel->nodeReized->childAt(static_cast<size_t>(i)); }
    // Gives the shown indexes in ascending order, so a single comparison also catches parts that
    // should have been hidden.
    std::vector<int> visibleParts() {
        std::vector<int> out;
        for (int i = 0; i < 10; ++i)
            if (player::shown(part(i))) out.push_back(i);
        return out;
    }
    BattleScene* playback = nullptr;
    engine::Ref<BattleStatistics> panel;
};

TEST_F(StatisticsTest, BindsItsLayoutAndShowsNothingByItself) {
    for (engine::Node* n : {panel->nodeStars, panel->nodeReized, panel->ttfLossOwn, panel->ttfDeadEnemy2,
                            panel->btnFormation, panel->btnSkill, panel->typeIcon})
        EXPECT_NE(n, nullptr);
    EXPECT_FALSE(panel->sceneBuilt());
    // The layout alone shows parts 0 to 5 and keeps 6 to 9 hidden, which is the starting point of
    // the later checks.
    EXPECT_EQ(visibleParts(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(engine::LogRecorder::messageBoxes().empty());
}

// Index i writes to part 6 + i. A count of 1 leaves its label hidden, so index 0 shows nothing,
// while 2 and 40 appear in parts 7 and 8.
TEST_F(StatisticsTest, CountLabelsFromTwo) {
    panel->showCount(0, 1);
    panel->showCount(1, 2);
    panel->showCount(2, 40);
    EXPECT_FALSE(player::shown(part(6)));
    EXPECT_EQ(player::shownText(part(7)), "2");
    EXPECT_EQ(player::shownText(part(8)), "40");
    EXPECT_EQ(visibleParts(), (std::vector<int>{0, 1, 2, 3, 4, 5, 7, 8}));
}

TEST_F(StatisticsTest, SpoilsByPieceKindAndBuildingTips) {
    struct Case {
        int kind;
        int mode;
        std::vector<int> visible;
        const char* caption;
        const char* tip;
        engine::Color3B colour;
    };
    // Kinds 2 and 3 show the caption in part 9, with book 3's name and the letter B or C. Kind 5
    // shows parts 1, 2, 4 and 5 without a caption, and kind 0 shows none. The tip depends on the
    // mode alone: 1 gives the green "taken" text, 0 and 2 the red "lost" one.
    const Case cases[] = {
        {2, 1, {0, 3, 9}, "烈火诀 残卷B x1", "您成功占领了该玩家的 民居", {0, 255, 0}},
        {3, 0, {0, 3, 9}, "烈火诀 残卷C x1", "您的 民居 被侵占了", {255, 0, 0}},
        {5, 1, {1, 2, 4, 5}, "", "您成功占领了该玩家的 民居", {0, 255, 0}},
        {0, 2, {}, "", "您的 民居 被侵占了", {255, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The cases share one panel, so the layout's own visibility is put back before each call;
        // otherwise parts hidden by one case would count in the next.
        for (int i = 0; i < 10; ++i) part(i)->setVisible(i < 6);
        S_AgainstRes& res = BattleLBInfo::getInstance()->againstRes;
        res = S_AgainstRes{};
        res.buildingId = 7;
        res.skillBookId = 3;
        res.pieceKind = c.kind;
        panel->showSpoils(c.mode);
        EXPECT_EQ(visibleParts(), c.visible);
        if (*c.caption) {
            EXPECT_EQ(player::shownText(part(9)), c.caption);
        }
        engine::Node* tip = harness::byText(harness::runningScene(), c.tip);
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->getColor().r, c.colour.r);
        EXPECT_EQ(tip->getColor().g, c.colour.g);
        // Rows share tip texts, so time passes between them to keep an old tip from answering the
        // next row's search.
        harness::advance(3.0);
    }
}

TEST_F(StatisticsTest, AMineTakenByThePlayerIsAnnounced) {
    struct Case {
        int mode;
        int owner;
        bool tip;
    };
    // The tip needs both a mode other than 0 and the player's own id as owner. The two refused
    // cases come after accepted ones, so they also rely on the earlier tip having gone.
    for (const Case c : {Case{1, 9, true}, Case{2, 9, true}, Case{0, 9, false}, Case{1, 4, false}}) {
        panel->showMineResult(c.mode, c.owner);
        EXPECT_TRUE(visibleParts().empty());
        EXPECT_EQ(harness::byText(harness::runningScene(), "您成功占领了该矿场") != nullptr, c.tip) << c.mode << c.owner;
        harness::advance(3.0);
    }
}

TEST_F(StatisticsTest, FormationIsAlwaysOfferedSeventyFiveApart) {
    // With these buildings listed the row holds three buttons centred on 480: formation at 405,
    // forge at 480 and research at 555.
    for (int id : {18, 3, 20}) {
        S_BuildingInfo b;
        b.buildId = id;
        BuildingListInfo::getInstance()->buildings.push_back(b);
    }
    panel->showShortcuts();
    EXPECT_TRUE(player::shown(panel->btnFormation));
    EXPECT_FLOAT_EQ(panel->btnFormation->getPosition().x, 480.f - 75.f);
    EXPECT_FLOAT_EQ(panel->btnForge->getPosition().x, 480.f);
    EXPECT_FLOAT_EQ(panel->btnResearch->getPosition().x, 480.f + 75.f);
    EXPECT_FALSE(player::shown(panel->btnSkill));
    EXPECT_FALSE(player::shown(panel->btnTraining));
}

TEST_F(StatisticsTest, ButtonsLeaveWithoutResettingTheResult) {
    using Press = void (BattleStatistics::*)(engine::Object*, unsigned);
    struct Case {
        const char* name;
        Press press;
        E_BattleState state;
        int jump;
    };
    // The confirm buttons close the battle and leave the jump target at -1. The others leave it
    // and name where to go next, for example 109 for skill.
    const Case cases[] = {
        {"confirm", &BattleStatistics::onConfirm, kBattleStateClose, -1},
        {"confirm2", &BattleStatistics::onConfirm2, kBattleStateClose, -1},
        {"skill", &BattleStatistics::onSkill, kBattleStateLeave, 109},
        {"forge", &BattleStatistics::onForge, kBattleStateLeave, 117},
        {"research", &BattleStatistics::onResearch, kBattleStateLeave, 120},
        {"training", &BattleStatistics::onTraining, kBattleStateLeave, 119},
        {"formation", &BattleStatistics::onFormation, kBattleStateLeave, 77777},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Battle::getInstance()->state = kBattleStateResult;
        Player::getInstance()->jumpTarget = -1;
        Player::getInstance()->jumpFlag = 0;
        // One item is put in so that its survival after the press shows that the result was not
        // reset.
        BattleLBInfo::getInstance()->items = {{1, 1}};
        (panel.get()->*c.press)(nullptr, 0);
        EXPECT_EQ(Battle::getInstance()->state, c.state);
        EXPECT_EQ(Player::getInstance()->jumpTarget, c.jump);
        EXPECT_EQ(Player::getInstance()->jumpFlag, 0);
        EXPECT_EQ(BattleLBInfo::getInstance()->items.size(), 1u);
        harness::stepDt(0.0);
    }
}

TEST_F(StatisticsTest, ReplayIsTheResultPanelsReplay) {
    // A bare node under tag 21 is enough here, because only its removal by the replay is checked.
    playback->addChild(engine::Node::create(), 0, 21);
    Battle::getInstance()->state = kBattleStateResult;
    // Starting from 3 makes the -1 expected below the work of the replay and not a leftover.
    Battle::getInstance()->storyAfter = 3;
    panel->onReplay2(nullptr, 0);
    EXPECT_EQ(playback->getChildByTag(21), nullptr);
    EXPECT_EQ(playback->getChildByTag(1004), nullptr);
    EXPECT_EQ(Battle::getInstance()->state, kBattleStateFight);
    EXPECT_TRUE(Battle::getInstance()->replay);
    EXPECT_EQ(Battle::getInstance()->storyAfter, -1);
}

}  // namespace
