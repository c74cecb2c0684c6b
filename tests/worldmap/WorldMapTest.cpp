// The world map and the nation choice on a real connection to the scripted game server, with the
// shipped layouts and the engine's clock stepped: the list reply opens the scene, a tap asks for a
// map's info, the panel's buttons send what the server expects, and the replies refresh the panel.
#include <functional>

#include "Common/MainUINewLayer.h"
#include "Common/Tips.h"
#include "Config/ConfigTable.h"
#include "LoginFixture.h"
#include "Platform/TouchSwitch.h"
#include "Platform/WidgetKinds.h"
#include "Protocol/WorldMap/WorldMapMessages.h"
#include "System/Countries/CountriesLayer.h"
#include "System/Hometown/HometownScene.h"
#include "System/Player/Player.h"
#include "System/WorldMap/WorldMapInfoLayer.h"
#include "System/WorldMap/WorldMapLayer.h"
#include "System/WorldMap/WorldMapScene.h"
#include "engine/Button.h"
#include "engine/FileUtils.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"
#include "support/PlayerView.h"

namespace logintest {
namespace {

std::string mapRow(int id, const std::string& name, int status, int showLevel, int level, int maxLevel,
                   const std::string& des, const std::string& des1, const std::string& des2) {
    return "<item><id>" + std::to_string(id) + "</id><type>" + name + "</type><status>" + std::to_string(status) +
           "</status><showLevel>" + std::to_string(showLevel) + "</showLevel><level>" + std::to_string(level) +
           "</level><maxLevel>" + std::to_string(maxLevel) + "</maxLevel><des>" + des + "</des><des1>" + des1 +
           "</des1><des2>" + des2 + "</des2><headPic>map_" + std::to_string(id) + ".png</headPic></item>";
}

std::string mapTable() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><map>" +
           mapRow(1, "新手村", 1, 1, 1, 20, "新手", "null", "null") +
           mapRow(2, "中原", 0, 10, 20, 40, "null", "一级条件", "二级条件") +
           mapRow(3, "西凉", 1, 30, 40, 60, "甲", "乙", "丙") + mapRow(4, "江东", 1, 60, 60, 80, "null", "null", "null") +
           "</map></config>\n";
}

constexpr const char* kCountryTable =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><country><item><id>1</id><name>蜀</name></item>"
    "<item><id>2</id><name>魏</name></item><item><id>3</id><name>吴</name></item></country></config>\n";

engine::Button* buttonOf(engine::Node* node) { return node ? dynamic_cast<engine::Button*>(node->childAt(1)) : nullptr; }

class WorldMapTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        configregistry::destroyAll();
        temp().write("writable/map_c.xml", mapTable());
        temp().write("writable/country_c.xml", kCountryTable);
        installWidgetKindFactories();
        engine::FileUtils::getInstance()->addSearchPath(GAME_RESOURCES_DIR);
        Player* p = Player::getInstance();
        p->level = 35;
        p->worldMapId = 2;
        p->countryId = 1;
        p->markedMapPosition = 0;
        p->openMapInfoFlag = 0;
        connectToGame();
    }
    void TearDown() override {
        // The player's own figures outlive Player::reset: back to their defaults for the next tests.
        Player* p = Player::getInstance();
        p->playerId = 0;
        p->countryId = 0;
        p->worldMapId = 0;
        p->level = 0;
        engine::FileUtils::getInstance()->clearSearchPaths();
        configregistry::destroyAll();
        LoginTest::TearDown();
    }

    static BodyBuilder mapList(std::initializer_list<std::pair<int, int>> maps) {
        BodyBuilder b;
        b.i32(static_cast<int32_t>(maps.size()));
        for (const auto& m : maps) b.i32(m.first).i32(m.second).i32(0);
        return b;
    }
    static BodyBuilder mapInfo(int id, int busy, int maximum, int held, std::array<int, 3> flags = {0, 0, 0}) {
        BodyBuilder b;
        b.i32(id).i32(busy).i32(maximum).i32(held).i32(100).i32(200).i32(300);
        for (int f : flags) b.i32(f);
        return b;
    }

    WorldMapScene* openMap(std::initializer_list<std::pair<int, int>> maps = {{1, 0}, {2, 1}, {3, 1}, {4, 1}}) {
        deliver([&] { push(m_game, 40901, mapList(maps), gameHandle()); });
        harness::step(1);
        return dynamic_cast<WorldMapScene*>(harness::runningScene()->childAt(0));
    }
    WorldMapScene* openReadyMap() {
        WorldMapScene* scene = openMap();
        harness::advance(0.35);
        return scene;
    }
    static WorldMapInfoLayer* panelOf(WorldMapScene* scene) {
        return dynamic_cast<WorldMapInfoLayer*>(scene->getChildByTag(kTagWorldMapInfoLayer));
    }
    // The info panel as the player opens it: a tap on the map's button, the server's answer, the
    // slide.
    WorldMapInfoLayer* openInfo(WorldMapScene* scene, int mapId, int busy = 1, int maximum = 1, int held = 1) {
        EXPECT_TRUE(player::tap(buttonOf(scene->getMap()->getChildByTag(mapId - 1))));
        deliver([&] { push(m_game, 40902, mapInfo(mapId, busy, maximum, held), gameHandle()); });
        harness::advance(0.5);
        WorldMapInfoLayer* panel = panelOf(scene);
        EXPECT_TRUE(player::shown(panel));
        return panel;
    }
    // The panel's own close ("关闭"; the scene's "返回" is bound to the same selector).
    static ::testing::AssertionResult closeInfo(WorldMapScene* scene) {
        return player::tap(harness::byText(panelOf(scene), "关闭"));
    }
    std::vector<ReceivedFrame> sentAfterMarker(uint16_t id) {
        sendMarker(m_game);
        return framesOf(m_game, id);
    }
};

TEST_F(WorldMapTest, EverySenderInWireOrder) {
    AppServer* s = AppConnect::server();
    expectSenders({
        {"map info", 20902, [s] { return s->sendWorldMapInfo(3); }, BodyBuilder().i32(3).bytes()},
        {"migration", 20903, [s] { return s->sendMapRemoval(4); }, BodyBuilder().i32(4).bytes()},
        {"area page", 20905, [s] { return s->sendAreaList(2, 4); }, BodyBuilder().i32(2).i32(4).bytes()},
        {"city info", 20906, [s] { return s->sendCityInfo(5, 6); }, BodyBuilder().i32(5).i32(6).bytes()},
        {"spirit veins", 20907, [s] { return s->sendSpiritList(3, 0); }, BodyBuilder().i32(3).i32(0).bytes()},
        {"give up", 20908, [s] { return s->sendGiveUp(1, 2, 3); }, BodyBuilder().i32(1).i32(2).i32(3).bytes()},
        {"harvest", 20909, [s] { return s->sendHarvest(4, 5, 6); }, BodyBuilder().i32(4).i32(5).i32(6).bytes()},
    });
}

TEST_F(WorldMapTest, ListReplyStoresTheMapsAndOpensTheCentredMapWithTouchesOffAtFirst) {
    WorldMapScene* scene = openMap();
    ASSERT_NE(scene, nullptr);
    Player* p = Player::getInstance();
    EXPECT_EQ(p->gameState, kGameStateWorldMap);
    EXPECT_EQ(p->worldMapCount, 4);
    ASSERT_EQ(p->getAllMap().size(), 4u);
    EXPECT_EQ(p->getAllMap()[1].mapId, 2);
    EXPECT_EQ(p->getAllMap()[1].mark, 1);
    WorldMapLayer* map = scene->getMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getTag(), kTagWorldMapLayer);
    EXPECT_EQ(map->getPosition(), (engine::Point{(960.f - 1400.f) / 2, (640.f - 900.f) / 2}));
    // The info panel is the second child of the map layer's grandparent.
    EXPECT_EQ(map->getParent()->getParent()->childAt(1), panelOf(scene));
    EXPECT_FALSE(scene->isAcceptTouch());
    EXPECT_FALSE(map->isAcceptTouch());
    harness::advance(0.35);
    EXPECT_TRUE(scene->isAcceptTouch());
    EXPECT_TRUE(map->isAcceptTouch());
}

TEST_F(WorldMapTest, ResetMapDrawsEachMapAndPicksTheLastOpenReachedMapAsTarget) {
    WorldMapScene* scene = openReadyMap();
    ASSERT_NE(scene, nullptr);
    WorldMapLayer* map = scene->getMap();
    struct Row {
        int node;
        int mapId;
        const char* name;
        const char* band;
        bool marker;
        bool enabled;
    } rows[] = {
        {0, 1, "新手村", "Lv 1-20", false, true},
        {1, 2, "中原", "Lv 20-40", true, true},
        {2, 3, "西凉", "Lv 40-60", false, true},
        {3, 4, "江东", "Lv 60-80", false, false},  // "showLevel" 60 is above the player's 35
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.node);
        engine::Node* node = map->getChildByTag(r.node);
        ASSERT_NE(node, nullptr);
        ASSERT_NE(buttonOf(node), nullptr);
        EXPECT_EQ(buttonOf(node)->getTag(), r.mapId);
        EXPECT_EQ(buttonOf(node)->isEnabled(), r.enabled);
        EXPECT_EQ(player::shownText(node->childAt(3)), r.name);
        EXPECT_EQ(player::shownText(node->childAt(4)), r.band);
        EXPECT_EQ(player::shown(node->childAt(0)), r.marker);
    }
    // Map 4 is open but not reached: it never becomes the target.
    EXPECT_EQ(Player::getInstance()->markedMapPosition, 3);

    // A reached map with a zero second value is no target either; more maps than nodes are skipped.
    Player* p = Player::getInstance();
    p->clearMapData();
    for (int id = 1; id <= 8; ++id) {
        WorldMap m;
        m.mapId = id;
        m.mark = id == 6 ? 0 : 1;
        p->loadMapData(m);
    }
    p->worldMapCount = 8;
    p->markedMapPosition = 0;
    map->resetMap();
    // Maps 5 to 8 have no table row and count as reached; 7 and 8 have no node and are skipped,
    EXPECT_EQ(p->markedMapPosition, 5);  // map 6 has a zero second value
    EXPECT_EQ(map->getChildByTag(6), nullptr);
}

TEST_F(WorldMapTest, TapOnAMapAsksForItsInfoButNotInsideThePanelOrAfterAMove) {
    WorldMapScene* scene = openReadyMap();
    ASSERT_NE(scene, nullptr);
    WorldMapLayer* map = scene->getMap();
    engine::Button* third = buttonOf(map->getChildByTag(2));
    EXPECT_TRUE(player::touch(third));
    EXPECT_FALSE(scene->isAcceptTouch());
    auto frames = sentAfterMarker(20902);
    ASSERT_EQ(frames.size(), 1u);
    expectFrame(frames[0], 20902, BodyBuilder().i32(3).bytes());

    // The answer opens the panel, which covers the map: a tap inside it is no tap on the map.
    deliver([&] { push(m_game, 40902, mapInfo(3, 1, 1, 1), gameHandle()); });
    harness::advance(0.5);
    ASSERT_TRUE(player::shown(panelOf(scene)));
    const engine::Point at = harness::worldCenter(third);
    player::tap(at);
    EXPECT_EQ(sentAfterMarker(20902).size(), 1u);
    // Its close gives the map its touches back; a drag across a map is no tap on it.
    ASSERT_TRUE(closeInfo(scene));
    EXPECT_TRUE(scene->isAcceptTouch());
    player::drag(at, {at.x + 60, at.y}, 3);
    EXPECT_EQ(sentAfterMarker(20902).size(), 1u);
    // A disabled map asks for nothing.
    player::tap(harness::worldCenter(buttonOf(map->getChildByTag(3))));
    EXPECT_EQ(sentAfterMarker(20902).size(), 1u);
}

TEST_F(WorldMapTest, OpenMapInfoFlagAsksForTheMapOfThePlayersLevelOnce) {
    Player::getInstance()->openMapInfoFlag = 1;
    ASSERT_NE(openMap(), nullptr);
    EXPECT_EQ(Player::getInstance()->openMapInfoFlag, 0);
    auto frames = sentAfterMarker(20902);
    ASSERT_EQ(frames.size(), 1u);
    expectFrame(frames[0], 20902, BodyBuilder().i32(2).bytes());  // 35 lies in 20-40
}

TEST_F(WorldMapTest, InfoReplySlidesThePanelInAndFillsIt) {
    WorldMapScene* scene = openReadyMap();
    ASSERT_NE(scene, nullptr);
    WorldMapInfoLayer* panel = panelOf(scene);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(player::shown(panel));
    deliver([&] { push(m_game, 40902, mapInfo(2, 120, 8, 3, {0, 1, 0}), gameHandle()); });
    EXPECT_TRUE(player::shown(panel));
    EXPECT_FALSE(scene->getMap()->isAcceptTouch());
    EXPECT_TRUE(panel->isAcceptTouch());
    harness::stepDt(0.1);
    EXPECT_LT(panel->getPosition().y, 0.f);  // on its way down to -30
    harness::advance(0.45);
    EXPECT_EQ(panel->getPosition(), (engine::Point{0, 0}));
    EXPECT_EQ(player::shownText(panel->ttfName), "中原");
    EXPECT_EQ(player::shownText(panel->ttfBusy), "120");
    EXPECT_EQ(player::shownText(panel->ttfTerritory), "3/8");
    EXPECT_EQ(player::shownText(panel->ttfShare), "37%");
    // "null" is skipped; the lines fill from the top, coloured by their own condition flag.
    EXPECT_EQ(player::shownText(panel->ttfMapDes), "一级条件");
    EXPECT_EQ(panel->ttfMapDes->getColor(), (engine::Color3B{255, 0, 0}));
    EXPECT_EQ(player::shownText(panel->ttfMapDes1), "二级条件");
    EXPECT_EQ(panel->ttfMapDes1->getColor(), (engine::Color3B{0, 255, 0}));
    EXPECT_FALSE(player::shown(panel->ttfMapDes2));
    EXPECT_FALSE(panel->btnTerritory->isEnabled());  // "status" 0

    // An unknown map: its name says so and there are no lines.
    deliver([&] { push(m_game, 40902, mapInfo(9, 0, 0, 0), gameHandle()); });
    EXPECT_EQ(player::shownText(panel->ttfName), "未知大陆");
    EXPECT_FALSE(player::shown(panel->ttfMapDes));
}

TEST_F(WorldMapTest, PanelButtonsFollowTheMapTheTargetAndTheLevel) {
    WorldMapScene* scene = openReadyMap();
    ASSERT_NE(scene, nullptr);
    WorldMapInfoLayer* panel = panelOf(scene);
    Player* p = Player::getInstance();
    struct Case {
        int mapId, target, current, level;
        bool move, enter;
    } cases[] = {
        {3, 3, 2, 35, true, false},   // another map at the target: migrate, no entering
        {3, 3, 3, 35, false, true},   // the target is the current map
        {2, 3, 2, 35, false, true},   // below the target
        {3, 1, 0, 35, false, false},  // target 1 is no target
        {2, 2, 3, 16, true, false},  // level 16 may not enter
        {2, 2, 3, 17, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mapId * 1000 + c.target * 100 + c.current * 10);
        p->markedMapPosition = c.target;
        p->worldMapId = c.current;
        p->level = static_cast<int16_t>(c.level);
        deliver([&] { push(m_game, 40902, mapInfo(c.mapId, 0, 0, 0), gameHandle()); });
        EXPECT_EQ(panel->btnMove->isEnabled(), c.move);
        EXPECT_EQ(panel->btnEnter->isEnabled(), c.enter);
        EXPECT_TRUE(panel->btnEcono->isEnabled());
    }
    // The newcomer maps: everything off, no figures.
    for (int id : {0, 1}) {
        deliver([&] { push(m_game, 40902, mapInfo(id, 5, 0, 0), gameHandle()); });
        for (engine::Button* b : {panel->btnMove, panel->btnEcono, panel->btnTerritory, panel->btnEnter})
            EXPECT_FALSE(b->isEnabled());
        for (engine::TextLabel* l : {panel->ttfBusy, panel->ttfTerritory, panel->ttfShare}) EXPECT_EQ(player::shownText(l), "- -");
    }
}

TEST_F(WorldMapTest, FiguresWithoutOrWithAZeroMaximumShowNoShare) {
    WorldMapScene* scene = openReadyMap();
    WorldMapInfoLayer* panel = panelOf(scene);
    struct Case {
        int maximum, held;
        const char* territory;
        const char* share;
    } cases[] = {{8, 3, "3/8", "37%"}, {-1, 3, "3/--", "- -"}, {0, 3, "3/0", "- -"}, {4, 4, "4/4", "100%"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maximum);
        deliver([&] { push(m_game, 40902, mapInfo(3, 7, c.maximum, c.held), gameHandle()); });
        EXPECT_EQ(player::shownText(panel->ttfBusy), "7");
        EXPECT_EQ(player::shownText(panel->ttfTerritory), c.territory);
        EXPECT_EQ(player::shownText(panel->ttfShare), c.share);
    }
}

TEST_F(WorldMapTest, EnterAsksForTheRightPage) {
    WorldMapScene* scene = openReadyMap();
    Player::getInstance()->worldMapId = 3;
    // The newcomer map's enter button is off: its touch asks nothing.
    WorldMapInfoLayer* panel = openInfo(scene, 1);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->btnEnter->isEnabled());
    ASSERT_TRUE(player::press("onEnter"));
    EXPECT_TRUE(sentAfterMarker(20905).empty());
    // Its page would be (1, 1); no button of any layout reaches it, so the handler is called here.
    panel->onEnter(nullptr, 0);
    harness::advance(10.1);  // no answer: after 10 s the touches are back
    ASSERT_TRUE(closeInfo(scene));
    for (int id : {3, 2}) {
        SCOPED_TRACE(id);
        if (id != 3) {
            // No answer: after 10 s the touches are back; the panel's close, then the next map.
            harness::advance(10.1);
            ASSERT_TRUE(closeInfo(scene));
        }
        ASSERT_NE(openInfo(scene, id), nullptr);
        ASSERT_TRUE(player::press("onEnter"));
    }
    EXPECT_TRUE(scene->isLoadingShown());
    auto frames = sentAfterMarker(20905);
    ASSERT_EQ(frames.size(), 3u);
    expectFrame(frames[0], 20905, BodyBuilder().i32(1).i32(1).bytes());
    expectFrame(frames[1], 20905, BodyBuilder().i32(3).i32(0).bytes());
    expectFrame(frames[2], 20905, BodyBuilder().i32(2).i32(4).bytes());
    // No answer within 10 s: touches on again and the network tip.
    harness::advance(10.1);
    EXPECT_TRUE(scene->isAcceptTouch());
    EXPECT_EQ(tipsOn(scene), (std::vector<std::string>{"请检查网络，稍后再试"}));
}

TEST_F(WorldMapTest, MoveWithANationMigratesAtOnce) {
    WorldMapScene* scene = openReadyMap();
    WorldMapInfoLayer* panel = openInfo(scene, 3);
    ASSERT_TRUE(player::press("onMove"));
    auto frames = sentAfterMarker(20903);
    ASSERT_EQ(frames.size(), 1u);
    expectFrame(frames[0], 20903, BodyBuilder().i32(3).bytes());
    EXPECT_EQ(panel->getChildByTag(kTagCountriesLayer), nullptr);
}

TEST_F(WorldMapTest, MoveWithoutANationChoosesOneThenMigratesAndInvests) {
    Player::getInstance()->countryId = 0;
    WorldMapScene* scene = openReadyMap();
    WorldMapInfoLayer* panel = openInfo(scene, 3);
    ASSERT_TRUE(player::press("onMove"));
    auto* choice = dynamic_cast<CountriesLayer*>(panel->getChildByTag(kTagCountriesLayer));
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->getZOrder(), 0);
    EXPECT_FALSE(panel->isAcceptTouch());
    EXPECT_EQ(choice->selected, 1);
    EXPECT_EQ(player::shownText(choice->ttfCountriesName), "蜀");
    EXPECT_EQ(choice->picture(1)->getColor(), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(choice->picture(2)->getColor(), (engine::Color3B{166, 166, 166}));
    EXPECT_EQ(sentAfterMarker(20006).size(), 1u);

    // The nation list marks the player's former nation and selects it.
    deliver([&] { push(m_game, 40008, BodyBuilder().i32(3).i32(1).i32(5).i32(0).i32(2).i32(5).i32(0).i32(3).i32(5).i32(1), gameHandle()); });
    EXPECT_TRUE(player::shown(choice->marker(3)));
    EXPECT_FALSE(player::shown(choice->marker(1)));
    EXPECT_EQ(choice->selected, 3);

    EXPECT_TRUE(player::touch(choice->picture(2)));
    EXPECT_EQ(choice->selected, 2);
    EXPECT_EQ(player::shownText(choice->ttfCountriesName), "魏");
    EXPECT_EQ(choice->picture(3)->getColor(), (engine::Color3B{166, 166, 166}));

    ASSERT_TRUE(player::press("onConfirm"));
    EXPECT_EQ(panel->getChildByTag(kTagCountriesLayer), nullptr);
    EXPECT_TRUE(panel->isAcceptTouch());
    sendMarker(m_game);
    std::vector<uint16_t> order;
    for (uint16_t id : idsOf(m_game))
        if (id == 20007 || id == 20903 || id == 20904) order.push_back(id);
    EXPECT_EQ(order, (std::vector<uint16_t>{20007, 20903, 20904}));
    expectFrame(framesOf(m_game, 20007).back(), 20007, BodyBuilder().i32(2).bytes());
    expectFrame(framesOf(m_game, 20903).back(), 20903, BodyBuilder().i32(3).bytes());
    expectFrame(framesOf(m_game, 20904).back(), 20904, BodyBuilder().i32(3).i32(0).bytes());
}

TEST_F(WorldMapTest, MigrationReplyTakesTheRepliedMapAndStoresTheCastlePage) {
    WorldMapScene* scene = openReadyMap();
    WorldMapInfoLayer* panel = openInfo(scene, 3, 50, 10, 4);
    ASSERT_NE(panel, nullptr);
    // Chosen map 4 while standing on map 2: the player is on map 4 afterwards, not on map 3.
    deliver([&] { push(m_game, 40903, BodyBuilder().i32(4).i32(6), gameHandle()); });
    Player* p = Player::getInstance();
    EXPECT_EQ(p->worldMapId, 4);
    EXPECT_EQ(p->areaFigures[kAreaFigureCastlePage], 6);
    EXPECT_EQ(tipsOn(panel), (std::vector<std::string>{"成功迁移到 江东"}));
    EXPECT_EQ(panel->mapId, 4);
    EXPECT_EQ(player::shownText(panel->ttfTerritory), "5/10");
    EXPECT_EQ(player::shownText(panel->ttfBusy), "50");
}

TEST_F(WorldMapTest, InvestmentTipOpensOnItsNodeAndTheReplyRefreshesBoth) {
    WorldMapScene* scene = openReadyMap();
    WorldMapInfoLayer* panel = openInfo(scene, 3, 50, 10, 4);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(player::press("onEcono"));
    auto* tips = dynamic_cast<Tips*>(harness::byDeepTag(scene, kTagTips));
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->getParent(), panel);
    EXPECT_EQ(tips->shownNode, kTipsNodeEconomy);
    EXPECT_EQ(tips->mapId, 3);
    EXPECT_EQ(player::shownText(tips->ttfTerritory), "4/10");
    // The reply's first int is the maximum: none now.
    deliver([&] { push(m_game, 40904, BodyBuilder().i32(-1).i32(77).i32(5).i32(6).i32(7), gameHandle()); });
    EXPECT_EQ(player::shownText(tips->ttfBusy), "77");
    EXPECT_EQ(player::shownText(tips->ttfTerritory), "4/--");
    EXPECT_EQ(player::shownText(tips->ttfShare), "- -");
    EXPECT_EQ(player::shownText(tips->ttfEconoCost3), "7");
    EXPECT_EQ(player::shownText(panel->ttfBusy), "77");
    EXPECT_EQ(player::shownText(panel->ttfShare), "- -");
    EXPECT_EQ(harness::allByType<Tips>(scene).size(), 1u);
}

TEST_F(WorldMapTest, RepliesWithoutTheirPanelAreIgnored) {
    harness::runScene(PlatformLayer::create());
    Player* p = Player::getInstance();
    deliver([&] {
        push(m_game, 40902, mapInfo(2, 1, 1, 1), gameHandle());
        push(m_game, 40903, BodyBuilder().i32(4).i32(6), gameHandle());
        push(m_game, 40904, BodyBuilder().i32(1).i32(2).i32(3).i32(4).i32(5), gameHandle());
        push(m_game, 40008, BodyBuilder().i32(1).i32(1).i32(1).i32(1), gameHandle());
    });
    EXPECT_EQ(p->worldMapId, 2);
    EXPECT_EQ(harness::byType<WorldMapInfoLayer>(harness::runningScene()), nullptr);
}

TEST_F(WorldMapTest, TerritoryWarIsComingAndClosingSlidesThePanelOut) {
    WorldMapScene* scene = openReadyMap();
    WorldMapInfoLayer* panel = panelOf(scene);
    deliver([&] { push(m_game, 40902, mapInfo(3, 1, 2, 1), gameHandle()); });
    harness::advance(0.5);
    ASSERT_TRUE(player::press("onTerritoryWar"));
    EXPECT_EQ(tipsOn(panel), (std::vector<std::string>{"准备中，敬请期待"}));
    ASSERT_TRUE(player::touch(harness::byText(panel, "关闭")));  // the slide is timed from the touch
    EXPECT_TRUE(scene->isAcceptTouch());
    EXPECT_FALSE(panel->isAcceptTouch());
    harness::advance(0.25);
    EXPECT_FALSE(player::shown(panel));
    EXPECT_EQ(panel->getPosition(), (engine::Point{0, panel->getContentSize().height}));
    EXPECT_EQ(panel->getParent(), scene);  // it stays in the scene
}

TEST_F(WorldMapTest, TheMenuEntryAsksForTheListAndTheReplyOpensTheMap) {
    harness::runScene(PlatformLayer::create());
    m_game.onFrame(20901, [this](ScriptedPeer& peer, const ReceivedFrame&) {
        peer.send(40901, mapList({{1, 0}, {2, 1}, {3, 1}, {4, 0}}), gameHandle());
    });
    engine::Ref<MainUINewLayer> bar(MainUINewLayer::layer());
    ASSERT_TRUE(bar);
    // No layout gives the menu bar a world-map button: the game runs it from a tutorial step, whose
    // tap the tutorial's tests make; what counts here is the list reply opening the map.
    bar->onWorldMap();
    ASSERT_TRUE(pumpUntil([] {
        engine::Scene* running = harness::runningScene();
        return running && !running->getChildren().empty() && dynamic_cast<WorldMapScene*>(running->childAt(0));
    }));
    expectFrame(framesOf(m_game, 20901).front(), 20901, {});
    EXPECT_EQ(Player::getInstance()->gameState, kGameStateWorldMap);
}

TEST_F(WorldMapTest, ClosingTheSceneGoesHome) {
    WorldMapScene* scene = openReadyMap();
    ASSERT_NE(scene, nullptr);
    // The scene's own "返回" (the info panel's close is bound to the same selector); the frames are
    // counted from the touch.
    ASSERT_TRUE(player::touch(harness::byText(scene, "返回")));
    EXPECT_FALSE(scene->isAcceptTouch());
    harness::step(2);
    EXPECT_NE(dynamic_cast<HometownScene*>(harness::runningScene()->childAt(0)), nullptr);
}

}  // namespace
}  // namespace logintest
