/*
 * Checks what the config singletons answer for small XML tables that each test writes itself. A
 * table has to be written before the first getInstance of its class, because the instance answers
 * from what it loaded then. The rows deliberately include repeated ids, unknown ids and boundary
 * values, so the expectations pin down which row wins and what a failed lookup returns.
 */
#include "Config/WorldTables.h"
#include "ConfigTestSupport.h"

namespace {

class WorldTablesTest : public ConfigTest {};

TEST_F(WorldTablesTest, MapsAndCountries) {
    // Id 1 appears twice: the row count includes both, but the lookup keeps the first, so its name
    // is 中原 and not dup.
    writeTable("map_c.xml", "map",
               {el("id", 3) + el("type", "江东") + el("level", 40), el("id", 1) + el("type", "中原") + el("level", 20),
                el("id", 2) + el("level", 20), el("id", 1) + el("type", "dup")});
    writeTable("country_c.xml", "country", {el("id", 1) + el("name", "蜀"), el("id", 1) + el("name", "dup")});
    ConfigMap* maps = ConfigMap::getInstance();
    ASSERT_NE(maps, nullptr);
    EXPECT_EQ(maps->getCount(), 4);  // every row counts
    EXPECT_EQ(maps->getMapInfo().size(), 3u);
    EXPECT_EQ(maps->getMapName(1), "中原");
    EXPECT_EQ(maps->getMapName(9), "未知大陆");
    EXPECT_EQ(maps->getMapEnterLeve(3), 40);
    EXPECT_EQ(maps->getMapEnterLeve(9), 0);
    EXPECT_EQ(maps->getDesInfo(20)->id, 1);  // smallest id first
    EXPECT_EQ(maps->getDesInfo(99), nullptr);
    EXPECT_EQ(maps->getInfo(9), nullptr);

    ConfigCountry* countries = ConfigCountry::getInstance();
    ASSERT_NE(countries, nullptr);
    EXPECT_EQ(countries->getName(1), "蜀");
    EXPECT_EQ(countries->getName(2), "");
    EXPECT_EQ(countries->getItem(2), nullptr);
}

TEST_F(WorldTablesTest, MilitaryRanks) {
    // The second rank 1 row must not replace the first, or the need would be 7 instead of 200.
    writeTable("rankinfo_c.xml", "rankinfo",
               {el("rankLevel", 1) + el("legionNeed", 200) + el("heroNum", 3) + el("unlockHero_1", 10001) +
                    el("unlockHero_2", 10002) + el("unlockHero_3", 10003),
                el("rankLevel", 2) + el("legionNeed", 50), el("rankLevel", 3) + el("legionNeed", 40),
                el("rankLevel", 4) + el("legionNeed", 0), el("rankLevel", 1) + el("legionNeed", 7)});
    ConfigRank* t = ConfigRank::getInstance();
    ASSERT_NE(t, nullptr);
    // Progress is value / legionNeed only while the value lies between 0 and the need: 50 / 200
    // gives 0.25. A value that reaches the need (50 at rank 2), a need of 0 (rank 4) and a missing
    // rank (9) give 0.
    struct Case {
        int32_t value, rank;
        float progress;
    } cases[] = {{50, 1, 0.25f}, {50, 2, 0.0f}, {50, 3, 0.0f}, {0, 1, 0.0f}, {-5, 1, 0.0f},
                 {30, 4, 0.0f},  {30, 9, 0.0f}, {199, 1, 0.995f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(t->getNextRank(c.value, c.rank), c.progress) << c.value << " " << c.rank;
    EXPECT_TRUE(t->upRank(200, 1));
    EXPECT_FALSE(t->upRank(199, 1));
    // Rank 4 needs 0, which means no promotion rather than one that 500 already meets.
    EXPECT_FALSE(t->upRank(500, 4));
    EXPECT_FALSE(t->upRank(500, 9));
    EXPECT_EQ(t->getRankNeedValue(1), 200);
    EXPECT_EQ(t->getRankNeedValue(9), 0);
    EXPECT_EQ(t->getHeroSeat(1), 3);
    EXPECT_EQ(t->getHeroSeat(9), 0);
    EXPECT_EQ(t->getUnlockWarriorID(1, 1), 10001);
    EXPECT_EQ(t->getUnlockWarriorID(1, 3), 10003);
    // Hero slots count from 1, so both 0 and 4 fall outside the three filled ones.
    EXPECT_EQ(t->getUnlockWarriorID(1, 4), 0);
    EXPECT_EQ(t->getUnlockWarriorID(1, 0), 0);
    EXPECT_EQ(t->getUnlockWarriorID(9, 1), 0);
}

TEST_F(WorldTablesTest, HatredColoursFollowFileOrder) {
    writeTable("hatred_c.xml", "hatred",
               {el("count", 0) + el("nameColor", 1), el("count", 10) + el("nameColor", 2), el("count", 5) + el("nameColor", 3)});
    ConfigHatred* t = ConfigHatred::getInstance();
    ASSERT_NE(t, nullptr);
    // The last row in file order whose count does not exceed the value wins. For 12 all three rows
    // qualify and the last, count 5, gives 3, although count 10 is closer.
    EXPECT_EQ(t->getNameColor(7), 3);
    EXPECT_EQ(t->getNameColor(12), 3);
    EXPECT_EQ(t->getNameColor(4), 1);
    EXPECT_EQ(t->getNameColor(0), 1);
    EXPECT_EQ(t->getNameColor(-1), -1);

    // Without this the old instance would still answer 1 for the value 2.
    configregistry::destroyAll();
    writeTable("hatred_c.xml", "hatred", {el("count", 3) + el("nameColor", 9)});
    EXPECT_EQ(ConfigHatred::getInstance()->getNameColor(2), 0);
}

TEST_F(WorldTablesTest, ExplorationPrizes) {
    writeTable("explore_c.xml", "explore",
               {el("id", 1) + el("level", 35) + el("count", 1) + el("type", 4) + el("gold", 0),
                el("id", 2) + el("level", 35) + el("count", 30) + el("type", 5) + el("gold", 250),
                el("id", 1) + el("level", 50) + el("count", 30) + el("type", 6) + el("gold", 999)});
    ConfigExplore* t = ConfigExplore::getInstance();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getItem(1)->level, 35);
    EXPECT_EQ(t->getItem(9), nullptr);
    // The search by level and count sees the repeated id 1 as well, so level 50 finds 999, while
    // getItem(1) stays with the first row.
    EXPECT_EQ(t->getItemGold(35, 30), 250);
    EXPECT_EQ(t->getItemGold(50, 30), 999);
    EXPECT_EQ(t->getItemGold(35, 10), 0);
    EXPECT_EQ(t->getItemWithItemId(1), 4);
    EXPECT_EQ(t->getItemWithItemId(9), 0);
    const std::vector<ExploreItem*> tier = t->getItemList(35);
    ASSERT_EQ(tier.size(), 2u);
    EXPECT_EQ(tier[0]->id, 1);
    EXPECT_EQ(tier[1]->id, 2);
    EXPECT_TRUE(t->getItemList(1).empty());
}

}  // namespace
