#pragma once
// The campaign screen in its first form: the scene opens and sets its game state.
#include "Platform/PlatformLayer.h"
#include "engine/Scene.h"

class CampaignScene : public PlatformLayer {
public:
    static engine::Scene* scene();
    bool init() override;
};
