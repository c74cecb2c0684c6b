#pragma once
// The home city map.
//
// First form: the site lookups that need no map, and the operations the response handlers call
// (recorded in call order); the layout and the map's behaviour come with the map's own work.
#include <string>
#include <vector>

#include "Platform/PlatformLayer.h"
#include "Protocol/Building/BuildingData.h"

class HometownLayer : public PlatformLayer {
public:
    // The node tag of build ids 1 to 24, else -1.
    static int getBuildingTag(int buildId);
    // Whether the node tag is one of the ten houses.
    static bool isHouse(int tag);

    static constexpr int kTag = 1009;
    static HometownLayer* layer();
    // Draws the buildings of the list.
    void showUpBuilding();
    // Marks the building occupied.
    void setBuildingState(int buildId);
    // Ends the occupation of the building under the node tag.
    void resetBuildingState(int tag);
    // Shows the income coins of the houses.
    void setHouseEarn(int count, const S_HouseEarn* entries);
    // Writes the upgraded level of the build id on its site (first form: recorded).
    void updateLevel(int buildId, int nodeTag, int level);
    // Calls so far, in call order.
    std::vector<std::string> calls;
};
