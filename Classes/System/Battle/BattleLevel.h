#pragma once
// First form: built where the state machine asks for it, keeping what it was asked.
#include "Platform/PlatformLayer.h"
#include "engine/Scene.h"

// The test stage picker.
class BattleLevel : public PlatformLayer {
public:
    static engine::Scene* scene();
    bool init() override;
};
