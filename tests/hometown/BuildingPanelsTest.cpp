// The building panels on their own: the figures they show from the models and tables, the market's
// and the alchemy slider's amounts, the countdowns and the laboratory's study time.
#include "AlchemyLayout.h"
#include "TabledSites.h"
#include "Network/ResponseHelpers.h"
#include "System/Hometown/AlchemyLayer.h"
#include "System/Hometown/HouseLayer.h"
#include "System/Hometown/LabLayer.h"
#include "System/Hometown/MarketLayer.h"
#include "System/Hometown/QuarryLayer.h"
#include "engine/Log.h"
#include "engine/ScrollView.h"
#include "Config/CityTables.h"

#include <algorithm>
#include <limits>

namespace economytest {
namespace {

using logintest::BodyBuilder;
using BuildingPanels = PanelTest;

// The panels a site opens, opened by a touch on it.
class SitePanels : public TabledSitesTest {
protected:
    static constexpr int kHouse = 101;
    static std::string text(engine::Node* n) { return player::shownText(n); }
};

// A house's panel opened by a touch on its site, the building check answered at each level.
TEST_F(SitePanels, HouseFiguresByLevel) {
    struct Case {
        int level;
        const char *levelText, *cur, *now, *next;
    } cases[] = {
        {0, "0", "0/0", "0", "100"},      // level 0: the level-1 row's output as the next value
        {2, "2", "10/200", "200", "300"},
        {3, "3", "15/300", "300", "300"},  // the top: the clamped last row, next equals now
    };
    m_cost = 900;
    m_time = 3725;
    openCity();
    ASSERT_NE(map, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Player::getInstance()->silver = 4321;
        engine::Point site;
        ASSERT_TRUE(logintest::sitePoint(m_home, map, kHouse, site));
        auto* panel = dynamic_cast<HouseLayer*>(openSite(kHouse, kTagHouseLayer, c.level));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(text(panel->ttfLevel), c.levelText);
        EXPECT_EQ(text(panel->ttfcurOutput), c.cur);
        EXPECT_EQ(text(panel->ttfnowOutput), c.now);
        EXPECT_EQ(text(panel->ttfnextOutput), c.next);
        EXPECT_EQ(text(panel->ttfcostSilver), "900");
        EXPECT_EQ(text(panel->ttfSilver), "4321");
        EXPECT_EQ(text(panel->ttfTime), "1:02:05");
        // The city under the panel takes no touch while it is open.
        EXPECT_FALSE(player::reaches(site, map));
        close(panel);
    }
}

TEST_F(BuildingPanels, QuarryRefreshPulsesAndStopsOnClose) {
    QuarryInfo* m = QuarryInfo::getInstance();
    QuarryLayer* panel = open(QuarryLayer::layer(), 1);
    ASSERT_NE(panel, nullptr);
    // Level 0 has no row: nothing is written, nothing pulses.
    harness::advance(0.5);
    EXPECT_EQ(text(panel->ttfOutput), "0");
    EXPECT_EQ(panel->ttfLevel->numberOfRunningActions(), 0u);

    m->level = 1;
    m->upgradeCost = 77;
    harness::advance(0.25);
    EXPECT_EQ(text(panel->ttfLevel), "1");
    EXPECT_EQ(text(panel->ttfNowOp), "10");
    EXPECT_EQ(text(panel->ttfNextOp), "20");
    EXPECT_EQ(text(panel->ttfCostSilver), "77");
    EXPECT_EQ(text(panel->ttfTime), "1:02:05");
    EXPECT_GT(panel->ttfLevel->numberOfRunningActions(), 0u);

    panel->retain();
    // No site of the city opens this panel (the quarry's site opens the magic-stone workshop), so no
    // player reaches its close button: the closing is asked for directly.
    panel->onClose();
    EXPECT_FALSE(panel->isScheduled(&QuarryLayer::upDateInfo));
    EXPECT_TRUE(m_layer->isAcceptTouch());
    harness::advance(0.5);
    EXPECT_EQ(panel->getParent(), nullptr);
    panel->release();
}

// The market's trade page opened by a touch on its site (its price check answered with the
// traded volume and the price), the sliders moved by a finger on their tracks.
class MarketSliders : public SitePanels {
protected:
    MarketLayer* market(int traded, float price, int silver, int reiki, int level) {
        Player* p = Player::getInstance();
        p->silver = silver;
        p->medicine = reiki;
        p->level = static_cast<int16_t>(level);
        m_level = 3;
        MarketLayer* panel = openMarket(BodyBuilder().i32(kOwner).f32(price).i32(traded).i32(2));
        if (panel && !player::pressIn(panel, "onBusiness")) return nullptr;
        return panel;
    }
    // A finger put down on the track at that fraction of its width and lifted.
    static void slide(engine::Node* track, float fraction) {
        const engine::Size size = track->getContentSize();
        const float x = std::clamp(fraction * size.width, 0.5f, size.width - 0.5f);
        player::tap(track->convertToWorldSpace(engine::Point(x, size.height * 0.5f)));
    }
};

TEST_F(MarketSliders, SlidersSnapToSteps) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        int traded;
        float price;
        int silver, reiki, level;
        float fraction;
        int buy, sell;
        const char* buyCost;
    } cases[] = {
        {"250 left, full", 750, 1.f, 100000, 100000, 10, 1.f, 200, 200, "200"},
        {"250 left, half", 750, 1.f, 100000, 100000, 10, 0.5f, 100, 100, "100"},
        {"silver limits the buy", 0, 0.5f, 1000, 100000, 10, 1.f, 1000, 1000, "500"},
        {"nothing left", 1000, 1.f, 100000, 100000, 10, 1.f, 0, 0, "0"},
        {"no price: NaN", 0, nan, 100000, 100000, 10, 1.f, 0, 0, "0"},
        {"no price: infinite", 0, inf, 100000, 100000, 10, 1.f, 0, 0, "0"},
        {"no price: negative", 0, -2.f, 100000, 100000, 10, 1.f, 0, 0, "0"},
        {"huge price", 0, 1e30f, 100000, 100000, 10, 1.f, 0, 1000, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarketLayer* panel = market(c.traded, c.price, c.silver, c.reiki, c.level);
        ASSERT_NE(panel, nullptr);
        slide(panel->sprBg01, c.fraction);
        slide(panel->sprBg02, c.fraction);
        EXPECT_EQ(panel->buyAmount, c.buy);
        EXPECT_EQ(panel->sellAmount, c.sell);
        EXPECT_EQ(text(panel->ttfAsilver), c.buyCost);
        close(panel);
    }
}

TEST_F(MarketSliders, MaximaBlackMarketAndLabels) {
    // 5000 left, 1000 silver, price 0.5: the maximum is what the silver buys.
    MarketLayer* panel = market(-4000, 0.5f, 1000, 0, 10);
    ASSERT_NE(panel, nullptr);
    slide(panel->sprBg01, 1);
    EXPECT_EQ(panel->lastMax, 2000);

    // Black market at level 30 with 2900 silver: 96 units for 2880.
    Player::getInstance()->silver = 2900;
    Player::getInstance()->level = 30;
    slide(panel->sprBg03, 1);
    EXPECT_EQ(panel->blackAmount, 96);
    EXPECT_EQ(text(panel->ttfCgetReiki), "96");
    EXPECT_EQ(text(panel->ttfCsilver), "2880");
    // Level 0 counts as 1.
    Player::getInstance()->level = 0;
    slide(panel->sprBg03, 1);
    EXPECT_EQ(panel->blackAmount, 2900 / 1000 * 1000);

    EXPECT_EQ(MarketLayer::setMillionsData(1234567), "123万");
    EXPECT_EQ(MarketLayer::setMillionsData(999999), "999999");
    // A maximum under 100 has no step: 0, with nothing divided.
    EXPECT_EQ(MarketLayer::getAverageValues(99, 0.5f), 0);
    EXPECT_EQ(MarketLayer::getAverageValues(250, 0.f), 100);

    // The two price texts: a new price check shows the seconds to the next price, the trade tab
    // opened again the price.
    send(40109, BodyBuilder().i32(kOwner).f32(2.756f).i32(-4000).i32(2));
    EXPECT_EQ(text(panel->ttfunitPrice), "2");
    ASSERT_TRUE(player::pressIn(panel, "onState"));
    ASSERT_TRUE(player::pressIn(panel, "onBusiness"));
    EXPECT_EQ(text(panel->ttfunitPrice), "2.76");
}

TEST_F(MarketSliders, WithoutModelIdsNothingChanges) {
    MarketLayer* panel = market(0, 1.f, 100000, 100000, 10);
    ASSERT_NE(panel, nullptr);
    slide(panel->sprBg01, 1);
    const int before = panel->buyAmount;
    // A price check without an owner.
    send(40109, BodyBuilder().i32(0).f32(1.f).i32(900).i32(2));
    slide(panel->sprBg01, 1);
    ASSERT_TRUE(player::pressIn(panel, "onState"));
    EXPECT_EQ(panel->buyAmount, before);
    EXPECT_EQ(panel->getMaxCounts(), 0);
}

TEST(AlchemySteps, RawValuesRoundUp) {
    const struct {
        float raw;
        int chosen;
    } cases[] = {{4500, 5000}, {450, 500}, {45000, 50000}, {100, 100}, {10000, 10000}, {1000.5f, 1000}, {1200, 2000}};
    for (const auto& c : cases) EXPECT_EQ(AlchemyLayer::roundUpChosen(c.raw), c.chosen) << c.raw;
}

// The game never opens the alchemy panel (its site opens the smelting): no player reaches it, so it
// stands on the bare layer.
TEST_F(BuildingPanels, AlchemyNearlyFullAndTopLevel) {
    prepareAlchemy(temp(), 1);
    Player::getInstance()->medicine = 950;  // 50 below the maximum of 1000
    Player::getInstance()->reikiStock = 500;
    AlchemyLayer* panel = open(AlchemyLayer::layer(), kTagAlchemyLayer);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(text(panel->ttfaddHp), "100");
    EXPECT_EQ(text(panel->ttfcostReiki), "10");
    EXPECT_FLOAT_EQ(panel->proSprite->getScaleX(), 1.f);
    EXPECT_EQ(text(panel->ttfnextBlood), "2000");

    // A table without the next level's row.
    temp().write("writable/alchemy_c.xml", tableXml("alchemy", {"<level>1</level><maxHP>1000</maxHP>",
                                                                "<level>3</level><maxHP>3000</maxHP>"}));
    ConfigAlchemy::destroyInstance();
    panel->upDateInfo(0);
    EXPECT_EQ(text(panel->ttfnextBlood), "已达最高级!");
}

TEST(LabStudyTime, FactorAndStoredTime) {
    const struct {
        int stored, cooling, k, shown;
    } cases[] = {{77, 3600, 2, 4320}, {77, 3600, 0, 77}, {77, 3600, -1, 77}, {5, 100, 1, 110}};
    for (const auto& c : cases) EXPECT_EQ(LabLayer::studyTime(c.stored, c.cooling, c.k), c.shown) << c.k;
}

// The institute opened by a touch on its site, its technologies the answer to the site's request.
TEST_F(SitePanels, LabListCountdownAndRows) {
    // The study factor is the one the last study reply gave.
    LabInfo::getInstance()->factor = 2;
    // Level 0 is listed with its level-1 picture; technology 9 has no row and ends the list.
    auto* panel = dynamic_cast<LabLayer*>(openSiteAnswered(
        120, kTagLabLayer, 20111, 40111,
        BodyBuilder().i32(2).u8(3).i32(1).i32(1).i32(500).i32(2).i32(0).i32(0).i32(9).i32(1).i32(0)));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(player::pressIn(panel, "onLab"));
    LabInfo* m = LabInfo::getInstance();
    auto* view = dynamic_cast<engine::ScrollView*>(panel->svSience);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getContainer()->getChildren().size(), 2u);
    EXPECT_EQ(text(panel->ttfneedTime), "1:12:00");
    EXPECT_EQ(m->technologyCount, 3);
    // The countdown has run while the panel slid in; it ends at 0 and stops.
    stepSeconds(3.1);
    EXPECT_EQ(m->researchSeconds, 0);
    EXPECT_EQ(text(panel->ttftotalTime), "00:00");
    EXPECT_FALSE(panel->isScheduled(&LabLayer::countDownTime));
}

TEST_F(SitePanels, AMissingMemberRaisesTheBoxAndThePanelRuns) {
    openCity();
    ASSERT_NE(map, nullptr);
    temp().write("writable/Build-house.ccbi",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<layout version=\"1\"><layer class=\"HouseLayer\" "
                 "size=\"960,640\"><label member=\"ttfLevel\" text=\"x\"/></layer></layout>\n");
    engine::FileUtils::getInstance()->clearSearchPaths();
    engine::FileUtils::getInstance()->addSearchPath(temp().writable());
    engine::FileUtils::getInstance()->addSearchPath(GAME_RESOURCES_DIR);
    const int before = asserts();
    auto* panel = dynamic_cast<HouseLayer*>(openSite(kHouse, kTagHouseLayer, 4));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(asserts() - before, 6);
    // The upgrade reply's refresh skips what is missing.
    send(40107, BodyBuilder().i32(kOwner).i32(HometownLayer::buildIdOfTag(kHouse)).i32(5).i32(700).i32(90));
    EXPECT_EQ(text(panel->ttfLevel), "x");
}

}  // namespace
}  // namespace economytest
