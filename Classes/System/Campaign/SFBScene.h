#pragma once
// The elite-dungeon screen in its first form: the scene opens and sets its game state.
#include "Platform/PlatformLayer.h"
#include "engine/Scene.h"

class SFBScene : public PlatformLayer {
public:
    static engine::Scene* scene();
    bool init() override;
};
