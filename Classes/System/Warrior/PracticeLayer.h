#pragma once
// The hero screen's practice tab.
//
// First form: the type and tag the hero screen adds; the practice board comes with its own work.
#include "Platform/PlatformLayer.h"

class PracticeLayer : public PlatformLayer {
public:
    static PracticeLayer* create();
};
