#pragma once
// First form: built where the state machine asks for it, keeping what it was asked.
#include "Platform/PlatformLayer.h"
#include "engine/Scene.h"

// The result panel.
class BattleOverLayer : public PlatformLayer {
public:
    static BattleOverLayer* layer();
    // First form: the heroes' snapshot for the result screen; counts its calls.
    static void getInfoHeros();
    static int infoHerosCalls;
};
