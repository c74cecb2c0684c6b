/*
 * Feeds hand-written rows to the skill, skill book, upgrade, buff, formation and training tables
 * and checks the lookups and the values changed on the way in. File names gain an extension when
 * they lack one, rates and limits are converted, and zero-like texts become empty. Most of the
 * checks turn on duplicates: the skill list keeps every row, while the keyed tables keep the first
 * row for a key. Tables are written before getInstance, which loads them, and unknown keys are
 * tried beside known ones.
 */
#include "Config/SkillTables.h"
#include "ConfigTestSupport.h"

namespace {

class SkillTablesTest : public ConfigTest {};

TEST_F(SkillTablesTest, SkillsByIndexAndId) {
    // The repeated skill 1001 at level 1 stays in the list, so the count is 3 and valid indexes
    // run from 0 to 2 in file order.
    writeTable("skill_c.xml", "skill",
               {el("skillId", 1001) + el("level", 1) + el("name", "a") + el("plist", "s"),
                el("skillId", 1001) + el("level", 1) + el("name", "dup"),
                el("skillId", 1002) + el("level", 2) + el("name", "b") + el("plist", "s.plist")});
    ConfigSkills* t = ConfigSkills::getInstance();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getCount(), 3);
    EXPECT_EQ(t->getItemList().size(), 3u);
    EXPECT_EQ(t->getItemWithIndex(0)->name, "a");
    // The atlas rule adds ".plist" only when it is absent: "s" and "s.plist" both end up as
    // "s.plist".
    EXPECT_EQ(t->getItemWithIndex(0)->plist, "s.plist");
    EXPECT_EQ(t->getItemWithIndex(2)->plist, "s.plist");
    EXPECT_EQ(t->getItemWithIndex(3), nullptr);
    EXPECT_EQ(t->getItemWithIndex(-1), nullptr);
    EXPECT_EQ(t->getItemWithID(1001, 1)->name, "a");  // first in file order
    EXPECT_EQ(t->getItemWithID(1002, 2)->name, "b");
    // Id and level must both match. Skill 1002 exists at level 2 only.
    EXPECT_EQ(t->getItemWithID(1002, 1), nullptr);
    // No box may have been raised so far, not even by the out-of-range indexes, so the single box
    // counted below belongs to the call with id 0.
    EXPECT_TRUE(engine::LogRecorder::messageBoxes().empty());

    // A non-positive id or level raises the assertion box once and still searches.
    EXPECT_EQ(t->getItemWithID(0, 1), nullptr);
    const auto boxes = engine::LogRecorder::messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Assert error");
    // The text is compared whole, including the number 77, so it is a fixed string that must not
    // change when the table's source moves.
    EXPECT_EQ(boxes[0].text, "Classes/Config/ConfigSkills function:getItemWithID line:77");
}

TEST_F(SkillTablesTest, SkillBooksAndUpgrades) {
    writeTable("skillbooks_c.xml", "skillbooks",
               {el("id", 1) + el("type", "战士") + el("pic", "p1.png") + el("pro", "pro1.png") + el("plistBook", "book") +
                    el("plistPaper", "paper.plist"),
                el("id", 1) + el("type", "dup")});
    // Rates are stored in tenths of a per cent and divided with the remainder dropped: 755 becomes
    // 75 and 5 becomes 0.
    writeTable("skilllevelupinfo_c.xml", "skilllevelupinfo",
               {el("level", 1) + el("successRate", 755), el("level", 2) + el("successRate", 5),
                el("level", 3) + el("successRate", 1000), el("level", 1) + el("successRate", 100)});
    ConfigSkillBooks* books = ConfigSkillBooks::getInstance();
    ASSERT_NE(books, nullptr);
    EXPECT_EQ(books->getCount(), 1);
    // getProName answers from the type element, whereas the pro element feeds getProPic.
    EXPECT_EQ(books->getProName(1), "战士");
    EXPECT_EQ(books->getSkillPic(1), "p1.png");
    EXPECT_EQ(books->getProPic(1), "pro1.png");
    EXPECT_EQ(books->getItem(1)->plistBook, "book.plist");
    EXPECT_EQ(books->getItem(1)->plistPaper, "paper.plist");
    EXPECT_EQ(books->getItem(1)->plistPro, ".plist");  // empty text follows the atlas rule too
    EXPECT_EQ(books->getProName(9), "");
    EXPECT_EQ(books->getSkillPic(9), "");
    EXPECT_EQ(books->getProNameWithPro(1), "");

    ConfigSkillUpgrade* up = ConfigSkillUpgrade::getInstance();
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->getCount(), 3);
    EXPECT_EQ(up->getItem(1)->successRate, 75);  // tenths of a per cent to per cent, first row kept
    EXPECT_EQ(up->getUpdateRate(1), 75);
    EXPECT_EQ(up->getItem(2)->successRate, 0);
    // A stored rate of 0 is answered as 100, the same as a level without a row. Read successRate
    // itself to tell a rounded-down rate from a full one.
    EXPECT_EQ(up->getUpdateRate(2), 100);
    EXPECT_EQ(up->getUpdateRate(3), 100);
    EXPECT_EQ(up->getUpdateRate(9), 100);
}

TEST_F(SkillTablesTest, BuffsAndFormations) {
    writeTable("buff_c.xml", "buff",
               {el("skillId", 1) + el("icon", "buff_1") + el("effect", "0.0"),
                el("skillId", 2) + el("icon", "buff_2.png") + el("effect", "0") + el("plist", "b"),
                el("skillId", 3) + el("effect", "fx_3")});
    writeTable("formation_c.xml", "formation",
               {el("id", 3) + el("level", 2) + el("name", "first") + el("plist", "f"),
                el("id", 2) + el("level", 102) + el("name", "same key"), el("id", 1) + el("level", 1) + el("name", "one")});
    ConfigBuff* buffs = ConfigBuff::getInstance();
    ASSERT_NE(buffs, nullptr);
    EXPECT_EQ(buffs->getBuffIcon(1), "buff_1.png");
    // The effect texts "0.0" and "0" both stand for no effect and come back empty.
    EXPECT_EQ(buffs->getBuffEffect(1), "");
    EXPECT_EQ(buffs->getBuffIcon(2), "buff_2.png");
    EXPECT_EQ(buffs->getBuffEffect(2), "");
    EXPECT_EQ(buffs->getItem(2)->plist, "b.plist");
    // A row without an icon still gets the extension and yields ".png", while an unknown skill
    // yields an empty string, so testing for empty does not catch a missing icon.
    EXPECT_EQ(buffs->getBuffIcon(3), ".png");
    EXPECT_EQ(buffs->getBuffEffect(3), "fx_3");
    EXPECT_EQ(buffs->getBuffIcon(9), "");
    EXPECT_EQ(buffs->getBuffEffect(9), "");

    ConfigEmbattle* formations = ConfigEmbattle::getInstance();
    ASSERT_NE(formations, nullptr);
    // The key is id * 100 + level: 3 * 100 + 2 and 2 * 100 + 102 both give 302. Keys are only
    // unique while levels stay below 100, and the first row holds a shared key.
    EXPECT_EQ(formations->getItemMap().size(), 2u);  // (3, 2) and (2, 102) share the key 302
    EXPECT_EQ(formations->getEmbattle(3, 2)->name, "first");
    EXPECT_EQ(formations->getEmbattle(2, 102)->name, "first");
    EXPECT_EQ(formations->getEmbattle(1, 1)->plist, ".plist");
    // Id 1 at level 2 gives key 102, which no row has; the only row of id 1 sits at 101.
    EXPECT_EQ(formations->getEmbattle(1, 2), nullptr);
}

TEST_F(SkillTablesTest, TrainingAndPracticeModes) {
    writeTable("herotrain_c.xml", "herotrain",
               {el("type", 1) + el("coefficient", "1.5") + el("vip", 0), el("type", 1) + el("coefficient", "9"),
                el("type", 2) + el("openGold", 10) + el("vip", 3)});
    writeTable("heroprctmode_c.xml", "heroprctmode",
               {el("mode", 1) + el("limit", 20) + el("title", "普通"), el("mode", 2) + el("limit", 35),
                el("mode", 2) + el("limit", 99)});
    ConfigHeroTrain* train = ConfigHeroTrain::getInstance();
    ASSERT_NE(train, nullptr);
    // The second row of type 1 has coefficient 9, so 1.5 shows that the first row is kept.
    EXPECT_FLOAT_EQ(train->getItem(1)->coefficient, 1.5f);
    EXPECT_EQ(train->getItem(2)->vip, 3);
    EXPECT_EQ(train->getItem(3), nullptr);
    EXPECT_EQ(train->getItemMap().size(), 2u);

    ConfigPrctMode* modes = ConfigPrctMode::getInstance();
    ASSERT_NE(modes, nullptr);
    // Three rows give two modes, and mode 2 keeps its first limit of 35 rather than 99.
    EXPECT_EQ(modes->getModeAmount(), 2);
    // The number from the file is turned into display text with a per cent sign when the item is
    // built.
    EXPECT_EQ(modes->getItem(1)->limitText, "20%");
    EXPECT_EQ(modes->getItem(2)->limitText, "35%");
    EXPECT_EQ(modes->getItem(9), nullptr);
}

}  // namespace
