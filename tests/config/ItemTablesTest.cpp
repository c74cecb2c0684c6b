/*
 * Checks the tables for props, equipment, gems, recipes and magic stones against rows written by
 * each test. Files have to be in place before getInstance, and a table that is already loaded has
 * to be destroyed before changed files are read. The item and recipe tables are each built from
 * two files and are absent if either is missing. The last test goes through ConfigAll, which
 * answers for props, gems and stones alike, so it writes the files of all three tables first.
 */
#include "Config/ItemTables.h"
#include "ConfigTestSupport.h"

namespace {

class ItemTablesTest : public ConfigTest {
protected:
    // Writes both files that ConfigItem needs. Id 1 stands twice among the props and once among
    // the equipment, to show which row stays. The rows also carry values the table is expected to
    // pass over, such as color 6 on prop 1 and type 1 on the sword.
    void writeItems() {
        writeTable("prop_c.xml", "prop",
                   {el("id", 1) + el("name", "药") + el("quality", 3) + el("type", 1) + el("action", "使用") +
                        el("plist", "prop") + el("color", 6) + el("strengAttr", 2),
                    el("id", 2) + el("quality", 2) + el("action", "0.0"), el("id", 1) + el("name", "dup")});
        writeTable("equiment_c.xml", "equiment",
                   {el("id", 200001) + el("name", "剑") + el("strengAttr", 2) + el("auxiliaryAttr", 9) + el("attack", 120) +
                        el("speed", 7) + el("quality", 4) + el("color", 5) + el("type", 1) + el("action", "x"),
                    el("id", 1) + el("name", "same id as a prop"), el("id", 200002) + el("strengAttr", 10)});
    }
};

TEST_F(ItemTablesTest, PropsAndEquipmentInOneMap) {
    writeItems();
    ConfigItem* t = ConfigItem::getInstance();
    ASSERT_NE(t, nullptr);
    // Six rows are written, but id 1 is used three times, which leaves 1, 2, 200001 and 200002.
    EXPECT_EQ(t->getItemMap().size(), 4u);
    const CItem* prop = t->getItem(1);
    EXPECT_EQ(prop->name, "药");  // the prop row stays
    EXPECT_EQ(prop->color, 3);    // copied from the quality
    EXPECT_EQ(prop->strengAttr, 0);  // props do not read equipment fields
    EXPECT_EQ(prop->plist, "prop.plist");
    EXPECT_EQ(t->getActionName(1), "使用");
    // The row's action is the text "0.0", which is answered as no action name, just like an
    // unknown id.
    EXPECT_EQ(t->getActionName(2), "");
    EXPECT_EQ(t->getActionName(99), "");

    const CItem* sword = t->getItem(200001);
    // The row says type 1 and action "x", and neither value is taken over for equipment.
    EXPECT_EQ(sword->type, 88);  // equipment keeps the equipment mark
    EXPECT_EQ(sword->action, "");
    EXPECT_EQ(sword->color, 5);
    EXPECT_EQ(sword->quality, 4);
    // The flag picks which selector of the row is used: true goes by strengAttr, here 2, and gives
    // the attack of 120; false goes by auxiliaryAttr, here 9, and gives the speed of 7.
    EXPECT_EQ(sword->getAttribute(true), 120);
    EXPECT_EQ(sword->getAttribute(false), 7);
    // This item has selector 10 and no attribute elements, and the answer is 0.
    EXPECT_EQ(t->getItem(200002)->getAttribute(true), 0);
    EXPECT_EQ(t->getItem(200002)->quality, 0);  // an absent element reads 0
}

TEST_F(ItemTablesTest, BothItemFilesAreRequired) {
    writeItems();
    removeFile("equiment_c.xml");
    // The props alone would load, but half an item table is not handed out: the result is null.
    EXPECT_EQ(ConfigItem::getInstance(), nullptr);
    EXPECT_EQ(logLinesWith("equiment_c.xml fail !!!!"), 1);
    removeFile("prop_c.xml");
    // Puts both files back, so that after the next removal the prop file alone is missing.
    writeItems();
    removeFile("prop_c.xml");
    EXPECT_EQ(ConfigItem::getInstance(), nullptr);
    // The log is not cleared within the test, so these counts cover both attempts.
    EXPECT_EQ(logLinesWith("prop_c.xml fail !!!!"), 1);
    EXPECT_EQ(logLinesWith("equiment_c.xml fail !!!!"), 1);  // not tried after the first failed
}

TEST_F(ItemTablesTest, StrengtheningSteps) {
    // A step is found by quality, strengthening level and attribute together. The first two rows
    // share the key (3, 1, 2), and the earlier one, costing 100, stays. The third differs only in
    // its attribute and is a step of its own.
    writeTable("qualityrelationship_c.xml", "qualityrelationship",
               {el("qualityType", 3) + el("strengthenLevel", 1) + el("strengAttr", 2) + el("moneyNeed", 100),
                el("qualityType", 3) + el("strengthenLevel", 1) + el("strengAttr", 2) + el("moneyNeed", 999),
                el("qualityType", 3) + el("strengthenLevel", 1) + el("strengAttr", 3) + el("moneyNeed", 300)});
    ConfigEqStrengthen* t = ConfigEqStrengthen::getInstance();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getItem(3, 1, 2)->moneyNeed, 100);
    EXPECT_EQ(t->getItem(3, 1, 3)->moneyNeed, 300);
    // The rows have no such element, so the field reads 0.
    EXPECT_EQ(t->getItem(3, 1, 2)->reserved1, 0);
    // The first two arguments are swapped here, which must not find the row of quality 3 and level
    // 1.
    EXPECT_EQ(t->getItem(1, 3, 2), nullptr);
}

TEST_F(ItemTablesTest, GemsAndGemBagEntries) {
    writeTable("gem_c.xml", "gem",
               {el("id", 500001) + el("toid", 500002) + el("silver", 10) + el("name", "红") + el("lv", "1级") +
                    el("icon", "g.png") + el("plist", "gem"),
                el("id", 500001) + el("name", "dup"), el("id", 400000) + el("name", "low")});
    writeTable("gemattr_c.xml", "gemattr",
               {el("id", 500001) + el("attr", 2) + el("value", 10), el("id", 500001) + el("attr", 3) + el("value", 99)});
    ConfigGem* gems = ConfigGem::getInstance();
    ASSERT_NE(gems, nullptr);
    EXPECT_EQ(gems->getGemItem(500001)->name, "红");
    EXPECT_EQ(gems->getGemItem(500001)->plist, "gem.plist");
    // The table's own gem has count 0; a count belongs to the bag entries made below.
    EXPECT_EQ(gems->getGemItem(500001)->count, 0);
    EXPECT_EQ(gems->getGemItem(9), nullptr);

    // The count comes from the argument, while name, target id and icon are copied from the gem's
    // table row.
    engine::Ref<GemItem> bag = GemItem::create(500001, 4);
    EXPECT_EQ(bag->count, 4);
    EXPECT_EQ(bag->name, "红");
    EXPECT_EQ(bag->toid, 500002);
    EXPECT_EQ(bag->icon, "g.png");
    EXPECT_NE(bag.get(), gems->getGemItem(500001));  // an entry of its own
    engine::Ref<GemItem> low = GemItem::create(400000, 2);  // ids up to 500000 copy nothing
    // The table does have a row named "low" for this id, so an empty name shows that the copy was
    // skipped and not that the row was missing.
    EXPECT_EQ(low->name, "");
    EXPECT_EQ(low->id, 400000);
    // This id is above the limit but has no row, so the entry is still created, with empty fields.
    engine::Ref<GemItem> unknown = GemItem::create(500009, 1);
    EXPECT_EQ(unknown->name, "");
    // Empties the pool before the count is checked, so that the one reference left is the one bag
    // holds.
    engine::AutoreleasePool::drainAll();
    EXPECT_EQ(bag->refCount(), 1);

    ConfigGemAttr* attrs = ConfigGemAttr::getInstance();
    ASSERT_NE(attrs, nullptr);
    // The value is given only if the gem's stored attribute equals the one asked for; otherwise
    // the answer is 0.
    EXPECT_EQ(attrs->getGemAttrValue(500001, 2), 10);
    EXPECT_EQ(attrs->getGemAttrValue(500001, 3), 0);  // the gem keeps the attribute of its first row
    EXPECT_EQ(attrs->getGemAttrValue(7, 2), 0);
    EXPECT_EQ(attrs->getGemAttr(7), nullptr);
}

TEST_F(ItemTablesTest, GemSocketCountsWhenBuiltByHand) {
    // Built as a local object and loaded through init instead of getInstance, so the result of
    // init can be checked directly. The table file has not been written yet, so this init fails.
    ConfigEquipGemCount missing;
    EXPECT_FALSE(missing.init());
    const auto boxes = engine::LogRecorder::messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // The text is compared whole, including its path and line number, so a change to any part of
    // the message fails here.
    EXPECT_EQ(boxes[0].text, "Classes/Config/ConfigEquipGemCount function:init line:24");
    EXPECT_EQ(boxes[0].title, "Assert error");

    writeTable("gemequip_c.xml", "gemequip", {el("quality", 3) + el("number", 2), el("quality", 3) + el("number", 9)});
    ConfigEquipGemCount table;
    ASSERT_TRUE(table.init());
    // The first row for quality 3 stays; the later count of 9 is ignored.
    EXPECT_EQ(table.getEquipGemCount(3), 2);
    EXPECT_EQ(table.getEquipGemCount(4), 0);
}

TEST_F(ItemTablesTest, SynthesisRecipes) {
    writeTable("producegood_c.xml", "producegood",
               {el("id", 1) + el("goodId", 200001) + el("des", "剑"), el("id", 2) + el("goodId", 200002)});
    std::vector<std::string> materials;
    // Gives recipe 1 six materials, goods 101 to 106 with counts 1 to 6, one more than a recipe
    // holds.
    for (int i = 1; i <= 6; ++i) materials.push_back(el("id", 1) + el("goodId", 100 + i) + el("count", i));
    // Material for a recipe that does not exist; the null check on item 9 below shows that it
    // creates none.
    materials.push_back(el("id", 9) + el("goodId", 1));
    materials.push_back(el("id", 2) + el("goodId", 300) + el("des", "料"));
    writeTable("combinematerial_c.xml", "combinematerial", materials);
    ConfigSmelt* t = ConfigSmelt::getInstance();
    ASSERT_NE(t, nullptr);
    const SmeltItem* a = t->getItem(1);
    EXPECT_EQ(a->materialCount, 5);  // the sixth material row is ignored
    EXPECT_EQ(a->materials[0].goodId, 101);
    EXPECT_EQ(a->materials[4].goodId, 105);
    EXPECT_EQ(a->materials[4].count, 5);
    EXPECT_EQ(t->getItem(2)->materialCount, 1);
    EXPECT_EQ(t->getItem(2)->materials[0].des, "料");
    EXPECT_EQ(t->getGoodsId(1), 200001);
    // An unknown recipe gives -1, not the 0 that an absent element would read as.
    EXPECT_EQ(t->getGoodsId(9), -1);
    EXPECT_EQ(t->getItem(9), nullptr);

    // Both files are required: either one missing makes the table absent.
    removeFile("combinematerial_c.xml");
    // The table loaded above would otherwise be returned again without looking at the files.
    configregistry::destroyAll();
    EXPECT_EQ(ConfigSmelt::getInstance(), nullptr);
    writeTable("combinematerial_c.xml", "combinematerial", materials);
    removeFile("producegood_c.xml");
    // No destroyAll is needed here, because the failed call above left no table behind.
    EXPECT_EQ(ConfigSmelt::getInstance(), nullptr);
    EXPECT_EQ(logLinesWith("producegood_c.xml fail !!!!"), 1);
}

TEST_F(ItemTablesTest, MagicStoneAttributesAndQualities) {
    writeTable("cryshalattr_c.xml", "cryshalattr",
               {el("id", 600001) + el("quality", 2) + el("icon", "s.png") + el("plist", "stone") + el("name", "石"),
                el("id", 600001) + el("quality", 5)});
    // The keys (level 5, quality 2) and (level 2, quality 5) mirror each other, so swapped
    // arguments would show up as a wrong price.
    writeTable("cryshalquality_c.xml", "cryshalquality",
               {el("quality", 2) + el("level", 5) + el("price", 1), el("quality", 5) + el("level", 2) + el("price", 2),
                el("quality", 2) + el("level", 5) + el("price", 3)});
    ConfigMagicAttr* attrs = ConfigMagicAttr::getInstance();
    ASSERT_NE(attrs, nullptr);
    // The first row of the stone stays, so its quality is 2 and not 5.
    EXPECT_EQ(attrs->getStoneQuality(600001), 2);
    EXPECT_EQ(attrs->getStoneIcon(600001), "s.png");
    EXPECT_EQ(attrs->getItem(600001)->plist, "stone.plist");
    EXPECT_EQ(attrs->getStoneQuality(1), 0);
    EXPECT_EQ(attrs->getStoneIcon(1), "");

    ConfigMagicQuality* q = ConfigMagicQuality::getInstance();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->getItem(5, 2)->price, 3);  // level first; a later duplicate replaces
    EXPECT_EQ(q->getItem(2, 5)->price, 2);
    EXPECT_EQ(q->getItem(2, 2), nullptr);
}

// One lookup by experience: the level and next threshold expected for it, and the level of the row
// that getItem should return.
struct StoneCase {
    int32_t exp;
    int32_t level;
    int32_t nextExp;
    int32_t rowLevel;  // 0: no row
};

TEST_F(ItemTablesTest, MagicStoneLevels) {
    // Level 2 is written before level 1 on purpose, since the lookups depend on the rows being in
    // ascending level.
    writeTable("cryshalstrengthen_c.xml", "cryshalstrengthen",
               {el("level", 2) + el("quality", 1) + el("attr", 1) + el("exp", 100),
                el("level", 1) + el("quality", 1) + el("attr", 1) + el("exp", 0),
                el("level", 3) + el("quality", 1) + el("attr", 1) + el("exp", 300),
                el("level", 1) + el("quality", 2) + el("attr", 3) + el("exp", 50)});
    ConfigMagicStrengthen* t = ConfigMagicStrengthen::getInstance();
    ASSERT_NE(t, nullptr);
    // Group (1, 1): rows (1, exp 0), (2, 100), (3, 300), in ascending level whatever the file order.
    const StoneCase three[] = {{150, 2, 300, 2}, {300, 3, 300, 3}, {0, 0, 100, 1}, {99, 1, 100, 1},
                               {100, 2, 300, 2}, {5000, 3, 300, 3}, {-5, 0, 0, 0}};
    // Experience 150 lies between 100 and 300, so it is level 2 with 300 next, and exactly 100 is
    // already level 2. From the last row on, 300 and 5000 both stay at level 3 with 300 as the
    // next figure. -5 is below the first row, so the numbers are 0 and the row is null.
    for (const StoneCase& c : three) {
        EXPECT_EQ(t->getCurrLv(1, 1, c.exp), c.level) << c.exp;
        EXPECT_EQ(t->getNextExp(1, 1, c.exp), c.nextExp) << c.exp;
        const MStoneSItem* row = t->getItem(1, 1, c.exp);
        // A null row is counted as 0, so one expected field covers both whether a row is found and
        // which one.
        EXPECT_EQ(row ? row->level : 0, c.rowLevel) << c.exp;
    }
    // Group (2, 3): a single row (1, exp 50).
    const StoneCase one[] = {{80, 0, 0, 0}, {20, 1, 50, 1}, {50, 0, 0, 0}};
    // With a single row, experience below its 50 finds the row: 20 gives level 1 and 50 next. From
    // 50 on nothing is found.
    for (const StoneCase& c : one) {
        EXPECT_EQ(t->getCurrLv(2, 3, c.exp), c.level) << c.exp;
        EXPECT_EQ(t->getNextExp(2, 3, c.exp), c.nextExp) << c.exp;
        const MStoneSItem* row = t->getItem(2, 3, c.exp);
        EXPECT_EQ(row ? row->level : 0, c.rowLevel) << c.exp;
    }
    // A group with no rows gives the same zeros and null.
    EXPECT_EQ(t->getCurrLv(9, 9, 10), 0);
    EXPECT_EQ(t->getNextExp(9, 9, 10), 0);
    EXPECT_EQ(t->getItem(9, 9, 10), nullptr);
}

TEST_F(ItemTablesTest, SummonerAndItemInfoAcrossTables) {
    writeTable("cryshalcall_c.xml", "cryshalcall", {el("id", 1) + el("showLevel", 5), el("id", 1) + el("showLevel", 9)});
    ConfigMagicSummoner* s = ConfigMagicSummoner::getInstance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getShowLevel(1), 5);
    // Unknown ids give -1, so they can be told from a show level of 0.
    EXPECT_EQ(s->getShowLevel(2), -1);

    writeItems();
    writeTable("gem_c.xml", "gem", {el("id", 500001) + el("name", "红") + el("icon", "g.png")});
    writeTable("cryshalattr_c.xml", "cryshalattr", {el("id", 600001) + el("name", "石") + el("quality", 4)});
    const S_ItemInfo prop = ConfigAll::getItemInfo(1);
    EXPECT_EQ(prop.valid, 1);
    EXPECT_EQ(prop.name, "药");
    EXPECT_EQ(prop.type, 1);
    // The prop's own color of 6 was replaced by its quality of 3 when the item table was loaded.
    EXPECT_EQ(prop.color, 3);
    EXPECT_EQ(prop.quality, 3);
    const S_ItemInfo gem = ConfigAll::getItemInfo(500001);
    EXPECT_EQ(gem.valid, 1);
    EXPECT_EQ(gem.name, "红");
    EXPECT_EQ(gem.type, 0);
    const S_ItemInfo stone = ConfigAll::getItemInfo(600001);
    EXPECT_EQ(stone.valid, 1);
    // The stone's row has quality 4, but the item info does not carry it over.
    EXPECT_EQ(stone.quality, 0);
    // The row names no atlas, so only the extension is left.
    EXPECT_EQ(stone.plist, ".plist");
    const S_ItemInfo none = ConfigAll::getItemInfo(42);
    // Callers tell an unknown id by this flag; the other fields hold defaults.
    EXPECT_EQ(none.valid, 0);
    EXPECT_EQ(none.name, "");
}

}  // namespace
