// The occupation pop-up opened where the game opens it, on a real connection to the scripted game
// server with the shipped layouts and the engine's clock stepped: a touch on a mine, a spirit vein or
// a castle of a map's page, on a row of the rival list, or on the economy button of the world map's
// info panel; its buttons pressed by touch.
#include <array>
#include <string>
#include <vector>

#include "Common/Tips.h"
#include "Common/TipsSmall.h"
#include "Config/CampaignTables.h"
#include "MapReplies.h"
#include "MinesFixture.h"
#include "RivalPopup.h"
#include "Network/AppConnect.h"
#include "System/Area/AreaLayer.h"
#include "System/Area/AreaNewScene.h"
#include "System/Area/AreaScene.h"
#include "System/Area/MineLayer.h"
#include "System/Area/SpiritLayer.h"
#include "System/Battle/Battle.h"
#include "System/Hometown/HometownScene.h"
#include "System/Mail/Email.h"
#include "System/Mail/SendEmailLayer.h"
#include "System/WorldMap/WorldMapInfoLayer.h"
#include "System/WorldMap/WorldMapLayer.h"
#include "System/WorldMap/WorldMapScene.h"
#include "engine/Button.h"
#include "engine/Clock.h"

namespace minestest {
namespace {

std::string mapRow(int id, int status) {
    return row({{"id", std::to_string(id)}, {"type", "地图" + std::to_string(id)}, {"status", std::to_string(status)},
                {"showLevel", "1"}, {"level", "1"}, {"maxLevel", "80"}, {"des", "null"}, {"des1", "null"},
                {"des2", "null"}, {"headPic", "map_" + std::to_string(id) + ".png"}});
}

class OccupationPopupTest : public MinesTest {
protected:
    void SetUp() override {
        MinesTest::SetUp();
        Player* p = Player::getInstance();
        p->countryId = 1;
        p->level = 35;
        p->worldMapId = 2;
        p->areaFigures = {};
        p->setGameState(kGameStateWorldMap);
    }
    void writeTables() override {
        MinesTest::writeTables();
        temp().write("writable/country_c.xml", kCountryTable);
        // Map n+2's economy hint is n.
        temp().write("writable/map_c.xml", table("map", {mapRow(1, 1), mapRow(2, 0), mapRow(3, 1), mapRow(4, 2)}));
        // Battle scenes for the attack and the mine fight; none for the spirit-vein fight.
        std::vector<std::string> pvp;
        for (int t : {Tips::kPVPRowAgainst, Tips::kPVPRowMine})
            pvp.push_back(row({{"type", std::to_string(t)}, {"sound", "pvp" + std::to_string(t) + ".mp3"},
                               {"background", "bg" + std::to_string(t) + ".png"}, {"plist", "bg.plist"}}));
        temp().write("writable/pvpbattle_c.xml", table("pvpbattle", pvp));
    }

    static Tips* popupOnScreen() { return harness::byType<Tips>(harness::runningScene()); }
    static engine::Node* screen() { return harness::runningScene()->childAt(0); }

    // A map's page as its reply opens it, slid in and taking touches.
    template <class Page>
    Page* areaPageOf(const BodyBuilder& reply) {
        deliverGame(40905, reply);
        harness::step(1);
        harness::advance(0.35);
        auto* scene = dynamic_cast<AreaScene*>(screen());
        return scene ? dynamic_cast<Page*>(scene->page()) : nullptr;
    }
    // The map's spirit veins as their reply opens them.
    SpiritLayer* veinsOf(const std::vector<Place>& veins) {
        Player::getInstance()->areaFigures[kAreaFigureKind] = 1;
        deliverGame(40907, veinList(3, 0, veins));
        harness::step(1);
        harness::advance(0.35);
        return dynamic_cast<SpiritLayer*>(screen());
    }
    // A touch on the slot's button opens its pop-up.
    static Tips* touchSlot(AreaPage* page, int slot, const char* selector) {
        EXPECT_TRUE(player::pressIn(page->slot(slot), selector));
        Tips* popup = popupOnScreen();
        EXPECT_NE(popup, nullptr);
        return popup;
    }
    // The rival list as its reply opens it; a touch on the first row opens the rival's pop-up.
    Tips* rivalPopup(int32_t rival) { return minestest::rivalPopup([this](uint16_t id, const BodyBuilder& b) { deliverGame(id, b); }, rival); }
    // The world map as its reply opens it, a tap on the map, the map's info from the server (busy
    // count, maximum territory, territory held, three investment costs) and a touch on the panel's
    // economy button.
    Tips* economyPopup(int mapId, int busy, int maximum, int held, std::array<int, 3> costs) {
        BodyBuilder maps;
        maps.i32(4);
        for (int id = 1; id <= 4; ++id) maps.i32(id).i32(1).i32(0);
        deliverGame(40901, maps);
        harness::step(1);
        harness::advance(0.35);
        auto* scene = dynamic_cast<WorldMapScene*>(screen());
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        engine::Node* place = scene->getMap()->getChildByTag(mapId - 1);
        EXPECT_TRUE(player::tap(place ? place->childAt(1) : nullptr));
        deliverGame(40902, BodyBuilder().i32(mapId).i32(busy).i32(maximum).i32(held).i32(costs[0]).i32(costs[1]).i32(
                               costs[2]).i32(0).i32(0).i32(0));
        harness::advance(0.5);
        EXPECT_TRUE(player::press("onEcono"));
        Tips* popup = popupOnScreen();
        EXPECT_NE(popup, nullptr);
        return popup;
    }

};

struct EconoCase {
    int territory, maximum, hint;
    const char* shownTerritory;
    const char* share;
};

TEST_F(OccupationPopupTest, TheEconomyShowsTerritoryAndShare) {
    const EconoCase cases[] = {
        {3, 8, 0, "3/8", "37%"},
        {3, -1, 0, "3/--", "- -"},
        {3, 0, 1, "3/0", "- -"},  // no maximum to divide by
        {2000000000, 2000000000, 2, "2000000000/2000000000", "100%"},
    };
    for (const EconoCase& c : cases) {
        SCOPED_TRACE(c.shownTerritory);
        Tips* popup = economyPopup(c.hint + 2, 12, c.maximum, c.territory, {100, 200, 300});
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getTag(), kTagTips);
        EXPECT_TRUE(player::shown(popup->getChildByTag(kTipsNodeEconomy)));
        EXPECT_EQ(player::shownText(popup->ttfBusy), "12");
        EXPECT_EQ(player::shownText(popup->ttfTerritory), c.shownTerritory);
        EXPECT_EQ(player::shownText(popup->ttfShare), c.share);
        EXPECT_EQ(player::shownText(popup->ttfEconoCost1), "100");
        EXPECT_EQ(player::shownText(popup->ttfEconoCost2), "200");
        EXPECT_EQ(player::shownText(popup->ttfEconoCost3), "300");
        EXPECT_EQ(player::shown(popup->ttfEconoTip), c.hint > 0);
        ASSERT_TRUE(player::pressIn(popup, "onClose"));
        EXPECT_EQ(popupOnScreen(), nullptr);
    }
}

TEST_F(OccupationPopupTest, AttackingRemembersTheTargetAndWaitsOnTheHost) {
    Tips* popup = rivalPopup(5151);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(player::shown(popup->getChildByTag(kTipsNodeRival)));
    engine::Node* host = screen();
    auto* waiting = dynamic_cast<PlatformLayer*>(host);
    ASSERT_NE(waiting, nullptr);
    m_game.clearFrames();
    Battle::getInstance()->battleType = kBattleTypeMine;
    const double pressed = engine::Clock::now();
    ASSERT_TRUE(player::pressIn(popup, "onAgainst"));
    EXPECT_EQ(Email::getInstance()->revengeTargetId, 5151);
    EXPECT_EQ(Battle::getInstance()->battleType, kBattleTypeAgainst);
    const PVPBattle* row = ConfigPVPBattle::getInstance()->getItem(Tips::kPVPRowAgainst);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Battle::getInstance()->battleMusic, row->sound);
    EXPECT_EQ(Battle::getInstance()->background, row->background);
    EXPECT_EQ(Battle::getInstance()->backgroundSheet, row->plist);
    EXPECT_EQ(sent(), (Sent{{20502, ints({5151, 1, 0})}}));
    EXPECT_EQ(host->getChildByTag(kTagTips), nullptr);
    EXPECT_TRUE(waiting->isLoadingShown());
    stepSeconds(pressed + 29.99 - engine::Clock::now());  // 29.99 s after the press
    EXPECT_TRUE(waiting->isLoadingShown());
    stepSeconds(0.08);
    EXPECT_FALSE(waiting->isLoadingShown());
}

TEST_F(OccupationPopupTest, OccupyingAndGivingUpSendTheirPlace) {
    struct Case {
        const char* what;
        const char* button;
        bool vein;
        int32_t holder;  // the mine's or vein's holder
        int battleType;  // -1: not a fight
        int row;
        Sent requests;
    } cases[] = {
        {"another's mine", "onOccupationMine", false, 90001, kBattleTypeMine, Tips::kPVPRowMine, {{20512, ints({500, 0})}}},
        {"another's spirit vein: no battle scene, the battle keeps its pictures", "onOccupationSpirit", true, 90001,
         kBattleTypeSpirit, Tips::kPVPRowSpirit, {{20512, ints({2001, 0})}}},
        {"giving up the own mine", "onGiveUp", false, kSelf, -1, 0, {{20514, ints({500})}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Place> places = {{c.holder, "甲", 2, 30, 100, 1}};
        AreaPage* page = c.vein ? static_cast<AreaPage*>(veinsOf(places))
                                : static_cast<AreaPage*>(areaPageOf<MineLayer>(areaPage(3, 4, 5, 2, places)));
        ASSERT_NE(page, nullptr);
        Tips* popup = touchSlot(page, 0, c.vein ? "onSpiritInfo" : "onMineInfo");
        ASSERT_NE(popup, nullptr);
        engine::Node* host = popup->getParent();
        EXPECT_FALSE(host->isAcceptTouch());
        m_game.clearFrames();
        Battle::getInstance()->battleType = kBattleTypeReplay;
        Battle::getInstance()->background = "kept.png";
        ASSERT_TRUE(player::pressIn(popup, c.button));
        EXPECT_EQ(sent(), c.requests);
        EXPECT_EQ(host->getChildByTag(kTagTips), nullptr);
        EXPECT_TRUE(host->isAcceptTouch());
        if (c.battleType >= 0) {
            EXPECT_EQ(Battle::getInstance()->battleType, c.battleType);
            const PVPBattle* row = ConfigPVPBattle::getInstance()->getItem(c.row);
            EXPECT_EQ(Battle::getInstance()->background, row ? row->background : "kept.png");
        }
    }
}

TEST_F(OccupationPopupTest, HarvestAsksFirstThenDoublesAndBothGo) {
    auto* mines = areaPageOf<MineLayer>(areaPage(3, 4, 5, 2, {{kSelf, "我", 1, 40, 100, 1}}));
    ASSERT_NE(mines, nullptr);
    Tips* popup = touchSlot(mines, 0, "onMineInfo");
    ASSERT_NE(popup, nullptr);
    m_game.clearFrames();
    engine::Control* harvest = player::button("onHarvest");
    ASSERT_NE(harvest, nullptr);
    ASSERT_TRUE(player::tap(harvest));
    auto* dialog = dynamic_cast<TipsSmall*>(popup->getChildByTag(kTagTipsSmall));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getZOrder(), 11);
    EXPECT_EQ(dialog->tipType, kTipSmallDoubleMine);
    EXPECT_EQ(dialog->titleText(), "双倍资源");
    EXPECT_FALSE(popup->isAcceptTouch());
    (void)player::tap(harvest);  // one question at a time: the button under the question takes no touch
    EXPECT_EQ(harness::allByType<TipsSmall>(popup).size(), 1u);
    EXPECT_TRUE(sent().empty());
    ASSERT_TRUE(player::pressIn(dialog, "onConfirm"));
    EXPECT_EQ(sent(), (Sent{{20513, ints({500})}}));
    EXPECT_EQ(popupOnScreen(), nullptr);
    EXPECT_TRUE(harness::allByType<TipsSmall>(screen()).empty());
}

TEST_F(OccupationPopupTest, InvestmentMailAndTheWayHome) {
    Tips* popup = economyPopup(3, 1, 3, 2, {1000, 5000, 20000});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->mapId, 3);
    m_game.clearFrames();
    ASSERT_TRUE(player::pressIn(popup, "onEcono2"));
    ASSERT_TRUE(player::pressIn(popup, "onEcono3"));
    EXPECT_EQ(sent(), (Sent{{20904, ints({3, 5000})}, {20904, ints({3, 20000})}}));

    // A rival's pop-up writes to him, once; the composer's close button closes it again.
    popup = rivalPopup(7);
    ASSERT_NE(popup, nullptr);
    engine::Node* rivals = screen();
    ASSERT_TRUE(player::pressIn(popup, "onEmail"));
    (void)player::pressIn(popup, "onEmail");  // under the composer: no second one
    auto composers = harness::allByType<SendEmailLayer>(rivals);
    ASSERT_EQ(composers.size(), 1u);
    EXPECT_EQ(composers[0]->getParent(), rivals);
    EXPECT_EQ(composers[0]->getTag(), kTagSendEmailLayer);
    EXPECT_EQ(composers[0]->getZOrder(), 10);
    EXPECT_FALSE(rivals->isAcceptTouch());
    ASSERT_TRUE(player::pressIn(composers[0], "onClose"));
    EXPECT_TRUE(harness::allByType<SendEmailLayer>(rivals).empty());

    // The own castle's pop-up leads home.
    auto* castles = areaPageOf<AreaLayer>(areaPage(3, 2, 5, 1, {{kSelf, "我", 1, 0, 0}}));
    ASSERT_NE(castles, nullptr);
    popup = touchSlot(castles, 0, "onCityInfo");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(player::shown(popup->getChildByTag(kTipsNodeCastle)));
    ASSERT_TRUE(player::pressIn(popup, "onMainCity"));
    EXPECT_TRUE(AppConnect::processing());
    EXPECT_NE(dynamic_cast<HometownScene*>(screen()), nullptr);
}

// The pop-up lets touches through to what lies under it, and claims them only while it is shown and
// its touches are on: a question over it switches them off; its panel sliding away hides it.
TEST_F(OccupationPopupTest, ClaimsTouchesWithoutSwallowingThemOnlyWhileShownAndOn) {
    // On the world map's info panel: a touch on the panel's close button reaches the pop-up and the
    // button both.
    Tips* economy = economyPopup(2, 1, 3, 2, {100, 200, 300});
    ASSERT_NE(economy, nullptr);
    auto* panel = dynamic_cast<WorldMapInfoLayer*>(economy->getParent());
    ASSERT_NE(panel, nullptr);
    engine::Node* close = harness::byText(panel, "关闭");
    ASSERT_TRUE(player::shown(close));
    const engine::Point atClose = harness::worldCenter(close);
    EXPECT_TRUE(player::reaches(atClose, economy));
    EXPECT_TRUE(player::reaches(atClose, close));
    // The panel closes by it and slides away: the pop-up on it is no longer shown and claims nothing.
    ASSERT_TRUE(player::tap(close));
    harness::advance(0.5);
    EXPECT_FALSE(player::shown(economy));
    EXPECT_FALSE(player::reaches(atClose, economy));

    // An own mine's pop-up claims touches until the harvest question covers it, and again after.
    auto* mines = areaPageOf<MineLayer>(areaPage(3, 4, 5, 2, {{kSelf, "我", 1, 40, 100, 1}}));
    ASSERT_NE(mines, nullptr);
    Tips* popup = touchSlot(mines, 0, "onMineInfo");
    ASSERT_NE(popup, nullptr);
    const engine::Point corner(10, 10);  // on the pop-up, clear of its sub-node and of the question
    EXPECT_TRUE(player::reaches(corner, popup));
    ASSERT_TRUE(player::pressIn(popup, "onHarvest"));
    auto* question = dynamic_cast<TipsSmall*>(popup->getChildByTag(kTagTipsSmall));
    ASSERT_NE(question, nullptr);
    EXPECT_FALSE(player::reaches(corner, popup));
    ASSERT_TRUE(player::pressIn(question, "onCancel"));
    EXPECT_TRUE(player::reaches(corner, popup));
}

}  // namespace
}  // namespace minestest
