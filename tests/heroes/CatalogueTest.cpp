// The hero catalogue on its shipped layouts: the counts, the columns, the hero rows with their
// owned, locked and tavern states, the star rows, the quality and the taps.
#include <fstream>

#include "Config/ConfigTable.h"
#include "LoginFixture.h"
#include "ScreenFixture.h"
#include "Platform/PlatformLayer.h"
#include "support/PlayerView.h"
#include "support/RealHome.h"
#include "Platform/WidgetKinds.h"
#include "System/Hometown/HometownModels.h"
#include "System/Player/Player.h"
#include "System/Player/Warrior.h"
#include "System/Warrior/WarriorsBookLayer.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ScrollView.h"

namespace logintest {
namespace {

// Checks the hero catalogue against small config tables written for the test, so every expected
// count, position and star can be worked out from the numbers below. SetUp writes the tables,
// resets the loaded configuration, gives the player two heroes and fills the tavern's lists;
// open() then reaches the book through the real home scene. A row's status follows from both the
// owned heroes and the tavern's lists. This helper replaces the named file in the writable path,
// putting each row in an item element as it stands, without escaping, and the file is closed by
// the time it returns.
void writeTable(const std::string& file, const std::string& group, const std::vector<std::string>& rows) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n  <" + group + ">\n";
    for (const auto& row : rows) xml += "    <item>" + row + "</item>\n";
    xml += "  </" + group + ">\n</config>\n";
    std::ofstream(engine::FileUtils::getInstance()->getWritablePath() + file) << xml;
}

// Builds one book row. Attack and magic vary by hero, while the other coefficients are fixed, so
// defence is 2, hit 4, dodge 5 and crit 0 for each of them. %g keeps the quality short, 3.5 and
// not 3.500000.
std::string bookRow(int column, int hero, float quality, int attack, int magic) {
    char q[16];
    std::snprintf(q, sizeof q, "%g", static_cast<double>(quality));
    return "<column>" + std::to_string(column) + "</column><heroId>" + std::to_string(hero) + "</heroId><heroName>h" +
           std::to_string(hero) + "</heroName><quality>" + q + "</quality><headImage>head" + std::to_string(hero) +
           "</headImage><plist>heads</plist><skillId>7001</skillId><healthCoe>1</healthCoe><attackCoe>" +
           std::to_string(attack) + "</attackCoe><defenseCoe>2</defenseCoe><magicCoe>" + std::to_string(magic) +
           "</magicCoe><magicDefenseCoe>3</magicDefenseCoe><hitCoe>4</hitCoe><dodgeCoe>5</dodgeCoe><critCoe>0</critCoe>"
           "<des>酒馆招募</des>";
}

class CatalogueTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        installPlatformLayerKindFactory();
        installWidgetKindFactories();
        writeTable("bestiarumcolumn_c.xml", "bestiarumcolumn",
                   {"<column>1</column><name>武将</name>", "<column>2</column><name>谋士</name>"});
        // Column 1 lists 10003 before 10001 and 10002, so the tests can tell ordering by id from
        // the order in the table.
        writeTable("bestiarumheroinfo_c.xml", "bestiarumheroinfo",
                   {bookRow(1, 10003, 3.5f, 0, 5), bookRow(1, 10001, 4.25f, 7, 5), bookRow(1, 10002, 1.f, 3, 1),
                    bookRow(2, 10004, 2.f, 1, 1)});
        std::vector<std::string> heroes;
        // Six heroes, two more than the book has rows for; the book's total of 6 matches this
        // table. The colour runs from 1 to 6 with the id.
        for (int id = 10001; id <= 10006; ++id)
            heroes.push_back("<id>" + std::to_string(id) + "</id><name>n</name><color>" + std::to_string(id - 10000) +
                             "</color><head_small>s</head_small><plist>p</plist>");
        writeTable("hero_c.xml", "hero", heroes);
        writeTable("skill_c.xml", "skill",
                   {"<skillId>7001</skillId><level>1</level><des>d</des><name>火球</name><career>1</career>"
                    "<anger>10</anger><icon>fire.png</icon><scope>1</scope><plist>skills</plist>"});
        // Has to come after the last table is written: anything loaded earlier is dropped, so the
        // next lookup reads the new files.
        configregistry::destroyAll();
        Player* p = Player::getInstance();
        for (int id : {10001, 10002}) {
            auto w = std::make_unique<Warrior>();
            w->init();
            w->data.heroId = id;
            // Ownership passes to the player here, so w must not be touched afterwards.
            p->insertWarrior(std::move(w));
        }
        PubInfo* pub = PubInfo::getInstance();
        // The counts are set apart from the lists and need not agree with them: two are counted as
        // unlocked while the list names one. The total at the top uses the counts, the hero rows
        // use the lists.
        pub->unlockedCount = 2;
        pub->firedCount = 1;
        // 10002 is both owned and unlocked in the tavern, the case in which the row hides its
        // status label.
        pub->unlockedHeroes = {10002};
        S_WarriorData gone;
        gone.heroId = 10003;
        pub->firedHeroes = {gone};
        screen = PlatformLayer::create();
        harness::runScene(screen);
    }
    void TearDown() override {
        // The tables and the tavern data are global, so they are dropped here, or they would carry
        // over into the next test.
        configregistry::destroyAll();
        PubInfo::destroyInstance();
        LoginTest::TearDown();
    }

    // Opened the way a player opens it: the menu bar's catalogue entry (function 23) on the real
    // home scene.
    WarriorsBookLayer* open() {
        homecity::S_HomeScreen home;
        if (!realhome::open(home, {23})) return nullptr;
        // From here on screen is the real home layer, not the plain one from SetUp; the book is
        // its child, and the closing checks look there.
        screen = home.home;
        if (!realhome::pressMenuEntry(home.bar, "onWarriorsBook")) return nullptr;
        return dynamic_cast<WarriorsBookLayer*>(screen->getChildByTag(kTagWarriorsBookLayer));
    }
    // Finds a star by two tags, the row's and then the star's, from 1 to 5. The row must exist,
    // since its lookup is followed directly.
    static engine::Node* star(WarriorsBookLayer* book, int row, int n) {
        return book->nodeMain->getChildByTag(row)->getChildByTag(n);
    }
    static int shownStars(WarriorsBookLayer* book, int row) {
        int n = 0;
        // Each shown star adds 1, because true converts to 1 in the sum.
        for (int i = 1; i <= 5; ++i) n += player::shown(star(book, row, i));
        return n;
    }

    PlatformLayer* screen = nullptr;
};

TEST_F(CatalogueTest, CountsColumnsAndTheFirstColumnWithItsLowestHero) {
    WarriorsBookLayer* book = open();
    ASSERT_NE(book, nullptr);
    // Engine assertions are recorded as message boxes and do not stop the run, so they are looked
    // for here.
    for (const auto& b : engine::LogRecorder::messageBoxes()) EXPECT_NE(b.title, "Assert error") << b.text;
    EXPECT_EQ(player::shownText(book->ttfCurrWarriorCount), "5");  // 2 unlocked + 2 heroes + 1 fired
    EXPECT_EQ(player::shownText(book->ttfAllWarriorCount), "6");
    EXPECT_EQ(book->currentColumn(), 1);
    // The lowest id is chosen, although 10003 comes first in the table.
    EXPECT_EQ(book->shownHero(), 10001);
    engine::Node* columns = book->svColumn->getContainer();
    ASSERT_EQ(columns->childrenCount(), 2u);
    const float columnHeight = book->svColumn->getContainerSize().height;
    EXPECT_FLOAT_EQ(columnHeight, book->svColumn->getViewSize().height);
    // Columns are 90 apart, the first 60 below the top, so the second lies at 150.
    EXPECT_FLOAT_EQ(columns->getChildByTag(1)->getPosition().y, columnHeight - 60);
    EXPECT_FLOAT_EQ(columns->getChildByTag(2)->getPosition().y, columnHeight - 150);
    EXPECT_EQ(player::shownText(columns->getChildByTag(2)->childAt(WarriorsBookLayer::kColumnName)), "谋士");

    // Three heroes in a 500-point view: the container keeps the view's height, rows from the top.
    engine::Node* heroes = book->svList->getContainer();
    ASSERT_EQ(heroes->childrenCount(), 3u);
    const float height = book->svList->getContainerSize().height;
    EXPECT_FLOAT_EQ(height, book->svList->getViewSize().height);
    EXPECT_FLOAT_EQ(book->svList->getContentOffset().y, 0.f);
    // Rows are 120 apart: in a view 500 high they lie at 380, 260 and 140. The three need 360,
    // less than the view, so the offset stays 0.
    EXPECT_FLOAT_EQ(heroes->getChildByTag(10001)->getPosition().y, height - 120);
    EXPECT_FLOAT_EQ(heroes->getChildByTag(10002)->getPosition().y, height - 240);
    EXPECT_FLOAT_EQ(heroes->getChildByTag(10003)->getPosition().y, height - 360);
    EXPECT_TRUE(player::shown(heroes->getChildByTag(10001)->childAt(WarriorsBookLayer::kHeroHighlight)));
    EXPECT_FALSE(player::shown(heroes->getChildByTag(10002)->childAt(WarriorsBookLayer::kHeroHighlight)));
}

TEST_F(CatalogueTest, OwnedLockedAndTavernHeroes) {
    WarriorsBookLayer* book = open();
    ASSERT_NE(book, nullptr);
    engine::Node* heroes = book->svList->getContainer();
    struct Case {
        int hero;
        bool label;
        const char* text;
        engine::Color3B labelColour;
        engine::Color3B head;
    } const cases[] = {
        {10001, true, "已招募", {0, 255, 0}, {255, 255, 255}},
        {10002, false, "已招募", {0, 255, 0}, {255, 255, 255}},  // owned and unlocked in the tavern
        {10003, false, "未解锁", {255, 0, 0}, {255, 255, 255}},  // fired in the tavern
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hero);
        engine::Node* row = heroes->getChildByTag(c.hero);
        engine::Node* status = row->childAt(WarriorsBookLayer::kHeroStatus);
        EXPECT_EQ(player::shown(status), c.label);
        // A hidden label still holds the status the row shows when the label is shown again.
        EXPECT_EQ(c.label ? player::shownText(status) : harness::textOf(status), c.text);
        EXPECT_EQ(status->getColor(), c.labelColour);
        EXPECT_EQ(row->childAt(WarriorsBookLayer::kHeroHead)->getColor(), c.head);
    }
    // Without its entry in the fired list, 10003 is neither owned nor known to the tavern. The
    // list has to be filled again for that to show, and the row is then looked up afresh: grey
    // head, label visible.
    PubInfo::getInstance()->firedHeroes.clear();
    book->setWarriorListWithColumnNum(1);
    engine::Node* locked = book->svList->getContainer()->getChildByTag(10003);
    EXPECT_EQ(locked->childAt(WarriorsBookLayer::kHeroHead)->getColor(), (engine::Color3B{100, 100, 100}));
    EXPECT_TRUE(player::shown(locked->childAt(WarriorsBookLayer::kHeroStatus)));
}

TEST_F(CatalogueTest, StarsQualityAndTheOtherHeroByTap) {
    WarriorsBookLayer* book = open();
    ASSERT_NE(book, nullptr);
    // 10001: attack 7 (five), magic 5 (five), crit 0 (none), dodge 5.
    EXPECT_EQ(shownStars(book, 20), 5);
    EXPECT_EQ(shownStars(book, 21), 5);
    // Row 22 shows the defence coefficient, fixed at 2 in bookRow. A value is drawn as that many
    // stars, up to five.
    EXPECT_EQ(shownStars(book, 22), 2);
    EXPECT_EQ(shownStars(book, 26), 0);
    EXPECT_EQ(player::shownText(book->ttfQuality), "4.25");
    EXPECT_EQ(player::shownText(book->ttfGetTips), "酒馆招募");
    EXPECT_TRUE(player::shown(book->sprWarriorSkill));

    ASSERT_TRUE(player::tap(book->svList->getContainer()->getChildByTag(10003)->childAt(WarriorsBookLayer::kHeroHead)));
    EXPECT_EQ(book->shownHero(), 10003);
    // 10003 has an attack of 0, so the five stars lit for 10001 must all be put out again when the
    // hero changes.
    EXPECT_EQ(shownStars(book, 20), 0);
    // The label has two decimals, so the table's 3.5 is shown as 3.50.
    EXPECT_EQ(player::shownText(book->ttfQuality), "3.50");
    // The highlight must leave the old row when another hero is chosen.
    EXPECT_FALSE(player::shown(book->svList->getContainer()->getChildByTag(10001)->childAt(WarriorsBookLayer::kHeroHighlight)));

    // The skill icon opens the skill panel; a tap elsewhere hides it.
    ASSERT_TRUE(player::tap(book->sprWarriorSkill));
    EXPECT_TRUE(player::shown(book->nodeSkillInfo));
    // Its range diagram (position 25) lights the single target's cell.
    EXPECT_EQ(litRangeCells(book->nodeSkillInfo->childAt(25)), (std::vector<int>{4}));
    player::tap(engine::Point(900, 300));
    EXPECT_FALSE(player::shown(book->nodeSkillInfo));

    // The other column.
    ASSERT_TRUE(player::tap(book->svColumn->getContainer()->getChildByTag(2)->childAt(WarriorsBookLayer::kColumnButton)));
    EXPECT_EQ(book->currentColumn(), 2);
    // Changing the column also changes the hero shown; 10004 is the sole hero of column 2.
    EXPECT_EQ(book->shownHero(), 10004);

    ASSERT_TRUE(player::press("onClose"));
    EXPECT_EQ(screen->getChildByTag(kTagWarriorsBookLayer), nullptr);
    // Closing the book must hand touches back to the home layer, or the home screen would stay
    // dead beneath it.
    EXPECT_TRUE(screen->isAcceptTouch());
}

}  // namespace
}  // namespace logintest
