#pragma once
// The scene between a battle and the screen it returns to.
//
// First form: the battle's close and leave states open it; the return by battle type comes with the
// scene's own work.
#include "Platform/PlatformLayer.h"
#include "engine/Scene.h"

class TransitionScene : public PlatformLayer {
public:
    static engine::Scene* scene();
    bool init() override { return PlatformLayer::init(); }
};
