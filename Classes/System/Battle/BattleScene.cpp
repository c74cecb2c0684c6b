#include "System/Battle/BattleScene.h"

#include "System/Battle/BattleSceneWith.h"
#include "System/Player/Player.h"

engine::Scene* BattleScene::scene() { return battleSceneWith<BattleScene>(); }
BattleScene* BattleScene::layer() { return engine::createAutoreleased<BattleScene>(); }

bool BattleScene::init() {
    if (!PlatformLayer::init()) return false;
    Player::getInstance()->setGameState(kGameStateBattle);
    return true;
}

void BattleScene::setSkipEnable(bool enable) { skipEnabled = enable; }
void BattleScene::display() { ++displayCount; }
void BattleScene::setWarriorVisible(bool visible) { warriorsVisible = visible; }
