#include "System/Battle/BattleLevel.h"

#include "System/Battle/BattleSceneWith.h"
#include "System/Player/Player.h"

engine::Scene* BattleLevel::scene() { return battleSceneWith<BattleLevel>(); }
bool BattleLevel::init() { return PlatformLayer::init(); }
