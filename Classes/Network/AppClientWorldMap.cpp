// Replies of the world map and its area pages: they fill the player's map and area lists and open or
// refresh the world map, its city panel, the nation choice and the area pages.
#include "Common/MainUINewLayer.h"
#include "Common/Tips.h"
#include "Network/AppClientWorldMap.h"
#include "Network/PlayerLinks.h"
#include "Network/ResponseHelpers.h"
#include "Network/ResponseTable.h"
#include "Protocol/WorldMap/WorldMapMessages.h"
#include "System/Area/AreaScene.h"
#include "System/Area/AreaUILayer.h"
#include "System/Area/SpiritLayer.h"
#include "System/Player/Player.h"
#include "System/WorldMap/WorldMapInfoLayer.h"
#include "System/WorldMap/WorldMapScene.h"

// Routes the map, area and vein replies. List replies replace the player's stored lists first and
// then ask the Player singleton to show them, so a view opens on complete data. Area and vein
// pages share one list and one set of figures, which means the later reply of the two overwrites
// the earlier. The remaining replies touch only a panel that is already open.
void registerWorldMapResponses(ResponseTable& t) {
    t.add<PacketWorldMapList, 40901, &WorldMapResponses::onWorldMapListResponse>();
    t.add<PacketWorldMapInfo, 40902, &WorldMapResponses::onWorldMapInfoResponse>();
    t.add<PacketMapRemoval, 40903, &WorldMapResponses::onMapRemovalResponse>();
    t.add<PacketMapInvest, 40904, &WorldMapResponses::onMapInvestResponse>();
    t.add<PacketAreaList, 40905, &WorldMapResponses::onAreaListResponse>();
    t.add<PacketCityInfo, 40906, &WorldMapResponses::onCityInfoResponse>();
    t.add<PacketSpiritList, 40907, &WorldMapResponses::onSpiritListResponse>();
    t.add<PacketGiveUp, 40908, &WorldMapResponses::onGiveUpResponse>();
    t.add<PacketHarvest, 40909, &WorldMapResponses::onHarvestResponse>();
}

// Fills the link table with functions that make the map scenes, so code holding the table can open
// them without including their headers.
void installWorldMapLinks(S_PlayerLinks& l) {
    l.worldMapScene = [] { return WorldMapScene::scene(); };
    l.areaScene = [] { return AreaScene::scene(); };
    l.spiritScene = [] { return SpiritLayer::scene(); };
    l.loadAreaList = [](engine::Node* layer, int page) {
        // The layer comes in as a plain node; one that is null or not an AreaScene is ignored.
        if (auto* scene = dynamic_cast<AreaScene*>(layer)) scene->loadAreaList(page);
    };
}

namespace {

constexpr int kTagMenuBar = 1005;

// The screens that ask for area and vein pages. A page that arrives after the player left them (say,
// back home before the answer came) only goes into the model.
bool onAreaScreens() {
    const int state = Player::getInstance()->gameState;
    return state == kGameStateWorldMap || state == kGameStateArea || state == kGameStateSpirit;
}

Area areaOf(const S_AreaList& e) {
    Area a;
    a.placeId = e.placeId;
    a.kind = e.kind;
    a.holderId = e.holderId;
    a.holderName = e.holderName;
    // The names cross here: the holder's level goes into holderFigure2 and the hero into
    // holderFigure1, so the order is easy to swap by mistake.
    a.holderFigure2 = e.holderLevel;
    a.holderFigure1 = e.holderHero;
    a.grade = e.grade;
    a.hatred = e.hatred;
    a.value = e.value;
    a.outputSeconds = e.outputSeconds;
    a.mineState = e.mineState;
    a.truceSeconds = e.truceSeconds;
    return a;
}

// Replaces the player's area list; remembers the pages of the player's own castle and mine.
void storeAreas(const std::vector<S_AreaList>& entries, int page, bool ownPages) {
    Player* p = Player::getInstance();
    // The stored list holds one page at a time, so the previous page is dropped before the new
    // entries are added.
    p->clearAreaData();
    for (const S_AreaList& e : entries) {
        p->addAreaData(areaOf(e));
        // A holder id of 0 is ruled out first, so an unheld place cannot match a player id that is
        // still 0. For a page 3 with an entry of the player's own, kind 1 sets the castle page to
        // 3 and another kind sets the mine page to 3. A page without own entries leaves both as
        // they were.
        if (ownPages && e.holderId != 0 && e.holderId == p->playerId)
            p->areaFigures[e.kind == 1 ? kAreaFigureCastlePage : kAreaFigureMinePage] = page;
    }
}

void updatePlaces(bool giveUp) {
    // The area bar is tried first and ends the search. The vein page is reached indirectly: its
    // menu bar is found by tag, and the bar's parent must be a SpiritLayer.
    if (auto* bar = response::searched<AreaUILayer>(kTagAreaUILayer)) {
        bar->updateArea(giveUp);
        return;
    }
    if (engine::Node* menu = response::findDirect(kTagMenuBar))
        if (auto* veins = dynamic_cast<SpiritLayer*>(menu->getParent())) veins->updateSpirit(giveUp);
}

}  // namespace

void WorldMapResponses::onWorldMapListResponse(PacketWorldMapList* m) {
    Player* p = Player::getInstance();
    p->worldMapCount = m->count;
    p->clearMapData();
    // Stops at the smaller of the announced count and the maps received: with a count of 10 and 8
    // maps, 8 are loaded.
    for (int32_t i = 0; i < m->count && static_cast<size_t>(i) < m->maps.size(); ++i) {
        WorldMap map;
        map.mapId = m->maps[static_cast<size_t>(i)].mapId;
        map.mark = m->maps[static_cast<size_t>(i)].mark;
        map.figure = m->maps[static_cast<size_t>(i)].figure;
        p->loadMapData(map);
    }
    // Called last, once the map list is complete.
    p->viewWorldMap();
}

void WorldMapResponses::onWorldMapInfoResponse(PacketWorldMapInfo* m) {
    // The panel is only refreshed if open; this reply does not create it, and its data is not kept
    // elsewhere.
    if (auto* panel = response::direct<WorldMapInfoLayer>(kTagWorldMapInfoLayer)) panel->loadWorldMapData(m->info);
}

void WorldMapResponses::onMapRemovalResponse(PacketMapRemoval* m) {
    if (auto* panel = response::searched<WorldMapInfoLayer>(kTagWorldMapInfoLayer))
        panel->updateMove(m->mapId, m->castlePage);
}

void WorldMapResponses::onMapInvestResponse(PacketMapInvest* m) {
    auto* panel = response::searched<WorldMapInfoLayer>(kTagWorldMapInfoLayer);
    if (!panel) return;
    // The figures are stored in the panel before onEcono runs below, so that call finds the new
    // values.
    panel->busyCount = m->busyCount;
    panel->territoryMax = m->territoryMax;
    panel->econo = {m->econo[0], m->econo[1], m->econo[2]};
    // Called only while a tips dialog is present; without one the new figures just wait in the
    // panel.
    if (response::findSearched(kTagTips)) panel->onEcono(nullptr, 0);
}

void WorldMapResponses::onAreaListResponse(PacketAreaList* m) {
    Player* p = Player::getInstance();
    p->currentMapIndex = m->areaId;
    // These figures are written even if the player has left the area screens, so the model matches
    // the stored list.
    p->areaFigures[kAreaFigureCount] = m->count;
    p->areaFigures[kAreaFigureKind] = m->mode;
    p->areaFigures[kAreaFigurePageCount] = m->pageCount;
    p->areaFigures[kAreaFigurePage] = m->page;
    // The flag is true because the page number counts area pages, the kind that the castle and
    // mine pages refer to.
    storeAreas(m->areas, m->page, true);
    if (onAreaScreens()) p->viewAreaList();
}

void WorldMapResponses::onSpiritListResponse(PacketSpiritList* m) {
    Player* p = Player::getInstance();
    p->currentMapIndex = m->areaId;
    // Kind and page count are not set by this reply, so they keep the values of the last area
    // list.
    p->areaFigures[kAreaFigureCount] = m->count;
    p->areaFigures[kAreaFigurePage] = m->page;
    // With false, a vein page number cannot overwrite the remembered castle or mine page.
    storeAreas(m->areas, m->page, false);
    if (onAreaScreens()) p->viewSpiritList();
}

void WorldMapResponses::onCityInfoResponse(PacketCityInfo*) {}

// Giving up and harvesting refresh the same screens; only this flag tells them which of the two
// happened.
void WorldMapResponses::onGiveUpResponse(PacketGiveUp*) { updatePlaces(true); }

void WorldMapResponses::onHarvestResponse(PacketHarvest*) { updatePlaces(false); }
