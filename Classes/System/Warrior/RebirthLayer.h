#pragma once
// The hero screen's rebirth tab.
//
// First form: the type and tag the hero screen adds; the rebirth board comes with its own work.
#include "Platform/PlatformLayer.h"

class RebirthLayer : public PlatformLayer {
public:
    static RebirthLayer* create();
};
