/*
 * Puts up a stage picker read from a layout and turns its buttons into battle starts. The layout
 * resolves its handler names through resolveSelector, and the pressed node's tag decides between a
 * request to the server and a battle set up locally. The local start and the close button both go
 * on through the Battle singleton's changeState.
 */
#include "System/Battle/BattleLevel.h"

#include "Network/AppServerBattle.h"
#include "Platform/SelectorTable.h"
#include "System/Player/Player.h"
#include "System/Battle/Battle.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace {
constexpr short kPickerMode = 1;
}

BattleLevel* BattleLevel::layer() {
    engine::LoaderLibrary::shared()->registerLoader<BattleLevel>("BattleLevel");
    return dynamic_cast<BattleLevel*>(engine::LayoutReader::read("battle-level.ccbi"));
}

engine::Scene* BattleLevel::scene() {
    // Runs before the layout is read, so the running actions are already paused even when null is
    // returned.
    engine::Director::getInstance()->getActionManager()->pauseAllRunningActions();
    BattleLevel* content = layer();
    if (!content) return nullptr;
    content->setKeypadEnabled(true);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(content);
    return scene;
}

engine::ControlHandler BattleLevel::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(BattleLevel, onFire, onClose)});
}

void BattleLevel::onFire(engine::Object* sender, unsigned) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    const int tag = button->getTag();
    engine::log("BattleLevel: battle %d", tag);
    // Tag 3 sends battle 3 with kPickerMode; tag -1 skips the network, so initOffline runs before
    // the loading state is entered.
    if (tag >= 0) {
        BattleRequests::get()->sendPVE(kPickerMode, static_cast<short>(tag));
        return;
    }
    Battle* battle = Battle::getInstance();
    battle->initOffline();
    battle->changeState(kBattleStateLoading, nullptr);
}

void BattleLevel::onClose(engine::Object*, unsigned) {
    // The transition only returns while the game is in the battle state; the picker is entered
    // from elsewhere, so the battle state is recorded first.
    Player::getInstance()->setGameState(kGameStateBattle);
    Battle::getInstance()->changeState(kBattleStateLeave, nullptr);
}

BattleReady* BattleReady::layer() {
    engine::LoaderLibrary::shared()->registerLoader<BattleReady>("BattleReadyLoader");
    return dynamic_cast<BattleReady*>(engine::LayoutReader::read("battle-ready.ccbi"));
}
