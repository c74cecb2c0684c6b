#pragma once
// The home city map. First form: the site lookups that need no map.
#include "Platform/PlatformLayer.h"

class HometownLayer : public PlatformLayer {
public:
    // The node tag of build ids 1 to 24, else -1.
    static int getBuildingTag(int buildId);
    // Whether the node tag is one of the ten houses.
    static bool isHouse(int tag);
};
