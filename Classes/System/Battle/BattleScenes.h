#pragma once
// The battle's screens, for code that moves between them.
#include "System/Battle/BattleLevel.h"
#include "System/Battle/BattleLoading.h"
#include "System/Battle/BattleOverLayer.h"
#include "System/Battle/BattleScene.h"
#include "System/Battle/BattleStory.h"
