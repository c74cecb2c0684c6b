#pragma once
// One entry of the world-map list.
#include <cstdint>

class WorldMapBase {
public:
    WorldMapBase() = default;
    virtual ~WorldMapBase() = default;
    virtual bool init() { return true; }

    int32_t mapId = 0;   // row of ConfigMap
    int32_t mark = 0;    // non-zero marks the map on the world-map screen
    int32_t figure = 0;  // kept, not read
};

class WorldMap : public WorldMapBase {};
