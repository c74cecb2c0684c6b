#pragma once
// The splash scene, the first scene the application runs. So far a plain layer in its own scene;
// the splash picture, the first-run unpacking and the hand-over to the update check join it later.
#include "Platform/PlatformLayer.h"
#include "engine/Scene.h"

class LogoScene : public PlatformLayer {
public:
    static LogoScene* create();
    // A new scene holding one LogoScene.
    static engine::Scene* scene();
};
