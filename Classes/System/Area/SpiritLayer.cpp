/*
 * Shows the spirit veins of the current map by reusing the slots and page logic of MineLayer.
 * scene() registers the loaders and reads the layout, layoutDidLoad then fills the slots from the
 * Player model, and the tabs send area requests. Touches are switched off while the layer loads or
 * waits for an answer, and onLoadingTimeout switches them on again when none came.
 */
#include "System/Area/SpiritLayer.h"

#include "Common/MainUINewLayer.h"
#include "Common/Tips.h"
#include "Network/AppServerWorldMap.h"
#include "Network/ResponseHelpers.h"
#include "Platform/FloatingTip.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/TouchSwitch.h"
#include "System/Area/AreaUILayer.h"
#include "System/Player/Player.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/TextLabel.h"

using areapage::setText;

namespace {
constexpr int kTagMenuBar = 1005;
constexpr int kZMenuBar = 10;

class MenuBarLoader : public engine::NodeLoader {
public:
    // The menu bar comes from its own layer() call instead of a plain create.
    engine::Node* createNode() override { return MainUINewLayer::layer(); }
};
}  // namespace

engine::Scene* SpiritLayer::scene() {
    engine::Director::getInstance()->getActionManager()->pauseAllRunningActions();
    engine::LoaderLibrary* library = engine::LoaderLibrary::shared();
    // Both loaders have to be registered before the layout is read below, or the reader could not
    // build these classes from it.
    library->registerLoader<SpiritLayer>(kLoaderName);
    library->registerLoader("MainUINewLayer", std::make_shared<MenuBarLoader>());
    engine::Scene* scene = engine::Scene::create();
    if (auto* layer = dynamic_cast<SpiritLayer*>(engine::LayoutReader::read(kLayoutFile))) {
        layer->setKeypadEnabled(true);
        scene->addChild(layer);
    }
    // If the layout cannot be read, the caller still gets a scene, but an empty one.
    return scene;
}

SpiritLayer* SpiritLayer::create() { return engine::createAutoreleased<SpiritLayer>(); }

bool SpiritLayer::init() {
    if (!MineLayer::init()) return false;
    setTag(kTagSpiritLayer);
    Player::getInstance()->setGameState(kGameStateSpirit);
    return true;
}

engine::ControlHandler SpiritLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(SpiritLayer, onMine, onArea, onSpiritInfo, onClose)});
}

void SpiritLayer::layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) {
    // A flag of its own, since the base class handler is called further down and this part must
    // run once only.
    if (m_spiritLoaded) return;
    m_spiritLoaded = true;
    if (engine::Node* bar = getChildByTag(kTagMenuBar)) reorderChild(bar, kZMenuBar);
    // The slots are filled before the base class handler runs, while touches are still to be
    // switched off.
    loadSpiritList();
    TouchSwitch::setAcceptTouch(this, false, true);
    MineLayer::layoutDidLoad(node, reader);  // touches on again with the tutorial step 0.3 s later
    PlatformServices::ignorInteractionEvents(false, 0.5f, false);
}

void SpiritLayer::loadSpiritList() {
    Player* p = Player::getInstance();
    for (int i = 0; i < kSlots; ++i) {
        engine::Node* s = slot(i);
        if (!s) continue;
        const Area* a = p->currAreaData(i);
        auto* button = dynamic_cast<engine::Button*>(areapage::childAt(s, kChildButton));
        engine::Node* backdrop = areapage::childAt(s, kChildBackdrop);
        engine::Node* name = areapage::childAt(s, kChildName);
        auto* time = dynamic_cast<engine::TextLabel*>(areapage::childAt(s, kChildTime));
        setPicture(i, button, freeFrame(), freeSheet());
        // The tag tells a press handler which place the button stands for; without area data the
        // old tag stays.
        if (button && a) button->setTag(a->placeId);
        const bool own = areapage::isOwn(a);
        // Another player's doubled vein is drawn as free, without name or time, though its
        // holderId is set. The player's own doubled vein still shows both, because own is tested
        // first.
        const bool drawnFree = !a || a->holderId == 0 || (!own && a->mineState == kMineStateDoubled);
        if (drawnFree) {
            // Hidden explicitly, because a reload may find these nodes visible from an earlier
            // holder.
            for (engine::Node* n : {backdrop, name, static_cast<engine::Node*>(time)})
                if (n) n->setVisible(false);
            continue;
        }
        // Only the player's own vein shows its output time; for other holders the label is hidden.
        if (own)
            showLabelTTFTime(time, a->outputSeconds);
        else if (time)
            time->setVisible(false);
        if (backdrop) backdrop->setVisible(true);
        if (name) {
            name->setVisible(true);
            name->setTag(a->holderId);
            setText(name, a->holderName);
        }
    }
}

void SpiritLayer::updateSpirit(bool giveUp) { updateMine(giveUp); }

void SpiritLayer::onMine(engine::Object*, unsigned) {
    // Nothing is sent when a node with the area bar's tag is already found.
    if (response::findSearched(kTagAreaUILayer)) return;
    Player* p = Player::getInstance();
    TouchSwitch::setAcceptTouch(this, false, true);
    displayLoading(kLoading, true, engine::Point());
    const int page = p->areaFigures[kAreaFigureMinePage];
    // A stored page of 0 or less becomes 1, so this request never carries the 0 that onArea sends:
    // 4 stays 4, 0 turns into 1.
    WorldMapRequests::get()->sendAreaList(p->currentMapIndex, page > 0 ? page : 1);
}

void SpiritLayer::onArea(engine::Object*, unsigned) {
    if (response::findSearched(kTagAreaUILayer)) return;
    TouchSwitch::setAcceptTouch(this, false, true);
    displayLoading(kLoading, true, engine::Point());
    WorldMapRequests::get()->sendAreaList(Player::getInstance()->currentMapIndex, 0);
}

void SpiritLayer::onSpiritInfo(engine::Object* sender, unsigned) { openInfo(sender, 3, kTipsNodeSpirit); }

void SpiritLayer::onClose(engine::Object*, unsigned) { goHomeFromArea(); }

void SpiritLayer::onLoadingTimeout(float elapsed) {
    if (elapsed <= 0) return;  // an answer hid the indicator
    // Undoes the switch-off made by onMine and onArea, so the player can try again.
    TouchSwitch::setAcceptTouch(this, true, true);
    FloatingTip::flyTip(this, PlatformServices::localizedString("请检查网络，稍后再试"), engine::Color3B{255, 0, 0}, 20.f);
}
