#include "System/Battle/BattleStory.h"

#include "System/Battle/BattleSceneWith.h"
#include "System/Player/Player.h"

BattleStory* BattleStory::layer() { return engine::createAutoreleased<BattleStory>(); }
