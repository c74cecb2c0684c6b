// Hero, item and world-map records: equipment attributes and prices, gem ids, table copies, worn
// equipment and record copies.
#include "ModelsTestSupport.h"
#include "System/Player/Item.h"
#include "System/Player/Warrior.h"
#include "System/Player/WorldMap.h"

namespace {

// Checks that records built from an id fill themselves from the config tables and that a hero
// keeps the right pieces and figures. SetUp writes one prop row, one equipment row and two quality
// rows before a test runs, and the constructors look their row up by id, so the expected numbers
// trace back to those rows. The Warrior tests need a successful init() first, then drive the
// worn-equipment map and setInfo(). The world-map test stands outside the fixture because it needs
// no tables.
class RecordsTest : public ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        // The potion test expects type 2 back as the category, and "props" back as "props.plist",
        // so the extension is added while the row is copied.
        writeTable("prop_c.xml", "prop",
                   {el("id", 1001) + el("name", "药水") + el("career", 0) + el("level", 3) + el("price", 50) +
                    el("des", "d") + el("plist", "props") + el("icon", "p.png") + el("type", 2) + el("attr", 1) +
                    el("value", 200) + el("quality", 3)});
        // The two attribute columns hold kinds, not amounts: strengAttr 2 points at attack 40 and
        // auxiliaryAttr 6 at crit 9. Changing either column changes which figure becomes mainValue
        // or auxiliaryValue.
        writeTable("equiment_c.xml", "equiment",
                   {el("id", 200100) + el("name", "剑") + el("career", 1) + el("level", 10) + el("price", 90) +
                    el("quality", 4) + el("position", 2) + el("strengAttr", 2) + el("auxiliaryAttr", 6) +
                    el("holeCount", 3) + el("health", 11) + el("attack", 40) + el("defense", 13) + el("crit", 9) +
                    el("speed", 7) + el("color", 4)});
        // Both rows share quality 4 and strengthen level 3 and differ in strengAttr, so growth has
        // to be looked up by kind as well: 5 per level for kind 2, 8 for kind 6.
        writeTable("qualityrelationship_c.xml", "qualityrelationship",
                   {el("qualityType", 4) + el("strengthenLevel", 3) + el("strengAttr", 2) + el("attrIncremental", 5) +
                        el("sellPrice", 777),
                    el("qualityType", 4) + el("strengthenLevel", 3) + el("strengAttr", 6) + el("attrIncremental", 8) +
                        el("sellPrice", 1)});
    }
};

TEST_F(RecordsTest, EquipmentAttributeWithAndWithoutStrengthening) {
    // Slot 4, equipment id 200100 and strengthen level 3; the last two arguments are the gem count
    // and the gem ids.
    Equipment sword(4, 200100, 1, 3, 0, {});
    EXPECT_EQ(sword.category, kItemTypeEquipment);
    EXPECT_EQ(sword.qualityType, 4);
    EXPECT_EQ(sword.part, 2);
    EXPECT_EQ(sword.mainKind, 2);
    EXPECT_EQ(sword.mainValue, 40);
    EXPECT_EQ(sword.auxiliaryKind, 6);
    EXPECT_EQ(sword.auxiliaryValue, 9);
    EXPECT_EQ(sword.holeCount, 3);
    EXPECT_EQ(sword.name, "剑");
    EXPECT_EQ(sword.slot, 4);

    // The base amount follows from the kind alone, while main and strengthened decide whether
    // growth is added. Kind 6 shows the difference: 9 when asked as auxiliary, 9 + 3 x 8 = 33 when
    // asked as main. Kinds 0, 10 and -1 lie outside the known range and give 0.
    struct Case {
        int kind;
        bool main, strengthened;
        int expected;
    } cases[] = {
        {2, true, true, 55},   // 40 + 3 x 5
        {2, true, false, 40},
        {6, false, true, 9},   // the auxiliary increment column is absent: no growth
        {6, true, true, 9 + 3 * 8},
        {9, true, true, 7},    // no strengthen row for speed
        {0, true, true, 0},
        {10, true, true, 0},
        {-1, false, false, 0},
    };
    // The three inputs are streamed into the message because the rows carry no name.
    for (const Case& c : cases)
        EXPECT_EQ(sword.getAttribute(c.kind, c.main, c.strengthened), c.expected) << c.kind << c.main << c.strengthened;
}

TEST_F(RecordsTest, PriceOnlyForAStrengthenedPieceWithARow) {
    EXPECT_EQ(Equipment(0, 200100, 1, 0, 0, {}).getPrice(), 0);
    EXPECT_EQ(Equipment(0, 200100, 1, -2, 0, {}).getPrice(), 0);
    // Of the two rows for quality 4 and level 3, the one for the main kind 2 supplies the price,
    // 777 and not 1.
    EXPECT_EQ(Equipment(0, 200100, 1, 3, 0, {}).getPrice(), 777);
    EXPECT_EQ(Equipment(0, 200100, 1, 4, 0, {}).getPrice(), 0);  // no row for level 4
    // At strengthen level 0 asking for the strengthened value still gives the bare 40.
    EXPECT_EQ(Equipment(0, 200100, 1, 0, 0, {}).getAttribute(2, true, true), 40);
}

TEST_F(RecordsTest, GemIdsAreCutAtSix) {
    Equipment piece(0, 200100, 1, 0, 8, {1, 2, 3, 4, 5, 6, 7, 8});
    // gemCount keeps the 8 that was passed while the array holds six ids, so the count is no index
    // bound for gemIds.
    EXPECT_EQ(piece.gemCount, 8);
    EXPECT_EQ(piece.gemIds, (std::array<int32_t, 6>{1, 2, 3, 4, 5, 6}));
    Equipment few(0, 200100, 1, 0, 2, {9, 10});
    EXPECT_EQ(few.gemIds, (std::array<int32_t, 6>{9, 10, 0, 0, 0, 0}));
}

TEST_F(RecordsTest, ItemsCopyTheirRowOrKeepTheServerValues) {
    Item potion(2, 1001, 5, 0);
    EXPECT_EQ(potion.name, "药水");
    EXPECT_EQ(potion.plist, "props.plist");
    EXPECT_EQ(potion.category, 2);
    EXPECT_EQ(potion.level, 3);
    EXPECT_EQ(potion.price, 50);
    EXPECT_EQ(potion.quality, 3);
    // The prop row has no color column; the item's color matches its quality, 3.
    EXPECT_EQ(potion.color, 3);
    EXPECT_EQ(potion.attr, 1);
    EXPECT_EQ(potion.value, 200);
    EXPECT_EQ(potion.count, 5);

    // Id 5555 has no row, so the constructor arguments stay and the table fields keep their empty
    // defaults.
    Item unknown(7, 5555, 9, 1);
    EXPECT_EQ(unknown.itemId, 5555);
    EXPECT_EQ(unknown.slot, 7);
    EXPECT_EQ(unknown.count, 9);
    EXPECT_EQ(unknown.strengthenLevel, 1);
    EXPECT_TRUE(unknown.name.empty());
    EXPECT_TRUE(unknown.icon.empty());
    EXPECT_EQ(unknown.category, 0);

    ItemBase empty;
    EXPECT_EQ(empty.itemId, -1);
    Equipment bare;
    EXPECT_EQ(bare.qualityType, 1);
    EXPECT_EQ(bare.part, 0);
    EXPECT_EQ(bare.gemCount, 0);
}

TEST_F(RecordsTest, WornEquipmentByPart) {
    Warrior hero;
    ASSERT_TRUE(hero.init());
    // The six parts exist as entries straight after init(), each without a piece.
    EXPECT_EQ(hero.getAllEquipment().size(), 6u);
    EXPECT_EQ(hero.getCurrEquipmentWithPart(4), nullptr);
    // The hero takes over the raw pointer, so the test never deletes the pieces it inserts.
    hero.insertEquipment(new Equipment(0, 200100, 1, 0, 0, {}));
    // A null insert is harmless: the piece on part 2 is still found afterwards.
    hero.insertEquipment(static_cast<Equipment*>(nullptr));
    Equipment* worn = hero.getCurrEquipmentWithPart(2);
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(hero.getCurrEquipmentWithID(200100), worn);
    // A second piece on the same part replaces (and destroys) the first.
    hero.insertEquipment(new Equipment(1, 200100, 1, 3, 0, {}));
    // Fetched again by part, because worn points at the piece that was just destroyed.
    EXPECT_EQ(hero.getCurrEquipmentWithPart(2)->strengthenLevel, 3);
    hero.takeCurrEquipmentWithID(200100);
    EXPECT_EQ(hero.getCurrEquipmentWithPart(2), nullptr);
    hero.insertEquipment(new Equipment(1, 200100, 1, 3, 0, {}));
    hero.clearEquipmentList();
    // Clearing keeps the part entries and nulls their pieces, so callers that walk the map must
    // expect null.
    for (const auto& [part, piece] : hero.getAllEquipment()) EXPECT_EQ(piece, nullptr) << part;
}

TEST_F(RecordsTest, SetInfoCopiesPracticeAndRebirthOnlyWhenAsked) {
    Warrior hero;
    ASSERT_TRUE(hero.init());
    // Ones in the hero against twos in the record make it visible whether a copy took place.
    hero.data.practice = {1, 1, 1, 1, 1, 1, 1, 1};
    hero.data.rebirthLevel = 4;
    S_WarriorData record;
    record.heroId = 10005;
    record.name = "n";
    record.level = 30;
    record.capDodge = 70;
    record.skillLevel = 5;
    record.practice = {2, 2, 2, 2, 2, 2, 2, 2};
    record.practiceMax[0] = 9;
    record.rebirthLevel = 6;
    record.rebirthRate = 33.5f;

    // The first flag governs the practice figures, the second the rebirth figures; with both off
    // the plain fields still come across.
    hero.setInfo(record, false, false);
    EXPECT_EQ(hero.data.heroId, 10005);
    EXPECT_EQ(hero.data.name, "n");
    EXPECT_EQ(hero.data.level, 30);
    EXPECT_EQ(hero.data.capDodge, 70);
    EXPECT_EQ(hero.data.skillLevel, 5);
    EXPECT_EQ(hero.data.practice[0], 1);
    EXPECT_EQ(hero.data.rebirthLevel, 4);

    // The practice flag brings the maxima along with the current values and leaves rebirth at 4.
    hero.setInfo(record, true, false);
    EXPECT_EQ(hero.data.practice[0], 2);
    EXPECT_EQ(hero.data.practiceMax[0], 9);
    EXPECT_EQ(hero.data.rebirthLevel, 4);

    hero.setInfo(record, false, true);
    EXPECT_EQ(hero.data.rebirthLevel, 6);
    EXPECT_FLOAT_EQ(hero.data.rebirthRate, 33.5f);
}

TEST(WorldMapRecord, StartsAtZero) {
    WorldMap map;
    EXPECT_EQ(map.mapId, 0);
    EXPECT_EQ(map.mark, 0);
    EXPECT_EQ(map.figure, 0);
    EXPECT_TRUE(map.init());
}

}  // namespace
