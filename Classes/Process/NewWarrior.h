#pragma once
// The first-hero scene.
//
// First form: the scene the player-info push opens and its confirm; the hero cards come with the
// scene's own work.
#include "Platform/PlatformLayer.h"
#include "engine/Scene.h"

class NewWarrior : public PlatformLayer {
public:
    static engine::Scene* scene();
    static NewWarrior* layer();
    bool init() override;
    // The player's choice: the head hero id, then the first-hero request.
    void confirm(int heroId);
};
