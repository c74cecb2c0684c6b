/*
 * Writes small XML tables for campaigns, stages, elite and team dungeons, arena scenes and battle
 * stories, then checks what the config singletons return for them. A table is read when
 * getInstance() first builds it, so a test writes its files and sets the device type before that
 * call, and calls configregistry::destroyAll() when it needs a fresh reading. Battle stories
 * differ: their instance starts empty and loadStory() brings in one file at a time. Repeated ids,
 * unknown ids, odd numbers and unusual file names are covered beside the plain rows.
 */
#include "Config/CampaignTables.h"
#include "ConfigTestSupport.h"

namespace {

class CampaignTablesTest : public ConfigTest {
protected:
    // The name is built from the id, so stage 103 must read back as 关103. The extra elements come
    // last, after the three fixed ones.
    static std::string stage(int battle, int id, const std::string& extra) {
        return el("battleId", battle) + el("scenarioId", id) + el("name", "关" + std::to_string(id)) + extra;
    }
    // nextId is simply id + 1, so the last line of a story points at a line that does not exist.
    static std::string storyLine(int id, const std::string& content) {
        return el("Id", id) + el("content", content) + el("duration", "2.5") + el("nextId", id + 1);
    }
};

// The first row of a repeated id stays, and an unknown id gets the general name 战役 rather than an
// empty text.
TEST_F(CampaignTablesTest, CampaignNames) {
    writeTable("battle_c.xml", "battle", {el("id", 1) + el("name", "黄巾之乱"), el("id", 1) + el("name", "dup")});
    ConfigCamp* t = ConfigCamp::getInstance();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getCampName(1), "黄巾之乱");
    EXPECT_EQ(t->getCampName(2), "战役");
}

struct StageCase {
    const char* element;
    const char* text;
    int device;
    // A pointer to member lets one loop check different string fields of LevelItem.
    std::string LevelItem::*field;
    const char* expected;
};

TEST_F(CampaignTablesTest, StageNameRules) {
    // A story name gains _c.xml unless it is 0.0, while a plain 0 still becomes 0_c.xml. Sounds
    // without a usable file name come out empty, as does s_1.0.mp3 with its two dots. On device
    // types 12 and 14 the first .png of a scene turns into _ip5.png, so bg_1.png.png becomes
    // bg_1_ip5.png.png; a scene without .png is left alone. plistBg gets _ip5.plist on type 13 but
    // plain .plist on 15 and 21, and plist stays without the suffix even on type 12.
    const StageCase cases[] = {
        {"story", "battle_story_3", 21, &LevelItem::story, "battle_story_3_c.xml"},
        {"story", "0.0", 21, &LevelItem::story, ""},
        {"story", "0", 21, &LevelItem::story, "0_c.xml"},
        {"battle_sound", "0", 21, &LevelItem::battle_sound, ""},
        {"battle_sound", "0.0", 21, &LevelItem::battle_sound, ""},
        {"battle_sound", "bgm", 21, &LevelItem::battle_sound, ""},
        {"battle_sound", "bgm_1.mp3", 21, &LevelItem::battle_sound, "bgm_1.mp3"},
        {"story_sound", "s_1.0.mp3", 21, &LevelItem::story_sound, ""},
        {"scene", "bg_1.png", 12, &LevelItem::scene, "bg_1_ip5.png"},
        {"scene", "bg_1.png", 21, &LevelItem::scene, "bg_1.png"},
        {"scene", "bg_1.png.png", 14, &LevelItem::scene, "bg_1_ip5.png.png"},
        {"scene", "bg_1", 11, &LevelItem::scene, "bg_1"},
        {"plistBg", "bg_1", 13, &LevelItem::plistBg, "bg_1_ip5.plist"},
        {"plistBg", "bg_1", 21, &LevelItem::plistBg, "bg_1.plist"},
        {"plistBg", "bg_1", 15, &LevelItem::plistBg, "bg_1.plist"},
        {"plist", "st", 12, &LevelItem::plist, "st.plist"},
    };
    for (const StageCase& c : cases) {
        // Without this, getInstance() would hand back the table built for the previous case and
        // the new row would not be read.
        configregistry::destroyAll();
        PlatformServices::setDeviceType(c.device);
        writeTable("scenario_c.xml", "scenario", {stage(1, 101, el(c.element, c.text))});
        ConfigLevels* t = ConfigLevels::getInstance();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getItem(101)->*c.field, c.expected) << c.element << " " << c.text << " " << c.device;
    }
}

// Stage 103 appears twice in campaign 1 to show that the item lookup and the campaign list treat
// repeats differently.
TEST_F(CampaignTablesTest, StagesAndCampaignLists) {
    writeTable("scenario_c.xml", "scenario",
               {stage(1, 103, el("enemy", "12.7") + el("force", "-3.5") + el("physical", 6) + el("scene", "bg.png")),
                stage(1, 101, el("enemy", "-4") + el("force", "nan")), stage(2, 201, ""),
                stage(1, 103, el("name", "dup"))});
    ConfigLevels* t = ConfigLevels::getInstance();
    ASSERT_NE(t, nullptr);
    const LevelItem* a = t->getItem(103);
    // Fractions are cut towards zero: 12.7 gives 12 and -3.5 gives -3, where rounding would give
    // 13 and -4.
    EXPECT_EQ(a->enemy, 12);
    EXPECT_EQ(a->force, -3);
    EXPECT_EQ(a->physical, 6);
    // The item keeps the first row; the later one named dup changes nothing here, though it still
    // adds an entry to the campaign's list.
    EXPECT_EQ(a->name, "关103");
    EXPECT_EQ(t->getItem(101)->enemy, 0);  // below the unsigned range: saturated
    EXPECT_EQ(t->getItem(101)->force, 0);  // NaN
    EXPECT_EQ(t->getLevelName(103), "关103");
    EXPECT_EQ(t->getLevelBg(103), "bg.png");
    EXPECT_EQ(t->getLevelName(9), "");
    EXPECT_EQ(t->getLevelBg(9), "");
    ASSERT_NE(t->levels(1), nullptr);
    EXPECT_EQ(*t->levels(1), (std::vector<int32_t>{103, 101, 103}));  // file order, duplicates too
    // Counts list entries, not distinct stages: 103, 101, 103 makes 3.
    EXPECT_EQ(t->levelsAmount(1), 3);
    EXPECT_EQ(t->levelsAmount(2), 1);
    // An unknown campaign has a null list but an amount of 0, so callers of levels() must test the
    // pointer before using it.
    EXPECT_EQ(t->levels(3), nullptr);
    EXPECT_EQ(t->levelsAmount(3), 0);
}

// Campaigns come from one file and stages from the other; if either is absent getInstance()
// returns null instead of a half-filled table.
TEST_F(CampaignTablesTest, EliteDungeonNeedsBothFiles) {
    writeTable("abilityinstance_c.xml", "abilityinstance",
               {el("id", 1) + el("name", "精英一") + el("plist", "e"), el("id", 2) + el("name", "精英二"),
                el("id", 1) + el("name", "dup")});
    writeTable("aiscenario_c.xml", "aiscenario",
               {stage(1, 1001, el("story", "0") + el("battle_sound", "bgm.mp3")), stage(1, 1002, ""), stage(2, 2001, "")});
    ConfigSFB* t = ConfigSFB::getInstance();
    ASSERT_NE(t, nullptr);
    // Three rows, but the repeated id 1 is not counted.
    EXPECT_EQ(t->campaignAmount(), 2);
    EXPECT_EQ(t->getCampName(1), "精英一");
    // Unlike ConfigCamp, an unknown campaign here has an empty name.
    EXPECT_EQ(t->getCampName(5), "");
    EXPECT_EQ(t->getCampaign(1)->plist, "e.plist");
    EXPECT_EQ(t->getCampaign(5), nullptr);
    EXPECT_EQ(t->levelsAmount(1), 2);
    EXPECT_EQ(t->getItem(1001)->battle_sound, "bgm.mp3");
    EXPECT_EQ(t->getItem(1001)->story, "0_c.xml");
    EXPECT_EQ(t->getLevelName(2001), "关2001");
    EXPECT_EQ(t->getCampMap().size(), 2u);
    EXPECT_EQ(t->getItemMap().size(), 3u);

    // The loaded instance has to go before the files change, otherwise the null checks below would
    // see the old table. The pointer t is not used after this.
    configregistry::destroyAll();
    removeFile("aiscenario_c.xml");
    EXPECT_EQ(ConfigSFB::getInstance(), nullptr);
    // Now the opposite case: stages are present and the campaign file is missing.
    removeFile("abilityinstance_c.xml");
    writeTable("aiscenario_c.xml", "aiscenario", {stage(1, 1001, "")});
    EXPECT_EQ(ConfigSFB::getInstance(), nullptr);
}

// Device type 11 shows which names take the _ip5 suffix in each table: team dungeons change scene
// and plistBg but not plist, while arena scenes change both background and plist.
TEST_F(CampaignTablesTest, TeamDungeonsAndArenaScenes) {
    PlatformServices::setDeviceType(11);
    writeTable("multiplayerinstance_c.xml", "multiplayerinstance",
               {el("id", 1) + el("name", "黄巾残党") + el("scene", "m.png") + el("plistBg", "mb") + el("plist", "m") +
                    el("battle_sound", "0.0"),
                el("id", 1) + el("name", "dup")});
    writeTable("pvpbattle_c.xml", "pvpbattle",
               {el("type", 1) + el("background", "p.png") + el("plist", "p") + el("sound", "s.mp3")});
    ConfigMFB* mfb = ConfigMFB::getInstance();
    ASSERT_NE(mfb, nullptr);
    EXPECT_EQ(mfb->getLevelName(1), "黄巾残党");
    EXPECT_EQ(mfb->getLevelName(2), "");
    EXPECT_EQ(mfb->getItem(1)->scene, "m_ip5.png");
    EXPECT_EQ(mfb->getItem(1)->plistBg, "mb_ip5.plist");
    EXPECT_EQ(mfb->getItem(1)->plist, "m.plist");
    EXPECT_EQ(mfb->getItem(1)->battle_sound, "");
    ConfigPVPBattle* pvp = ConfigPVPBattle::getInstance();
    ASSERT_NE(pvp, nullptr);
    EXPECT_EQ(pvp->getItem(1)->background, "p_ip5.png");
    EXPECT_EQ(pvp->getItem(1)->plist, "p_ip5.plist");
    EXPECT_EQ(pvp->getItem(1)->sound, "s.mp3");
    EXPECT_EQ(pvp->getItem(2), nullptr);
}

TEST_F(CampaignTablesTest, BattleStoriesLoadByNumberOrName) {
    writeTable("battle_story_3_c.xml", "battle_story_", {storyLine(1, "甲[n]乙"), storyLine(2, "丙"), storyLine(1, "dup")});
    writeTable("battle_story_4_c.xml", "battle_story_", {storyLine(7, "丁")});
    ConfigBStory* t = ConfigBStory::getInstance();
    ASSERT_NE(t, nullptr);
    // The instance exists before any story is loaded, and lookups then give null.
    EXPECT_EQ(t->getDialogAtIndex(1), nullptr);

    t->loadStory(3);
    ASSERT_NE(t->getDialogAtIndex(1), nullptr);
    // The marker [n] in the data becomes a line break, and the later line with the same id does
    // not replace this one.
    EXPECT_EQ(t->getDialogAtIndex(1)->content, "甲\n乙");
    EXPECT_FLOAT_EQ(t->getDialogAtIndex(1)->duration, 2.5f);
    EXPECT_EQ(t->getDialogAtIndex(2)->nextId, 3);

    removeFile("battle_story_3_c.xml");  // the same story again is not read again
    t->loadStory(3);
    // The file is gone, so a second reading would have failed and logged. No log line shows that
    // the loaded story was kept.
    EXPECT_EQ(logLinesWith("fail !!!!"), 0);
    EXPECT_NE(t->getDialogAtIndex(2), nullptr);

    t->loadStory("battle_story_4_c.xml");  // another story replaces every line
    EXPECT_EQ(t->getDialogAtIndex(1), nullptr);
    EXPECT_EQ(t->getDialogAtIndex(7)->content, "丁");
    EXPECT_EQ(t->loadedName(), "battle_story_4_c.xml");

    // Story 4 was loaded in between, so story 3 counts as new and its file is looked for again.
    t->loadStory(3);  // now missing: an empty story and the log line
    EXPECT_TRUE(t->getItemMap().empty());
    EXPECT_EQ(logLinesWith("load " + writable() + "battle_story_3_c.xml fail !!!!"), 1);
}

// Names with a path separator of either kind, a leading dot or an embedded zero byte are refused
// before a file is opened, and a refused name also empties the story loaded before.
TEST_F(CampaignTablesTest, StoryNamesFromDataNeverLeaveTheWritableDirectory) {
    // A story file placed outside the writable directory, next to it.
    writeFile("../outside_c.xml", tableXml("battle_story_", {{storyLine(1, "outside")}}));
    writeFile("sub/inner_c.xml", tableXml("battle_story_", {{storyLine(1, "inner")}}));
    writeFile(".hidden_c.xml", tableXml("battle_story_", {{storyLine(1, "hidden")}}));
    writeTable("battle_story_1_c.xml", "battle_story_", {storyLine(1, "ok")});
    ConfigBStory* t = ConfigBStory::getInstance();
    ASSERT_NE(t, nullptr);
    t->loadStory(1);
    for (const std::string name : {"../outside_c.xml", "sub/inner_c.xml", ".hidden_c.xml", "sub\\inner_c.xml",
                                   "/etc/passwd", "..", ""}) {
        t->loadStory(name);
        EXPECT_EQ(t->getDialogAtIndex(1), nullptr) << name;
    }
    // The explicit length 29 keeps the zero byte: 20 characters, the zero, then 8 more. Cut at the
    // zero, the name would be battle_story_1_c.xml, which exists and would load.
    t->loadStory(std::string("battle_story_1_c.xml\0/../../x", 29));
    EXPECT_EQ(t->getDialogAtIndex(1), nullptr);
    EXPECT_EQ(logLinesWith("fail !!!!"), 0);  // nothing was even tried
    // The refused names displaced story 1, so this call reads it again.
    t->loadStory(1);
    EXPECT_EQ(t->getDialogAtIndex(1)->content, "ok");
}

}  // namespace
