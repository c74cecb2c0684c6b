/*
 * Builds the world-map scene from its layout and manages when the player may touch it. scene()
 * registers the loaders and reads the layout; once that is loaded, layoutDidLoad makes the map the
 * scroll view's container, centres it and may ask for one map's info. Touch stays off from then
 * until checkTutorial runs. Closing switches it off again and replaces the scene with the
 * hometown.
 */
#include "System/WorldMap/WorldMapScene.h"

#include "Config/WorldTables.h"
#include "Network/AppServerWorldMap.h"
#include "Network/ResponseHelpers.h"
#include "Platform/FloatingTip.h"
#include "Platform/MemberTable.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/TouchSwitch.h"
#include "System/Countries/CountriesLayer.h"
#include "System/Hometown/HometownScene.h"
#include "System/Player/Player.h"
#include "System/WorldMap/WorldMapInfoLayer.h"
#include "System/WorldMap/WorldMapLayer.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"

// Has to run before a layout is read, since the reader finds the classes by these names. Both
// scene() and init() call it, so it runs more than once.
void registerWorldMapLoaders() {
    engine::LoaderLibrary* library = engine::LoaderLibrary::shared();
    library->registerLoader<WorldMapScene>(WorldMapScene::kLoaderName);
    library->registerLoader<WorldMapLayer>("WorldMapLayer");
    library->registerLoader<WorldMapInfoLayer>("WorldMapInfoLayer");
}

engine::Scene* WorldMapScene::scene() {
    engine::Director::getInstance()->getActionManager()->pauseAllRunningActions();
    registerWorldMapLoaders();
    engine::Scene* scene = engine::Scene::create();
    // If the layout does not yield a WorldMapScene, the caller still gets a scene, but an empty
    // one.
    if (auto* layer = dynamic_cast<WorldMapScene*>(engine::LayoutReader::read(kLayoutFile))) {
        layer->setKeypadEnabled(true);
        scene->addChild(layer);
    }
    return scene;
}

WorldMapScene* WorldMapScene::create() { return engine::createAutoreleased<WorldMapScene>(); }

bool WorldMapScene::init() {
    if (!PlatformLayer::init()) return false;
    registerWorldMapLoaders();
    Player::getInstance()->setGameState(kGameStateWorldMap);
    return true;
}

namespace {

// This one table serves both the binding by name and the check for missing members after loading,
// so a new layout member belongs here as well as in the header.
const S_Member<WorldMapScene> kMembers[] = {
    MEMBERS(WorldMapScene, svWorldMap)
};

}  // namespace

bool WorldMapScene::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler WorldMapScene::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(WorldMapScene, onClose)});
}

// Null until the map has become the scroll view's container, which layoutDidLoad sees to; callers
// must check.
WorldMapLayer* WorldMapScene::getMap() const {
    return svWorldMap ? dynamic_cast<WorldMapLayer*>(svWorldMap->getContainer()) : nullptr;
}

void WorldMapScene::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "WorldMapScene");
    // The map file lies inside the scroll view's container: the map becomes the container itself,
    // so that the info panel is the second child of the map's grandparent (this layer).
    if (svWorldMap && !getMap()) {
        WorldMapLayer* map = nullptr;
        // A failed cast sets map back to null, so after the loop it is either the match or null.
        if (engine::Node* holder = svWorldMap->getContainer())
            for (engine::Node* n : holder->getChildren())
                if ((map = dynamic_cast<WorldMapLayer*>(n))) break;
        if (map) {
            // Leaving the parent can drop the last reference to the map; this one keeps it alive
            // until the scroll view has taken it over.
            engine::Ref<WorldMapLayer> keep(map);
            // No cleanup, because the map goes straight back into use and must keep its running
            // actions and schedules.
            map->removeFromParentAndCleanup(false);
            svWorldMap->setContainer(map);
            svWorldMap->updateInset();
        }
    }
    if (WorldMapLayer* map = getMap()) {
        const engine::Size layerSize = getContentSize();
        const engine::Size mapSize = map->getContentSize();
        // A map larger than the layer gets a negative offset: 1400 wide in a layer of 960 gives x
        // = -220, so equal parts lie out of view on both sides.
        map->setPosition((layerSize.width - mapSize.width) / 2, (layerSize.height - mapSize.height) / 2);
    }
    TouchSwitch::setAcceptTouch(this, false, true);
    scheduleOnce(&WorldMapScene::checkTutorial, kStartDelay);

    // Asked to open the info of the map that fits the player's level.
    Player* p = Player::getInstance();
    if (p->openMapInfoFlag == 1) {
        if (ConfigMap* table = ConfigMap::getInstance()) {
            const int level = static_cast<uint16_t>(p->level);
            for (const WorldMap& m : p->getAllMap()) {
                const CMap* row = table->getInfo(m.mapId);
                // Both ends of the band count and the first fit wins: at level 20, bands 1-20 and
                // 20-40 choose the first.
                if (row && row->level <= level && level <= row->maxLevel) {
                    WorldMapRequests::get()->sendWorldMapInfo(m.mapId);
                    break;
                }
            }
        }
        // Cleared even when no map fits or the table is absent, so the wish is not carried over to
        // a later visit.
        p->openMapInfoFlag = 0;
    }
}

void WorldMapScene::checkTutorial(float) { TouchSwitch::setAcceptTouch(this, true, true); }

void WorldMapScene::onClose(engine::Object*, unsigned) {
    // Input is locked before the hometown scene is built, so a further tap cannot start the change
    // twice.
    if (engine::Node* screen = response::runningLayer()) TouchSwitch::setAcceptTouch(screen, false, true);
    PlatformServices::ignorInteractionEvents(true, 0, false);
    response::replaceScene(HometownScene::scene());
}

void WorldMapScene::onLoadingTimeout(float elapsed) {
    if (elapsed <= 0) return;  // an answer hid the indicator
    // A tap on a map switched touch off while waiting for the answer; without this line the screen
    // would stay dead after a timeout.
    TouchSwitch::setAcceptTouch(this, true, true);
    FloatingTip::flyTip(this, PlatformServices::localizedString("请检查网络，稍后再试"), engine::Color3B{255, 0, 0}, 20.f);
}
