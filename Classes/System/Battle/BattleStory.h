#pragma once
// First form: built where the state machine asks for it, keeping what it was asked.
#include "Platform/PlatformLayer.h"
#include "engine/Scene.h"

// The battle-story dialogue layer.
class BattleStory : public PlatformLayer {
public:
    static BattleStory* layer();
};
