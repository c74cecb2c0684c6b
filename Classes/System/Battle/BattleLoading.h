#pragma once
// First form: built where the state machine asks for it, keeping what it was asked.
#include "Platform/PlatformLayer.h"
#include "engine/Scene.h"

// Loads the battle's resources, then asks for the playback scene.
class BattleLoading : public PlatformLayer {
public:
    static engine::Scene* scene();
    bool init() override;
};
