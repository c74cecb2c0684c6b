#pragma once
// The alliance-war screen in its first form: the scene opens and sets its game state.
#include "Platform/PlatformLayer.h"
#include "engine/Scene.h"

class LeagueWarLayer : public PlatformLayer {
public:
    static engine::Scene* scene();
    bool init() override;
    // Set while a chat panel is open over the screen; the panel clears it when it closes.
    bool chatOpen = false;
    // Refreshes the top three of the war-wins ranking from the war model (counted).
    virtual void initTop3Rank() { ++top3Refreshes; }
    int top3Refreshes = 0;
};
