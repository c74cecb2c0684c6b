/*
 * Shows one map's figures, conditions and buttons in a panel over the world map. loadWorldMapData
 * copies the reply into fields such as mapId, status and the territory counts, and the button
 * handlers work from those, so it must run before them. Opening takes the touches from the running
 * screen and gives them to the panel; display(false) reverses this and slides the panel away.
 * After a move, updateMove changes the Player and loads the panel again from the figures it
 * already holds.
 */
#include "System/WorldMap/WorldMapInfoLayer.h"

#include <cstdio>

#include "Common/Tips.h"
#include "Config/WorldTables.h"
#include "Network/AppServerWorldMap.h"
#include "Network/ResponseHelpers.h"
#include "Platform/FloatingTip.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/TouchSwitch.h"
#include "System/Countries/CountriesLayer.h"
#include "System/Player/Player.h"
#include "System/WorldMap/WorldMapLayer.h"
#include "System/WorldMap/WorldMapScene.h"
#include "engine/Action.h"
#include "engine/Button.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "engine/Texture.h"

namespace {

constexpr const char* kNoFigure = "- -";
constexpr int kNewcomerMaps = 1;  // map ids up to this are the newcomer maps

void setText(engine::TextLabel* label, const std::string& text) {
    if (label) label->setString(text);
}

void setEnabled(engine::Button* button, bool enabled) {
    if (button) button->setEnabled(enabled);
}

}  // namespace

WorldMapInfoLayer* WorldMapInfoLayer::create() { return engine::createAutoreleased<WorldMapInfoLayer>(); }

bool WorldMapInfoLayer::init() { return PlatformLayer::init(); }

namespace {

const S_Member<WorldMapInfoLayer> kMembers[] = {
    MEMBERS(WorldMapInfoLayer, ttfName, ttfBusy, ttfTerritory, ttfShare, ttfMapDes, ttfMapDes1, ttfMapDes2, btnMove,
        btnEcono, btnTerritory, btnEnter, sprHead)
};

}  // namespace

bool WorldMapInfoLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler WorldMapInfoLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(WorldMapInfoLayer, onClose, onEnter, onMove, onEcono,
        onTerritoryWar)});
}

void WorldMapInfoLayer::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    // The flag lets the missing members be reported once, however often the callback comes.
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "WorldMapInfoLayer");
}

bool WorldMapInfoLayer::shareOf(int held, int maximum, int& out) {
    // A maximum of 0 would divide by zero: that map has no share to show either.
    if (maximum <= 0) return false;
    // Widened first because held * 100 overflows an int once held passes 21,474,836. The division
    // drops the fraction: 3 of 8 gives 37. When the function answers false, out keeps the value it
    // had.
    out = static_cast<int>(static_cast<long long>(held) * 100 / maximum);
    return true;
}

// A negative maximum stands for an unknown one. With 5 held, a maximum of -1 shows "5/--" and no
// share, 0 shows "5/0" and no share, and 8 shows "5/8" and "62%".
void WorldMapInfoLayer::showFigures() {
    setText(ttfBusy, std::to_string(busyCount));
    if (territoryMax < 0) {
        setText(ttfTerritory, std::to_string(territoryHeld) + "/--");
        setText(ttfShare, kNoFigure);
        return;
    }
    setText(ttfTerritory, std::to_string(territoryHeld) + "/" + std::to_string(territoryMax));
    if (shareOf(territoryHeld, territoryMax, share))
        setText(ttfShare, std::to_string(share) + "%");
    else
        setText(ttfShare, kNoFigure);
}

void WorldMapInfoLayer::loadWorldMapData(const S_WorldMapInfo& info) {
    // Only a hidden panel makes its entrance and switches the touches; a reload of one already
    // showing, as after a move, just changes the contents.
    if (!isVisible()) {
        setPosition(0, 0);
        setVisible(true);
        display(true);
        // The screen goes off first, then the panel and the tutorial come on. The other way round,
        // switching off the screen with its children could silence them again.
        if (engine::Node* screen = response::runningLayer()) TouchSwitch::setAcceptTouch(screen, false, true);
        TouchSwitch::setAcceptTouch(this, true, true);
        if (engine::Node* tutorial = response::findSearched(kTagTutorialLayer))
            TouchSwitch::setAcceptTouch(tutorial, true, true);
    }
    mapId = info.mapId;
    busyCount = info.busyCount;
    territoryMax = info.territoryMax;
    territoryHeld = info.territoryHeld;
    econo = {info.econo[0], info.econo[1], info.econo[2]};

    ConfigMap* table = ConfigMap::getInstance();
    const CMap* row = table ? table->getInfo(mapId) : nullptr;
    setText(ttfName, table ? table->getMapName(mapId) : std::string("未知大陆"));
    // A map without a table row counts as status 0, which also disables the territory button
    // below.
    status = row ? row->status : 0;
    // With no picture named, or one that cannot be loaded, the head of the map shown before stays.
    if (row && sprHead && !row->headPic.empty())
        if (engine::Texture* t = engine::TextureCache::getInstance()->addImage(row->headPic)) sprHead->setTexture(t);

    Player* p = Player::getInstance();
    if (mapId <= kNewcomerMaps) {
        setEnabled(btnMove, false);
        setEnabled(btnEcono, false);
        setEnabled(btnTerritory, false);
        setEnabled(btnEnter, false);
        setText(ttfBusy, kNoFigure);
        setText(ttfTerritory, kNoFigure);
        setText(ttfShare, kNoFigure);
    } else {
        const int target = p->markedMapPosition;
        // Moving needs a marked map other than the player's own and above 1, and this map at or
        // beyond it. With the mark on 3 and the player on 2, maps 3 and 4 can be moved to and map
        // 2 cannot; once the player stands on 3, none can.
        setEnabled(btnMove, mapId >= target && target != p->worldMapId && target > 1);
        setEnabled(btnEcono, true);
        if (status == 0) setEnabled(btnTerritory, false);
        // Maps beyond the player's own stay shut: standing on 3 allows 2 and 3 but not 4, given a
        // level above kEnterLevel.
        setEnabled(btnEnter, mapId <= p->worldMapId && static_cast<uint16_t>(p->level) > kEnterLevel);
        showFigures();
    }

    // Condition lines fill from the top; "null" is no line.
    engine::TextLabel* lines[] = {ttfMapDes, ttfMapDes1, ttfMapDes2};
    // Cleared before the row is checked, so a map without a row does not keep the last map's
    // conditions.
    for (engine::TextLabel* l : lines)
        if (l) {
            l->setVisible(false);
            l->setString("");
        }
    if (!row) return;
    const std::string texts[] = {row->des, row->des1, row->des2};
    size_t next = 0;
    for (size_t i = 0; i < 3; ++i) {
        if (texts[i] == "null") continue;
        // next moves only for a text that is used, while the condition keeps the text's own index.
        // If des is "null", des1 goes to the first label but is coloured by conditions[1].
        engine::TextLabel* l = lines[next++];
        if (!l) continue;
        l->setString(texts[i]);
        l->setVisible(true);
        // A condition of 0 is shown in green, any other value in red.
        l->setColor(info.conditions[i] == 0 ? engine::Color3B{0, 255, 0} : engine::Color3B{255, 0, 0});
    }
}

void WorldMapInfoLayer::display(bool show) {
    // Ends a slide still running, so that two moves do not pull the panel at once.
    stopAllActions();
    if (show) {
        runAction(engine::Sequence::create({engine::MoveTo::create(0.2f, {0, -30}), engine::MoveTo::create(0.1f, {0, 20}),
                                            engine::MoveTo::create(0.05f, {0, -5}), engine::MoveTo::create(0.05f, {0, 0})}));
        return;
    }
    if (engine::Node* parent = getParent())
        if (auto* map = dynamic_cast<WorldMapLayer*>(NodeHelpers::getChildByTag(parent, kTagWorldMapLayer, true)))
            map->resetMap();
    // The Hide at the end makes isVisible false, which is what lets the next loadWorldMapData play
    // the entrance.
    runAction(engine::Sequence::create(
        {engine::MoveTo::create(0.2f, {0, getContentSize().height}), engine::Hide::create()}));
    // The screen is switched on before the panel is switched off, so a panel lying beneath the
    // screen ends up off.
    if (engine::Node* screen = response::runningLayer()) TouchSwitch::setAcceptTouch(screen, true, true);
    TouchSwitch::setAcceptTouch(this, false, true);
}

void WorldMapInfoLayer::onClose(engine::Object*, unsigned) { display(false); }

void WorldMapInfoLayer::onEnter(engine::Object*, unsigned) {
    if (auto* screen = dynamic_cast<PlatformLayer*>(response::runningLayer()))
        screen->displayLoading(kEnterLoading, true, engine::Point());
    if (mapId < 2)
        WorldMapRequests::get()->sendAreaList(1, 1);
    else
        WorldMapRequests::get()->sendAreaList(mapId, mapId == Player::getInstance()->worldMapId ? 0 : 4);
}

void WorldMapInfoLayer::onMove(engine::Object*, unsigned) {
    // A player without a country gets the country choice in place of the move request, and the
    // choice carries the map id on.
    if (Player::getInstance()->countryId > 0) {
        WorldMapRequests::get()->sendMapRemoval(mapId);
        return;
    }
    // Done before the choice is added as a child, so that switching off the panel and its children
    // does not reach it.
    TouchSwitch::setAcceptTouch(this, false, true);
    if (CountriesLayer* choice = CountriesLayer::layer()) {
        choice->mapId = mapId;
        addChild(choice, 0, kTagCountriesLayer);
    }
}

void WorldMapInfoLayer::updateMove(int newMapId, int value) {
    ConfigMap* table = ConfigMap::getInstance();
    const std::string name = table ? table->getMapName(newMapId) : std::string("未知大陆");
    FloatingTip::flyTip(this, PlatformServices::localizedString("成功迁移到 ") + name, engine::Color3B{0, 255, 0}, 18.f);
    Player* p = Player::getInstance();
    p->areaFigures[kAreaFigureCastlePage] = value;
    // The player now stands on the map the reply names (the next map in the usual case).
    p->worldMapId = newMapId;
    S_WorldMapInfo info;
    info.mapId = newMapId;
    info.busyCount = busyCount;
    info.territoryMax = territoryMax;
    // The caller passes no new figures, so the held count is raised here by one: 5 of 8 becomes 6
    // of 8.
    info.territoryHeld = territoryHeld + 1;
    // Must follow the change of worldMapId, since the move and enter buttons are set by comparing
    // with it.
    loadWorldMapData(info);
}

void WorldMapInfoLayer::onEcono(engine::Object*, unsigned) {
    engine::Node* screen = response::runningLayer();
    Tips* tips = screen ? dynamic_cast<Tips*>(NodeHelpers::getChildByTag(screen, kTagTips, true)) : nullptr;
    // A Tips already on the screen is refilled where it stands; only a newly made one is turned to
    // the economy node and added.
    const bool open = tips != nullptr;
    if (!tips) {
        tips = Tips::layer();
        if (!tips) return;
        tips->mapId = mapId;
    }
    tips->econoTip = status;
    // Starts at 0 because shareOf leaves it untouched when there is no usable maximum.
    int shown = 0;
    shareOf(territoryHeld, territoryMax, shown);
    tips->setEconoData(busyCount, territoryHeld, territoryMax, shown, econo[0], econo[1], econo[2]);
    if (open) {
        showFigures();
        return;
    }
    tips->viewTipsNode(kTipsNodeEconomy);
    addChild(tips);
}

void WorldMapInfoLayer::onTerritoryWar(engine::Object*, unsigned) {
    FloatingTip::flyTip(this, PlatformServices::localizedString("准备中，敬请期待"), engine::Color3B{255, 127, 0}, 20.f);
}
