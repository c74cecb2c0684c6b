#pragma once
// The hero catalogue.
//
// First form: the panel the tavern opens; its layout and behaviour come with the catalogue's own work.
#include "Platform/PlatformLayer.h"

inline constexpr int kTagWarriorsBookLayer = 1113;

class WarriorsBookLayer : public PlatformLayer {
public:
    static WarriorsBookLayer* layer();
};
