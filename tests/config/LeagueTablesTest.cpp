/*
 * Checks the league tables: technologies, league levels, war roads and rules, boss floors with
 * their rewards, and leaderboards. Tests write the XML, load the table through getInstance and
 * compare it with the rows. The tables treat a repeated key in different ways, keeping the first
 * row, keeping the last or collecting them all, and the tests pin down which applies. Where a
 * second version of a file is needed, the loaded tables are destroyed first so that it is read.
 */
#include "Config/LeagueTables.h"
#include "ConfigTestSupport.h"

namespace {

class LeagueTablesTest : public ConfigTest {};

TEST_F(LeagueTablesTest, TechnologiesAndLevels) {
    writeTable("unionscience_c.xml", "unionscience",
               {el("id", 1) + el("level", 1) + el("creater", "1.5") + el("Des", "攻击"),
                el("id", 1) + el("level", 1) + el("creater", "2.5"), el("id", 2) + el("level", 3) + el("guards", "0.2")});
    writeTable("unionbadge_c.xml", "unionbadge",
               {el("level", 1) + el("value", 20) + el("icon", "b1.png"), el("level", 1) + el("value", 99)});
    ConfigLeagueTech* tech = ConfigLeagueTech::getInstance();
    ASSERT_NE(tech, nullptr);
    EXPECT_FLOAT_EQ(tech->getItem(1, 1)->creater, 2.5f);  // a later row replaces
    EXPECT_FLOAT_EQ(tech->getItem(2, 3)->guards, 0.2f);
    // Technology 2 exists without a level 1, while technology 3 below has no rows. Both give null.
    EXPECT_EQ(tech->getItem(2, 1), nullptr);
    EXPECT_EQ(tech->getItem(3, 1), nullptr);

    ConfigLeagueLevel* levels = ConfigLeagueLevel::getInstance();
    ASSERT_NE(levels, nullptr);
    // Here the first row of a level stays, 20 and not 99, unlike in the technology table.
    EXPECT_EQ(levels->getMemberMax(1), 20);
    EXPECT_EQ(levels->getLeagueIcon(1), "b1.png");
    EXPECT_EQ(levels->getMemberMax(2), 0);
    EXPECT_EQ(levels->getLeagueIcon(2), "");
}

TEST_F(LeagueTablesTest, RoadsAreOneWayAndTheLastRuleWins) {
    writeTable("unionfightareaenter_c.xml", "unionfightareaenter",
               {el("id", 1) + el("toid", 2), el("id", 2) + el("toid", 4)});
    writeTable("leaguewarrule_c.xml", "leaguewarrule", {el("rule", "旧"), el("rule", "新[n]规则")});
    ConfigLWRoad* roads = ConfigLWRoad::getInstance();
    ASSERT_NE(roads, nullptr);
    EXPECT_TRUE(roads->canBeMoved(1, 2));
    EXPECT_FALSE(roads->canBeMoved(2, 1));
    EXPECT_TRUE(roads->canBeMoved(2, 4));
    EXPECT_EQ(roads->getItemMap().size(), 2u);
    // The road from 1 to 2 is stored under one combined key, 102, which fits 1 * 100 + 2.
    EXPECT_EQ(roads->getItemMap().count(102), 1u);

    ConfigLWRule* rule = ConfigLWRule::getInstance();
    ASSERT_NE(rule, nullptr);
    // Each row replaces the text before it, and the "[n]" marker has become a line break.
    EXPECT_EQ(rule->getRuleText(), "新\n规则");

    configregistry::destroyAll();
    // A group element without rows still loads, so the table exists with an empty text. A missing
    // file would give null instead.
    writeTable("leaguewarrule_c.xml", "leaguewarrule", {});
    EXPECT_EQ(ConfigLWRule::getInstance()->getRuleText(), "");
}

TEST_F(LeagueTablesTest, BossFloorsRewardsAndFigures) {
    writeTable("unionbosslayerinfo_c.xml", "unionbosslayerinfo",
               {el("layer", 1) + el("layerName", "一层") + el("plist", "union") + el("bossId", 7),
                el("layer", 1) + el("layerName", "dup")});
    // The rows of floor 1 are split by one of floor 2, to show that rewards are gathered by floor
    // and keep their file order.
    writeTable("unionbosslayerreward_c.xml", "unionbosslayerreward",
               {el("layer", 1) + el("itemName", "A"), el("layer", 2) + el("itemName", "C"),
                el("layer", 1) + el("itemName", "B")});
    writeTable("unionbosstopreward_c.xml", "unionbosstopreward",
               {el("top", 1) + el("itemId", 11), el("top", 1) + el("itemId", 12), el("top", 3) + el("itemId", 31)});
    writeTable("unionbossinfo_c.xml", "unionbossinfo",
               {el("maxAttackCount", 5) + el("attackGold", 10), el("maxAttackCount", 8) + el("attackGold", 20)});
    ConfigBossLevelInfo* floors = ConfigBossLevelInfo::getInstance();
    ASSERT_NE(floors, nullptr);
    EXPECT_EQ(floors->getBossLevelInfoWithId(1)->layerName, "一层");
    EXPECT_EQ(floors->getBossLevelInfoWithId(1)->plist, "union");  // no atlas rule here
    EXPECT_EQ(floors->getBossLevelInfoWithId(2), nullptr);

    ConfigBossReward* rewards = ConfigBossReward::getInstance();
    ASSERT_NE(rewards, nullptr);
    const BossLevelRewards* one = rewards->getBossRewardWithLevel(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->layer, 1);
    ASSERT_EQ(one->rewards.size(), 2u);
    EXPECT_EQ(one->rewards.at(0).itemName, "A");
    EXPECT_EQ(one->rewards.at(1).itemName, "B");
    EXPECT_EQ(rewards->getBossRewardWithLevel(2)->rewards.at(0).itemName, "C");
    EXPECT_EQ(rewards->getBossRewardWithLevel(9), nullptr);

    ConfigBossRankReward* bands = ConfigBossRankReward::getInstance();
    ASSERT_NE(bands, nullptr);
    EXPECT_EQ(bands->getRankRewardListWithNumber(99), nullptr);
    // Takes a copy of the map, after the lookup of band 99, so an entry added by that lookup would
    // be counted.
    const auto all = bands->getMapRankReward();
    EXPECT_EQ(all.size(), 2u);  // the absent band above left nothing behind
    // The first index is the band and the second the position in it, so this is the second row of
    // band 1.
    EXPECT_EQ(all.at(1).at(1).itemId, 12);
    EXPECT_EQ(bands->getRankRewardListWithNumber(3)->at(0).itemId, 31);

    ConfigBossWorldInfo* world = ConfigBossWorldInfo::getInstance();
    ASSERT_NE(world, nullptr);
    // This table is a single set of figures rather than a map, and the last row of the file fills
    // it.
    EXPECT_EQ(world->maxAttackCount, 8);
    EXPECT_EQ(world->attackGold, 20);
    // The pointers taken above are not used after this; the table is fetched again below.
    configregistry::destroyAll();
    writeTable("unionbossinfo_c.xml", "unionbossinfo", {});
    EXPECT_EQ(ConfigBossWorldInfo::getInstance()->maxAttackCount, 0);
}

TEST_F(LeagueTablesTest, Leaderboards) {
    // The id element is spelt "Id" in this table, and XML names are case-sensitive.
    writeTable("charts_c.xml", "charts", {el("Id", 1) + el("name", "等级榜") + el("des", "按等级"), el("Id", 1) + el("des", "dup")});
    ConfigCharts* t = ConfigCharts::getInstance();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getChartDes(1), "按等级");
    EXPECT_EQ(t->getChartDes(2), "");
    EXPECT_EQ(t->getItem(1)->name, "等级榜");
}

}  // namespace
