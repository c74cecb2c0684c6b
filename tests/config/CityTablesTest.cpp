/*
 * Checks the city building tables, most of which are looked up by level, using generated rows
 * whose values are a simple multiple of the level. The central rule is the clamp: a level that is
 * negative or above the number of rows is replaced by that number, which is then looked up like an
 * ordinary level and may be absent. Some lookups want the exact level instead, and the tests set
 * both kinds side by side. The last test covers tables keyed by id or type, with their fallbacks
 * and their treatment of repeated rows.
 */
#include "Config/CityTables.h"
#include "ConfigTestSupport.h"

namespace {

class CityTablesTest : public ConfigTest {
protected:
    // Makes one row per level, both ends included, with value level * factor; an expected value
    // therefore tells which level was found.
    static std::vector<std::string> levels(int from, int to, const std::string& valueElement, int factor) {
        std::vector<std::string> rows;
        for (int l = from; l <= to; ++l) rows.push_back(el("level", l) + el(valueElement, l * factor));
        return rows;
    }
};

TEST_F(CityTablesTest, ClampedLevelLookups) {
    writeTable("maincity_c.xml", "maincity", levels(1, 50, "output", 10));
    // Levels start at 0 here, so the number of rows (10) is one more than the highest level (9).
    writeTable("market_c.xml", "market", levels(0, 9, "count", 2));
    ConfigMainCity* city = ConfigMainCity::getInstance();
    ASSERT_NE(city, nullptr);
    struct Case {
        int32_t asked;
        int32_t found;  // 0: none
    } cases[] = {{60, 50}, {-1, 50}, {INT32_MIN, 50}, {50, 50}, {1, 1}, {0, 0}};
    // With 50 rows, 60 and -1 both turn into 50. Level 0 is not clamped, and as the file has no
    // such row it gives null.
    for (const Case& c : cases) {
        const MainCityItem* r = city->getItem(c.asked);
        // The file has no level 0, so 0 can stand for a null result.
        EXPECT_EQ(r ? r->level : 0, c.found) << c.asked;
    }
    EXPECT_EQ(city->getSupremeLv(), 50);

    ConfigMarket* market = ConfigMarket::getInstance();
    ASSERT_NE(market, nullptr);
    EXPECT_EQ(market->getItem(12), nullptr);  // ten rows: asks for level 10, which is absent
    // Level 0 is a real row in this table, so the lookup succeeds and the count is 0 * 2.
    EXPECT_EQ(market->getItem(0)->count, 0);
    EXPECT_EQ(market->getItem(9)->count, 18);
    EXPECT_EQ(market->getLastItemLv(), 0);
}

TEST_F(CityTablesTest, OutputsAndEveryLevelTable) {
    writeTable("residential_c.xml", "residential", levels(1, 50, "output", 3));
    writeTable("reiki_c.xml", "reiki", levels(1, 50, "reiki", 2));
    writeTable("silver_c.xml", "silver", levels(1, 3, "storeSilver", 100));
    writeTable("alchemy_c.xml", "alchemy", levels(1, 3, "maxHP", 10));
    // The gap at level 2 matters: with two rows the clamp asks for exactly the missing level.
    writeTable("college_c.xml", "college", {el("level", 1) + el("des", "一"), el("level", 3) + el("des", "三")});
    writeTable("forging_c.xml", "forging", {el("level", 1) + el("des", "a"), el("level", 2) + el("des", "b"),
                                            el("level", 2) + el("des", "dup")});
    writeTable("training_c.xml", "training", levels(0, 3, "heroExp", 100));
    ConfigHouse* house = ConfigHouse::getInstance();
    ConfigQuarry* quarry = ConfigQuarry::getInstance();
    ASSERT_TRUE(house && quarry);
    EXPECT_EQ(house->getOutput(60), 150);  // clamped to level 50
    // getOutput() and getItem() differ in this table: level 60 yields no output, yet getItem(60)
    // below is clamped to level 50 and finds 50 * 2 = 100.
    EXPECT_EQ(quarry->getOutput(60), 0);   // exact level only
    EXPECT_EQ(quarry->getOutput(50), 100);
    EXPECT_EQ(quarry->getItem(60)->reiki, 100);
    EXPECT_EQ(house->getOutput(0), 0);

    // Negative levels are clamped to the three rows as well: level 3 stores 3 * 100.
    EXPECT_EQ(ConfigBank::getInstance()->getItem(-3)->storeSilver, 300);
    EXPECT_EQ(ConfigAlchemy::getInstance()->getItem(2)->maxHP, 20);

    ConfigCollege* college = ConfigCollege::getInstance();
    ASSERT_NE(college, nullptr);
    EXPECT_EQ(college->getItem(9), nullptr);  // two rows: asks for level 2
    EXPECT_EQ(college->getLastItme(), nullptr);
    EXPECT_EQ(college->getItem(1)->des, "一");

    ConfigForge* forge = ConfigForge::getInstance();
    ASSERT_NE(forge, nullptr);
    // The repeated level 2 is neither kept nor counted. Index 7 is clamped to 2 and finds b; had
    // the repeat been counted, level 3 would have been asked for and nothing found.
    EXPECT_EQ(forge->getItemWithIndex(7)->des, "b");
    EXPECT_EQ(forge->getItemWithID(1)->des, "a");
    // Lookup by ID takes the level as given, without the clamp.
    EXPECT_EQ(forge->getItemWithID(7), nullptr);

    ConfigTraining* training = ConfigTraining::getInstance();
    ASSERT_NE(training, nullptr);
    EXPECT_EQ(training->getSupLv(), 3);
    EXPECT_EQ(training->getItem(9), nullptr);  // four rows (levels 0..3): asks for level 4
    EXPECT_EQ(training->getItem(3)->heroExp, 300);
}

TEST_F(CityTablesTest, BuildingsTechnologiesQueuesAndEvents) {
    // The rows are deliberately out of id order, to show below that getshowUpItem() returns them
    // by ascending id, not in file order.
    writeTable("architecture_c.xml", "architecture",
               {el("id", 7) + el("showup", 5) + el("name", "七") + el("plist", "b"), el("id", 2) + el("showup", 5),
                el("id", 3) + el("showup", 1), el("id", 7) + el("name", "dup")});
    // Rows are keyed by id and level together, so technology 1 has three rows but only two levels.
    writeTable("technology_c.xml", "technology",
               {el("id", 1) + el("level", 1) + el("gain", 5), el("id", 1) + el("level", 2) + el("gain", 10),
                el("id", 1) + el("level", 2) + el("gain", 11), el("id", 2) + el("level", 1) + el("gain", 3)});
    writeTable("array_c.xml", "array", {el("type", 1) + el("title", "建筑") + el("icon", "q.png") + el("plist", "q")});
    writeTable("eventtask_c.xml", "eventtask", {el("id", 1) + el("title", "事件") + el("Ades", "甲") + el("Bdes", "乙")});

    ConfigArchitecture* arch = ConfigArchitecture::getInstance();
    ASSERT_NE(arch, nullptr);
    EXPECT_EQ(arch->getName(7), "七");
    EXPECT_EQ(arch->getItem(7)->plist, "b.plist");
    EXPECT_EQ(arch->getName(9), "");
    const std::vector<ArchItem*> five = arch->getshowUpItem(5);
    ASSERT_EQ(five.size(), 2u);
    EXPECT_EQ(five[0]->id, 2);
    EXPECT_EQ(five[1]->id, 7);
    // No match gives an empty vector, so callers can loop over it without a check.
    EXPECT_TRUE(arch->getshowUpItem(4).empty());

    ConfigTechnology* tech = ConfigTechnology::getInstance();
    ASSERT_NE(tech, nullptr);
    // This is the reverse of the building table above, where the first row of a repeated id stays.
    EXPECT_EQ(tech->getItem(1, 2)->gain, 11);  // a later row of the same level replaces
    EXPECT_EQ(tech->getItem(1, 9)->gain, 11);  // clamped to the technology's two rows
    // The clamp uses each technology's own levels: technology 2 has one, so level 9 becomes 1.
    EXPECT_EQ(tech->getItem(2, 9)->gain, 3);
    // Level 0 is not raised to 1, and an unknown technology gives null at any level.
    EXPECT_EQ(tech->getItem(1, 0), nullptr);
    EXPECT_EQ(tech->getItem(3, 1), nullptr);

    ConfigArray* queues = ConfigArray::getInstance();
    ASSERT_NE(queues, nullptr);
    EXPECT_EQ(queues->getTitle(1), "建筑");
    EXPECT_EQ(queues->getIcon(1), "q.png");
    EXPECT_EQ(queues->getPlist(1), "q.plist");
    // The type exists but its row has no description, so the text is empty; the stock texts below
    // are only for types without a row.
    EXPECT_EQ(queues->getDescription(1), "");
    EXPECT_EQ(queues->getTitle(5), "冷却");
    EXPECT_EQ(queues->getIcon(5), "nil.png");
    EXPECT_EQ(queues->getPlist(5), "");
    EXPECT_EQ(queues->getDescription(5), "花费[G]金币");

    ConfigCityEvent* events = ConfigCityEvent::getInstance();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->getItem(1)->Bdes, "乙");
    EXPECT_EQ(events->getItem(2), nullptr);
}

}  // namespace
