#include "System/Hometown/HometownLayer.h"

#include "System/Hometown/HometownModels.h"

int HometownLayer::getBuildingTag(int buildId) {
    if (!isBuildingSite(buildId)) return -1;
    return kBuildIdToTag[static_cast<size_t>(buildId - 1)];
}

bool HometownLayer::isHouse(int tag) {
    switch (tag) {
        case 101: case 102: case 103: case 105: case 106: case 110: case 111: case 112: case 113: case 114:
            return true;
        default:
            return false;
    }
}

void HometownLayer::showUpBuilding() { calls.push_back("showUpBuilding"); }

void HometownLayer::setBuildingState(int buildId) { calls.push_back("setBuildingState " + std::to_string(buildId)); }
