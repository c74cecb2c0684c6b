/*
 * Writes small hero tables as XML into the test's own directory and checks what the table
 * singletons answer for them. A test writes its files first and then calls getInstance, since that
 * call is what reads them. Expected values can be traced by hand to the rows written just above.
 * Several tables hold repeated keys on purpose, because some keep the first row of a key and
 * others the last. Misses are checked next to hits, so the answer for an unknown key is fixed as
 * well.
 */
#include "Config/HeroTables.h"
#include "ConfigTestSupport.h"

namespace {

class HeroTablesTest : public ConfigTest {};

// Builds the inner XML of one hero row. The small head and the resource are derived from the id,
// so hero 10001 gets "s_10001" and "10001", and callers choose only the other fields.
std::string hero(int id, const std::string& name, int color, int distance, const std::string& headBig,
                 const std::string& preview, const std::string& plist = "head_1") {
    return el("id", id) + el("name", name) + el("color", color) +
           el("distance", distance) + el("head_big", headBig) +
           el("head_small", "s_" + std::to_string(id)) + el("preview", preview) +
           el("plist", plist) + el("resource", std::to_string(id));
}

TEST_F(HeroTablesTest, HeroCatalogue) {
    // Hero 10002 has picture names that already end in ".png", 10003 has a preview with two dots
    // and grade 9, and 10004 has grade -1.
    writeTable("hero_c.xml", "hero",
               {hero(10001, "first", 4, 1, "h_10001", "pre_10001"), hero(10001, "second", 2, 2, "x", "y"),
                hero(10002, "archer", 6, 2, "h_10002.png", "pre_10002.png", "a.xml"),
                hero(10003, "odd", 9, 0, "h_10003", "p.v.png"), hero(10004, "negative", -1, 0, "h", "p")});
    ConfigHeros* t = ConfigHeros::getInstance();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getHeroAmount(), 4);  // 10001 counts once
    EXPECT_EQ(t->getHeroName(10001), "first");  // the first row of an id stays
    EXPECT_EQ(t->getItemMap().size(), 4u);

    // Pictures without extension get ".png"; the preview atlas is named after the picture.
    const HerosItem* a = t->getItem(10001);
    EXPECT_EQ(a->head_big, "h_10001.png");
    EXPECT_EQ(t->getHeroSmall(10001), "s_10001.png");
    EXPECT_EQ(t->getHeroPreview(10001), "pre_10001.png");
    EXPECT_EQ(a->previewPlist, "pre_10001.plist");
    EXPECT_EQ(a->plist, "head_1.plist");
    const HerosItem* b = t->getItem(10002);
    EXPECT_EQ(b->head_big, "h_10002.png");
    EXPECT_EQ(b->preview, "pre_10002.png");
    EXPECT_EQ(b->previewPlist, "pre_10002.plist");
    EXPECT_EQ(b->head_small, "s_10002");  // unchanged: the large head already names a picture
    EXPECT_EQ(b->plist, "a.xml");         // a name with a dot keeps it
    // Only the last extension is swapped for ".plist"; cutting at the first dot would give
    // "p.plist".
    EXPECT_EQ(t->getItem(10003)->previewPlist, "p.v.plist");

    // Distance 1 is not remote and distance 2 is. An id without a row counts as not remote.
    EXPECT_FALSE(t->isRemote(10001));
    EXPECT_TRUE(t->isRemote(10002));
    EXPECT_FALSE(t->isRemote(99));
    EXPECT_EQ(t->getResource(10002), "10002");

    EXPECT_EQ(t->getHeroColor(10001), kQualityColors[4]);
    EXPECT_EQ(t->getHeroColor(10002), kQualityColors[6]);
    // An id without a row gets entry 0 of the colour table, not a failure.
    EXPECT_EQ(t->getHeroColor(99), kQualityColors[0]);
    // A grade outside the colour table answers white instead of reading past it.
    EXPECT_EQ(t->getHeroColor(10003), kQualityColors[kQualityWhite]);
    // Grade -1 covers the lower bound, as grade 9 does the upper one.
    EXPECT_EQ(t->getHeroColor(10004), kQualityColors[kQualityWhite]);

    // The text getters answer an unknown id with an empty string, but getItem gives null, so its
    // callers have to check before reading a field.
    EXPECT_EQ(t->getHeroName(99), "");
    EXPECT_EQ(t->getResource(99), "");
    EXPECT_EQ(t->getHeroSmall(99), "");
    EXPECT_EQ(t->getHeroPreview(99), "");
    EXPECT_EQ(t->getItem(99), nullptr);
}

TEST_F(HeroTablesTest, DefaultHeroesByProfession) {
    writeTable("default_hero_c.xml", "default_hero",
               {el("id", 1) + el("career", 1) + el("attack", "高"), el("id", 2) + el("career", 1),
                el("id", 3) + el("career", 3) + el("health", " 低 ")});
    ConfigHeroDefault* t = ConfigHeroDefault::getInstance();
    ASSERT_NE(t, nullptr);
    // Two rows share career 1, and the first of them, id 1, is the one returned.
    EXPECT_EQ(t->getHeroDefault(kProfessionalWarrior)->id, 1);
    EXPECT_EQ(t->getHeroDefault(kProfessionalWarrior)->attack, "高");
    // The spaces around the text in the row are stripped on reading.
    EXPECT_EQ(t->getHeroDefault(kProfessionalMage)->health, "低");
    EXPECT_EQ(t->getHeroDefault(kProfessionalArcher), nullptr);
}

TEST_F(HeroTablesTest, AttributeCapsAndExperience) {
    // The keys mirror each other, level 1 with reborn count 40 and level 40 with reborn count 1,
    // so a lookup that mixed up its two arguments would return the wrong attack value.
    writeTable("heromaxattr_c.xml", "heromaxattr",
               {el("level", 1) + el("rebornNum", 40) + el("attack", 1), el("level", 40) + el("rebornNum", 1) + el("attack", 2),
                el("level", 40) + el("rebornNum", 1) + el("attack", 3)});
    writeTable("heroexp_c.xml", "heroexp",
               {el("rebornNum", 0) + el("heroLevel", 1) + el("exp", 100), el("rebornNum", 0) + el("heroLevel", 1) + el("exp", 150),
                el("rebornNum", 1) + el("heroLevel", 1) + el("exp", 500)});
    ConfigMaxAttr* caps = ConfigMaxAttr::getInstance();
    ASSERT_NE(caps, nullptr);
    EXPECT_EQ(caps->getItem(1, 40)->attack, 2);  // reborn count first, first row in file order
    EXPECT_EQ(caps->getItem(40, 1)->attack, 1);
    EXPECT_EQ(caps->getItem(2, 2), nullptr);

    ConfigHeroExp* exp = ConfigHeroExp::getInstance();
    ASSERT_NE(exp, nullptr);
    EXPECT_EQ(exp->getItem(0, 1)->exp, 150);  // a later row of the same level replaces
    EXPECT_EQ(exp->getItem(1, 1)->exp, 500);
    // Reborn count 1 exists but has no level 2; the next check uses a reborn count with no rows.
    // Both kinds of miss give null.
    EXPECT_EQ(exp->getItem(1, 2), nullptr);
    EXPECT_EQ(exp->getItem(7, 1), nullptr);
}

TEST_F(HeroTablesTest, HeroCatalogueScreen) {
    // Hero 10001 appears in columns 1 and 2, which are separate entries. Its second row in column
    // 1 is a duplicate and is dropped.
    writeTable("bestiarumheroinfo_c.xml", "bestiarumheroinfo",
               {el("column", 1) + el("heroId", 10001) + el("heroName", "a") + el("headImage", "h_1") + el("plist", "p") +
                    el("quality", "1.25"),
                el("column", 1) + el("heroId", 10001) + el("heroName", "dup"),
                el("column", 2) + el("heroId", 10001) + el("heroName", "b") + el("headImage", "h.png")});
    writeTable("bestiarumcolumn_c.xml", "bestiarumcolumn",
               {el("column", 1) + el("name", "一"), el("column", 1) + el("name", "dup"), el("column", 2) + el("name", "二")});
    ConfigBtrHeroInfo* t = ConfigBtrHeroInfo::getInstance();
    ASSERT_NE(t, nullptr);
    const bestiarum::BtrHeroInfo* a = t->getBtrHeroInfo(10001, 1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->heroName, "a");
    EXPECT_EQ(a->headImage, "h_1.png");  // always appended
    EXPECT_EQ(a->plist, "p.plist");
    EXPECT_FLOAT_EQ(a->quality, 1.25f);
    // The extension is added even to a name that has one, unlike in ConfigHeros, so "h.png"
    // becomes "h.png.png".
    EXPECT_EQ(t->getBtrHeroInfo(10001, 2)->headImage, "h.png.png");
    EXPECT_EQ(t->getBtrColumnHeros(1)->size(), 1u);
    EXPECT_EQ(t->getBtrHeroInfo(10001, 99), nullptr);
    EXPECT_EQ(t->getBtrColumnHeros(99), nullptr);  // the lookup above left no empty column
    // Here the column exists and the hero does not, the other way a lookup can miss.
    EXPECT_EQ(t->getBtrHeroInfo(5, 1), nullptr);

    ConfigBtrColumn* columns = ConfigBtrColumn::getInstance();
    ASSERT_NE(columns, nullptr);
    // The whole map is compared, so an extra column would fail as well as a wrong name.
    const std::map<int32_t, std::string> expected = {{1, "一"}, {2, "二"}};
    EXPECT_EQ(columns->getMapBtrColumn(), expected);
}

}  // namespace
