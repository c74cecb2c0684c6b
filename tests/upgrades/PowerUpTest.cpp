// The become-stronger guide the HUD opens: tabs and rows from the table, stars, availability and the
// jump of each target.
#include <cstdio>

#include "Config/RewardTables.h"
#include "HudFixture.h"
#include "Platform/FloatingTip.h"
#include "System/Campaign/Campaign.h"
#include "System/Rank/RankLayer.h"
#include "System/Upgrade/PowerUpLayer.h"
#include "engine/FileUtils.h"
#include "engine/ScrollView.h"
#include "support/PlayerView.h"

namespace logintest {
namespace {

// Owner id under which the fixture stores the building list. The expected frames of rows 4 and 5
// carry it, while those of rows 1 to 3 carry kPlayer.
constexpr int32_t kOwner = 77;

// Group 1: five ways to buildings (targets 3, 8, 11, 9, 10); group 2: six ways to features (30 to 35).
void writePowerUps() {
    std::FILE* f = std::fopen((engine::FileUtils::getInstance()->getWritablePath() + "powerup_c.xml").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><powerup>\n", f);
    // Position decides the row id: scenes[i] belongs to id i + 1, so row 3 leads to target 11 and
    // row 8 to target 32. The tests pass row ids to jumpToScene, so reordering this array changes
    // what each of them jumps to.
    const int scenes[] = {3, 8, 11, 9, 10, 30, 31, 32, 33, 34, 35};
    for (int i = 0; i < 11; ++i) {
        // The first five rows get type 1 and the other six type 2. Stars run 1 to 5 and then start
        // over, so row 3 has three and row 6 has one again.
        std::fprintf(f,
                     "<item><type>%d</type><id>%d</id><sceneId>%d</sceneId><tabName>组%d</tabName><stars>%d</stars>"
                     "<title>t%d</title><btnName>去%d</btnName><des>d%d</des></item>\n",
                     i < 5 ? 1 : 2, i + 1, scenes[i], i < 5 ? 1 : 2, i % 5 + 1, i + 1, i + 1, i + 1);
    }
    std::fputs("</powerup></config>\n", f);
    std::fclose(f);
}

class PowerUpTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        Player::getInstance()->appendOpenFunc(6);  // the HUD's guide button
        writePowerUps();
        // Drops a table loaded earlier, so that the next use of the config starts from the file
        // just written.
        ConfigPowerUp::destroyInstance();
        std::vector<S_BuildingInfo> list;
        // Every building id from 1 to 24 is present at level 1, so a building target is available
        // unless a test replaces this list.
        for (int id = 1; id <= 24; ++id) {
            S_BuildingInfo b;
            b.buildId = id;
            b.buildingType = BuildingListInfo::buildIdToType(id);
            b.level = 1;
            list.push_back(b);
        }
        BuildingListInfo::getInstance()->takeList(kOwner, 24, list);
    }
    void TearDown() override {
        // The table built from the test rows must not outlive the test.
        ConfigPowerUp::destroyInstance();
        HudTest::TearDown();
    }
    // Goes through the HUD button as a player would, so openHome must have run first. The result
    // is null when no layer with that tag appeared or it has another type; callers assert on it
    // before use.
    PowerUpLayer* openGuide() {
        settle();
        press("onChangeUp");
        return dynamic_cast<PowerUpLayer*>(m_home->getChildByTag(kTagPowerUpLayer));
    }
};

TEST_F(PowerUpTest, FiveRowsInAThousandHighViewStackFromTheTop) {
    openHome();
    PowerUpLayer* guide = openGuide();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getZOrder(), 12);
    EXPECT_EQ(guide->svTab->getContainer()->childrenCount(), 2u);
    EXPECT_EQ(player::shownText(guide->svTab->getContainer()->getChildByTag(1)->childAt(2)), "组1");
    EXPECT_TRUE(player::shown(guide->svTab->getContainer()->getChildByTag(1)->childAt(0)));
    EXPECT_FALSE(player::shown(guide->svTab->getContainer()->getChildByTag(2)->childAt(0)));
    // The view size is set before the rows are loaded again, so the layout is worked out against a
    // height of 1000.
    guide->svNode->setContentSize(engine::Size(600, 1000));
    guide->loadSvNode(1);
    engine::Node* content = guide->svNode->getContainer();
    // Five rows of 278 make 1390, more than the view's 1000. Positions count down from that
    // height: row 1 sits at 1390 - 278 = 1112 and row 5 at 0.
    EXPECT_FLOAT_EQ(content->getContentSize().height, 1390.f);
    const float ys[] = {1112, 834, 556, 278, 0};
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(content->getChildByTag(i + 1)->getPositionY(), ys[i]) << i;
    // Row 3 has three stars: tags 4 to 6.
    engine::Node* row = content->getChildByTag(3);
    for (int star = 4; star <= 8; ++star) EXPECT_EQ(player::shown(row->getChildByTag(star)), star <= 6) << star;
    EXPECT_EQ(player::shownText(row->getChildByTag(1)), "t3");
    // The second tab takes the selected look.
    guide->loadSvNode(2);
    EXPECT_EQ(guide->selectedGroup(), 2);
    EXPECT_FALSE(player::shown(guide->svTab->getContainer()->getChildByTag(1)->childAt(0)));
    EXPECT_TRUE(player::shown(guide->svTab->getContainer()->getChildByTag(2)->childAt(0)));
    // Six children rather than eleven shows that the rows of group 1 were removed before those of
    // group 2 were added.
    EXPECT_EQ(guide->svNode->getContainer()->childrenCount(), 6u);
    EXPECT_EQ(asserts(), 0);
}

TEST_F(PowerUpTest, UnavailableTargetsKeepTheGuideOpenWithTheirTip) {
    openHome();
    PowerUpLayer* guide = openGuide();
    ASSERT_NE(guide, nullptr);
    guide->jumpToScene(8);  // target 32 with function 17 closed
    EXPECT_EQ(tipsOn(guide), (std::vector<std::string>{"功能还未开启！"}));
    // An empty list replaces the 24 buildings from SetUp, which makes the building target of row 1
    // unavailable.
    BuildingListInfo::getInstance()->takeList(kOwner, 0, {});
    guide->jumpToScene(1);  // the quarry is not built
    // The tips accumulate in order, so the first one is still expected here.
    EXPECT_EQ(tipsOn(guide), (std::vector<std::string>{"功能还未开启！", "建筑还未开启！"}));
    EXPECT_EQ(m_home->getChildByTag(kTagPowerUpLayer), guide);
    EXPECT_TRUE(newFrames().empty());
}

TEST_F(PowerUpTest, EachTargetClosesTheGuideThenJumps) {
    // Function 17 is among those opened, so row 8, refused in the previous test, can now jump.
    for (int id : {1, 16, 17, 5, 15, 13}) Player::getInstance()->appendOpenFunc(id);
    openHome();
    // Body of a 20102 frame: owner, building id, building type. The type equals the row's target,
    // as in row 1 with building 12 and type 3.
    auto check = [](int owner, int id, int type) { return BodyBuilder().i32(owner).i32(id).i32(type).bytes(); };
    // Frames are listed in sending order, and {} stands for an empty body. A panelTag of 0 means
    // the row has no panel to check.
    struct Case {
        int row;
        std::vector<std::pair<uint16_t, Bytes>> frames;
        int panelTag, panelZ;
    };
    const Case cases[] = {
        {1, {{20102, check(kPlayer, 12, 3)}}, 0, 0},
        {2, {{20102, check(kPlayer, 17, 8)}}, 0, 0},
        {3, {{20102, check(kPlayer, 20, 11)}}, 0, 0},
        {4, {{20114, {}}, {20102, check(kOwner, 18, 9)}}, 0, 0},
        {5, {{20114, {}}, {20102, check(kOwner, 19, 10)}}, 0, 0},
        {7, {{22001, {}}}, 0, 0},
        {8, {{22205, {}}}, 0, 0},
        {9, {{20508, BodyBuilder().i32(0).bytes()}}, 0, 0},
        {10, {{21102, {}}}, kTagRankLayer, 11},  // the ladder asks for the rank state
        {11, {{21805, {}}}, 1059, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Reset on each pass so that every row starts from the same campaign value.
        Campaign::getInstance()->sfbHighestId = 0;
        PowerUpLayer* guide = openGuide();
        ASSERT_NE(guide, nullptr);
        guide->jumpToScene(c.row);
        EXPECT_EQ(m_home->getChildByTag(kTagPowerUpLayer), nullptr);
        const auto sent = newFrames();
        // The exact count also catches extra frames, including any sent by opening the guide,
        // since that happens before newFrames is read.
        ASSERT_EQ(sent.size(), c.frames.size());
        for (size_t i = 0; i < sent.size(); ++i) expectFrame(sent[i], c.frames[i].first, c.frames[i].second);
        if (c.panelTag) {
            engine::Node* panel = m_home->getChildByTag(c.panelTag);
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(panel->getZOrder(), c.panelZ);
            // The panel is closed and given half a second to go away, so the next pass opens the
            // guide from a HUD without it.
            ASSERT_TRUE(player::press("onClose"));
            stepSeconds(0.5);
            EXPECT_EQ(m_home->getChildByTag(c.panelTag), nullptr);
        }
    }
    // Read once after the loop, so these values are what the whole run of jumps leaves behind, not
    // the result of one named row.
    EXPECT_EQ(Player::getInstance()->queueSelector, 3);
    EXPECT_EQ(Player::getInstance()->jumpFlag, 1);
}

}  // namespace
}  // namespace logintest
