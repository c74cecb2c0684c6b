/*
 * Draws the places of the world map from the player state and turns a tap on an open one into a
 * request for that map's info. Loading the layout runs resetMap, which pairs the player's map list
 * with the child nodes by tag and stores the map count. onTouchEnded walks the same tags up to
 * that count, so until resetMap has run no tap can hit anything.
 */
#include "System/WorldMap/WorldMapLayer.h"

#include <cstdio>

#include "Config/WorldTables.h"
#include "Network/AppServerWorldMap.h"
#include "Network/ResponseHelpers.h"
#include "Platform/NodeHelpers.h"
#include "Platform/TapRule.h"
#include "Platform/TouchSwitch.h"
#include "System/Player/Player.h"
#include "System/WorldMap/WorldMapScene.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/TextLabel.h"

namespace {

void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(node)) label->setString(text);
}

// Takes a null node and an index past the end, so lookups can be nested without a check at each
// step.
engine::Node* childAtOrNull(engine::Node* node, size_t i) {
    return node && i < node->getChildren().size() ? node->childAt(i) : nullptr;
}

}  // namespace

WorldMapLayer* WorldMapLayer::create() { return engine::createAutoreleased<WorldMapLayer>(); }

bool WorldMapLayer::init() {
    if (!PlatformLayer::init()) return false;
    setTouchEnabled(true);
    return true;
}

void WorldMapLayer::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    setTag(kTagWorldMapLayer);
    resetMap();
}

void WorldMapLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

bool WorldMapLayer::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

void WorldMapLayer::onTouchEnded(engine::Touch* touch) {
    if (!TapRule::isTouchUpEnable(touch)) return;
    // The info panel is the second child of this layer's grandparent.
    engine::Node* panel = nullptr;
    if (engine::Node* parent = getParent()) panel = childAtOrNull(parent->getParent(), 1);
    for (int i = 0; i < mapCount; ++i) {
        auto* button = dynamic_cast<engine::Button*>(childAtOrNull(getChildByTag(i), kChildButton));
        if (!button || !button->isEnabled() || !NodeHelpers::isTouchInside(button, touch, false)) continue;
        // The panel can lie over a map button; a tap within its bounds must not open the map
        // beneath.
        if (panel && NodeHelpers::isTouchInside(panel, touch, false)) continue;
        // Touch goes off before the request leaves, so a second tap cannot send another one while
        // the answer is awaited.
        if (engine::Node* screen = response::runningLayer()) TouchSwitch::setAcceptTouch(screen, false, true);
        // The request takes the list position counted from 1: the node with tag 4 asks for 5.
        WorldMapRequests::get()->sendWorldMapInfo(i + 1);
        return;
    }
}

void WorldMapLayer::resetMap() {
    Player* p = Player::getInstance();
    mapCount = p->worldMapCount;
    ConfigMap* table = ConfigMap::getInstance();
    const std::vector<WorldMap> maps = p->getAllMap();
    const int level = static_cast<uint16_t>(p->level);
    for (size_t i = 0; i < maps.size(); ++i) {
        engine::Node* node = getChildByTag(static_cast<int>(i));
        if (!node) continue;  // more maps than the layout has places
        const WorldMap& m = maps[i];
        // Without a table row the map still gets drawn, with an empty name and "Lv 0-0", and
        // counts as reached below.
        const CMap* row = table ? table->getInfo(m.mapId) : nullptr;
        auto* button = dynamic_cast<engine::Button*>(childAtOrNull(node, kChildButton));
        if (button) button->setTag(m.mapId);
        setText(childAtOrNull(node, kChildName), row ? row->type : std::string());
        char band[48];
        std::snprintf(band, sizeof band, "Lv %d-%d", row ? row->level : 0, row ? row->maxLevel : 0);
        setText(childAtOrNull(node, kChildLevel), band);
        if (engine::Node* marker = childAtOrNull(node, kChildMarker)) marker->setVisible(m.mapId == p->worldMapId);
        // With a showLevel of 30 the button is disabled at level 29 and enabled at 30.
        const bool reached = !(row && level < row->showLevel);
        if (button) button->setEnabled(reached);
        // Positions count from 1. If several reached maps are marked the last one wins, and if
        // none is, the earlier value stays.
        if (reached && m.mark != 0) p->markedMapPosition = static_cast<int32_t>(i) + 1;
    }
}
