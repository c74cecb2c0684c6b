#pragma once
// The become-stronger guide ("Powerup.ccbi"): tabs of advice rows, each with a jump to the screen
// that makes the player stronger.
//
// First form: the type and tag the HUD's button opens; the guide's rows and jumps come with its
// own work.
#include "Platform/PlatformLayer.h"

inline constexpr int kTagPowerUpLayer = 1103;

class PowerUpLayer : public PlatformLayer {
public:
    static PowerUpLayer* layer();
};
