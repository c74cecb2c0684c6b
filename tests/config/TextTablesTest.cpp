/*
 * Checks the tables that mostly carry text: error messages, tips, tutorial steps, button openings,
 * channel settings and city cells. Besides plain lookups it covers how stored texts are parsed
 * into numbers, points and rectangles, and which text stands in for a missing entry. A loaded
 * table stays in memory, so tests that change a file, the device type or the device's files call
 * destroyAll first and then fetch the instance again. The tutorial tests share one helper that
 * builds a full row.
 */
#include "Config/ConfigUgCity.h"
#include "Config/TextTables.h"
#include "ConfigTestSupport.h"

namespace {

class TextTablesTest : public ConfigTest {};

TEST_F(TextTablesTest, ErrorTextsAreReadByAttributePosition) {
    // The first attribute is the code and the second the message, whatever they are called, so the
    // row with id and text loads like the others. A lone attribute gives an empty message, a
    // repeated code keeps its first message, and "12abc" is read as 12 from its leading digits.
    writeFile("errordes.xml",
              "<errordes>\n"
              "  <item code=\"1\" des=\"参数错误\"/>\n"
              "  <item id=\"2\" text=\"银币不足[n]请充值\"/>\n"
              "  <item code=\"3\"/>\n"
              "  <item code=\"1\" des=\"dup\"/>\n"
              "  <item code=\"12abc\" des=\"  spaced  text \"/>\n"
              "</errordes>\n");
    ConfigError* t = ConfigError::getInstance();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getErrorMessage(1), "参数错误");
    EXPECT_EQ(t->getErrorMessage(2), "银币不足[n]请充值");  // taken as stored
    EXPECT_EQ(t->getErrorMessage(3), "");
    EXPECT_EQ(t->getErrorMessage(12), "  spaced  text ");
    // An unknown code, negative ones included, gives a readable message that ends with the number
    // instead of an empty text.
    EXPECT_EQ(t->getErrorMessage(123), "未知错误: 123");
    EXPECT_EQ(t->getErrorMessage(-7), "未知错误: -7");
}

TEST_F(TextTablesTest, ErrorTableFailsOnAnItemWithoutAttributes) {
    writeFile("errordes.xml", "<errordes><item code=\"1\" des=\"a\"/><item/></errordes>");
    // One item without attributes rejects the whole file, even though the item before it is good.
    EXPECT_EQ(ConfigError::getInstance(), nullptr);
    writeFile("errordes.xml", "<errordes><item code=\"1\" des=\"a\"/></errordes>");
    ASSERT_NE(ConfigError::getInstance(), nullptr);  // tried again
}

TEST_F(TextTablesTest, Tips) {
    std::vector<std::string> rows;
    for (int i = 1; i <= 40; ++i) rows.push_back(el("tipsId", i) + el("tipsDes", "tip" + std::to_string(i)));
    writeTable("littletips_c.xml", "littletips", rows);
    ConfigTips* t = ConfigTips::getInstance();
    ASSERT_NE(t, nullptr);
    // The lower bound is 1 in all three parts of this test, whatever the rows say. Only the upper
    // bound follows the data.
    EXPECT_EQ(t->getMinId(), 1);
    EXPECT_EQ(t->getMaxId(), 40);
    EXPECT_EQ(t->getItem(3)->tipsDes, "tip3");

    // Without this the 40 loaded tips would still be served and the new file never read. The
    // checks after it call getInstance again instead of using t.
    configregistry::destroyAll();
    rows.clear();
    for (int i = 5; i <= 9; ++i) rows.push_back(el("tipsId", i));
    writeTable("littletips_c.xml", "littletips", rows);
    // Ids 1 to 4 lie inside the reported range but have no row, so code that picks an id between
    // the bounds can land on a gap.
    EXPECT_EQ(ConfigTips::getInstance()->getMinId(), 1);
    EXPECT_EQ(ConfigTips::getInstance()->getMaxId(), 9);

    configregistry::destroyAll();
    writeTable("littletips_c.xml", "littletips", {});
    // An empty table still loads, and its range runs from 1 to 0, with the minimum above the
    // maximum.
    EXPECT_EQ(ConfigTips::getInstance()->getMinId(), 1);
    EXPECT_EQ(ConfigTips::getInstance()->getMaxId(), 0);
}

// Builds one complete tutorial row. Some values are odd on purpose: rectVisible is 2, fingerPos is
// no point at all, the second pair of boardRect lacks a number, and maskRect has spaces between
// its parts.
std::string step(int id) {
    return el("Id", id) + el("type", 2) + el("content", "点击[n]这里") + el("contentSize", "{300, 120}") +
           el("pointTo", "{480,320}") + el("touchRect", "{{10,20},{80,60}}") + el("rectVisible", 2) +
           el("trainerPos", "{1.5,2}") + el("fingerPos", "not a point") + el("boardRect", "{{1,2},{3}}") +
           el("maskRect", "{ { 4 , 6 } , { 8 , 10 } }") + el("skipEnable", 1) + el("param3", "tavern") + el("nextId", id + 1);
}

TEST_F(TextTablesTest, TutorialStepsAndTheirGeometry) {
    // The last row repeats Id 1 with type 9, so reading type 2 below shows that the first row is
    // kept.
    writeTable("tutorial_c.xml", "tutorial", {step(1), el("Id", 2) + el("rectVisible", 1), el("Id", 1) + el("type", 9)});
    ConfigTutorial* t = ConfigTutorial::getInstance();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->containItem(1));
    EXPECT_FALSE(t->containItem(3));
    EXPECT_EQ(t->getItem(3), nullptr);
    const ItemTutorial* s = t->getItem(1);
    EXPECT_EQ(s->type, 2);
    // The mark [n] becomes a line break here, unlike in the error texts, where it is left as
    // written.
    EXPECT_EQ(s->content, "点击\n这里");
    EXPECT_FLOAT_EQ(s->contentSize.width, 300);
    EXPECT_FLOAT_EQ(s->contentSize.height, 120);
    EXPECT_FLOAT_EQ(s->pointTo.x, 480);
    EXPECT_FLOAT_EQ(s->touchRect.origin.y, 20);
    EXPECT_FLOAT_EQ(s->touchRect.size.width, 80);
    EXPECT_FALSE(s->rectVisible);  // only 1 reads as true
    EXPECT_TRUE(s->skipEnable);
    EXPECT_FLOAT_EQ(s->trainerPos.x, 1.5f);
    EXPECT_FLOAT_EQ(s->fingerPos.x, 0);  // malformed texts give zero values
    EXPECT_FLOAT_EQ(s->boardRect.size.width, 0);
    // Spaces around braces and commas do not spoil a rectangle, so the last number, 10, still
    // arrives as the height.
    EXPECT_FLOAT_EQ(s->maskRect.size.height, 10);
    EXPECT_EQ(s->param3, "tavern");
    EXPECT_TRUE(t->getItem(2)->rectVisible);
    // A flag whose element is absent reads as false.
    EXPECT_FALSE(t->getItem(2)->skipEnable);
}

TEST_F(TextTablesTest, TutorialFileDependsOnTheDevice) {
    // Each file holds a single, different id, so the id found tells which file was read, and the
    // size of 1 shows that the files are not merged.
    writeTable("tutorial_c.xml", "tutorial", {el("Id", 1)});
    writeTable("tutorial_5_c.xml", "tutorial_", {el("Id", 5)});
    writeTable("tutorial_pad_c.xml", "tutorial_pad", {el("Id", 15)});
    // The codes sit at the edges of the ranges: 11 and 14 read the "_5" file, 15 and 17 the "_pad"
    // file, and 10, 18 and 21 the plain one.
    struct Case {
        int device, id;
    } cases[] = {{21, 1}, {10, 1}, {11, 5}, {14, 5}, {15, 15}, {17, 15}, {18, 1}};
    for (const Case& c : cases) {
        // The file is chosen while the table loads, so the old table has to go and the device type
        // has to be set before getInstance.
        configregistry::destroyAll();
        PlatformServices::setDeviceType(c.device);
        ConfigTutorial* t = ConfigTutorial::getInstance();
        ASSERT_NE(t, nullptr) << c.device;
        EXPECT_TRUE(t->containItem(c.id)) << c.device;
        EXPECT_EQ(t->getItemMap().size(), 1u) << c.device;
    }
    configregistry::destroyAll();
    PlatformServices::setDeviceType(12);
    removeFile("tutorial_5_c.xml");
    // Device 12 needs the "_5" file. With that file gone the load fails, although tutorial_c.xml
    // is still there: there is no fallback to the plain file.
    EXPECT_EQ(ConfigTutorial::getInstance(), nullptr);
}

TEST_F(TextTablesTest, TutorialGeometryIsHalvedForDoubleSizeArt) {
    writeTable("tutorial_c.xml", "tutorial", {step(1)});
    // Set before the first getInstance, so the table is loaded with the setting in force and its
    // items hold halved values.
    configrules::setResourceRetina(true);
    const ItemTutorial* s = ConfigTutorial::getInstance()->getItem(1);
    EXPECT_FLOAT_EQ(s->contentSize.width, 150);
    EXPECT_FLOAT_EQ(s->pointTo.y, 160);
    EXPECT_FLOAT_EQ(s->touchRect.origin.x, 5);
    EXPECT_FLOAT_EQ(s->touchRect.size.height, 30);
    EXPECT_FLOAT_EQ(s->maskRect.origin.y, 3);
    // Halving keeps fractions: 1.5 becomes 0.75 and is not rounded to a whole number.
    EXPECT_FLOAT_EQ(s->trainerPos.x, 0.75f);
}

TEST_F(TextTablesTest, FunctionOpeningAndChannels) {
    writeTable("buttonopen_c.xml", "buttonopen",
               {el("buttonId", 1) + el("buttonName", "竞技场") + el("plist", "main-ui"), el("buttonId", 1) + el("buttonName", "dup")});
    writeTable("biz_c.xml", "biz",
               {el("type", 12) + el("appId", "100001") + el("appKey", "k") + el("updateURL", "http://u") +
                    el("BillNo", "http://b") + el("BBS", "0"),
                el("type", 21) + el("BBS", "0.0"), el("type", 22) + el("BBS", "http://bbs")});
    ConfigFuncOpen* funcs = ConfigFuncOpen::getInstance();
    ASSERT_NE(funcs, nullptr);
    // The second row for button 1 is named "dup" and is ignored.
    EXPECT_EQ(funcs->getItem(1)->buttonName, "竞技场");
    EXPECT_EQ(funcs->getItem(1)->plist, "main-ui.plist");
    EXPECT_EQ(funcs->getItem(2), nullptr);

    ConfigBIZ* biz = ConfigBIZ::getInstance();
    ASSERT_NE(biz, nullptr);
    EXPECT_EQ(biz->getAppId(12), "100001");
    // A missing channel gives "-1" as its app id, while the other getters answer with an empty
    // string, so one emptiness test does not cover them all.
    EXPECT_EQ(biz->getAppId(13), "-1");
    EXPECT_EQ(biz->getAppKey(12), "k");
    EXPECT_EQ(biz->getAppKey(13), "");
    EXPECT_EQ(biz->getCheckUpdateURL(12), "http://u");
    EXPECT_EQ(biz->getCheckUpdateURL(13), "");
    EXPECT_EQ(biz->getBillNoURL(12), "http://b");
    EXPECT_EQ(biz->getBillNoURL(13), "");
    // The texts "0" and "0.0" both mean that a channel has no such address, and they read the same
    // as an absent one.
    EXPECT_EQ(biz->getBBSURL(12), "");
    EXPECT_EQ(biz->getBBSURL(21), "");
    EXPECT_EQ(biz->getBBSURL(22), "http://bbs");
}

TEST_F(TextTablesTest, UndergroundCityCells) {
    writeTable("richman_c.xml", "richman",
               {el("id", 1) + el("plist", "ug") + el("icon", "cell_1.png") + el("des", "起点"),
                el("id", 2) + el("plist", "ug.plist") + el("icon", "cell_2"), el("id", 1) + el("icon", "dup")});
    ConfigUgCity* t = ConfigUgCity::getInstance();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getItem(1)->plist, "ug.plist");
    EXPECT_EQ(t->getItem(1)->icon, "cell_1.png");
    EXPECT_EQ(t->getItem(1)->des, "起点");
    EXPECT_EQ(t->getItem(2)->plist, "ug.plist");
    // A bare icon name gains ".icon" here, not the ".png" that buff icons get, and a name that
    // already ends in ".png" is left alone.
    EXPECT_EQ(t->getItem(2)->icon, "cell_2.icon");
    EXPECT_EQ(t->getItem(3), nullptr);
    // The loaded table would go on answering after its file is removed, so it is destroyed first
    // to force a new load, which then fails.
    configregistry::destroyAll();
    removeFile("richman_c.xml");
    EXPECT_EQ(ConfigUgCity::getInstance(), nullptr);
}

}  // namespace
