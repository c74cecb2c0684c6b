#include "System/Battle/BattleLoading.h"

#include "System/Battle/BattleSceneWith.h"
#include "System/Player/Player.h"

engine::Scene* BattleLoading::scene() { return battleSceneWith<BattleLoading>(); }

bool BattleLoading::init() {
    if (!PlatformLayer::init()) return false;
    Player::getInstance()->setGameState(kGameStateBattleLoading);
    return true;
}
