/*
 * Opens the battle's screens. The scene() functions wrap one new layer in a scene, while the
 * layer() functions hand back a bare layer for the caller to place. Playback and loading each
 * record their own game state in Player once the base layer has initialised; the level screen
 * records none.
 */
#include "System/Battle/BattleScenes.h"

#include "System/Player/Player.h"

namespace {

template <class T>
engine::Scene* sceneWith() {
    engine::Scene* scene = engine::Scene::create();
    // When no layer can be created, the scene comes back empty rather than null.
    if (T* layer = engine::createAutoreleased<T>()) scene->addChild(layer);
    return scene;
}

}  // namespace

engine::Scene* BattleScene::scene() { return sceneWith<BattleScene>(); }
BattleScene* BattleScene::layer() { return engine::createAutoreleased<BattleScene>(); }

bool BattleScene::init() {
    if (!PlatformLayer::init()) return false;
    Player::getInstance()->setGameState(kGameStateBattle);
    return true;
}

void BattleScene::setSkipEnable(bool enable) { skipEnabled = enable; }
void BattleScene::display() { ++displayCount; }

engine::Scene* BattleLoading::scene() { return sceneWith<BattleLoading>(); }

bool BattleLoading::init() {
    if (!PlatformLayer::init()) return false;
    Player::getInstance()->setGameState(kGameStateBattleLoading);
    return true;
}

engine::Scene* BattleLevel::scene() { return sceneWith<BattleLevel>(); }
bool BattleLevel::init() { return PlatformLayer::init(); }

BattleStory* BattleStory::layer() { return engine::createAutoreleased<BattleStory>(); }
BattleOverLayer* BattleOverLayer::layer() { return engine::createAutoreleased<BattleOverLayer>(); }
