#pragma once
// The smelting panel of heroes and equipment.
//
// First form: the type and tag the home city uses; the layout and the panel's behaviour come with
// the panel's own work.
#include "Platform/PlatformLayer.h"

inline constexpr int kTagSmeltLayer = 1036;

class SmeltLayer : public PlatformLayer {
public:
    static SmeltLayer* layer();
};
