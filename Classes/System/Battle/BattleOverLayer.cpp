#include "System/Battle/BattleOverLayer.h"

#include "System/Battle/BattleSceneWith.h"
#include "System/Player/Player.h"

BattleOverLayer* BattleOverLayer::layer() { return engine::createAutoreleased<BattleOverLayer>(); }

int BattleOverLayer::infoHerosCalls = 0;

void BattleOverLayer::getInfoHeros() { ++infoHerosCalls; }
