#include "System/Hometown/HometownLayer.h"

#include "System/Hometown/HometownModels.h"
#include "engine/Object.h"

HometownLayer* HometownLayer::layer() { return engine::createAutoreleased<HometownLayer>(); }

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

void HometownLayer::resetBuildingState(int tag) { calls.push_back("resetBuildingState " + std::to_string(tag)); }

void HometownLayer::setHouseEarn(int count, const S_HouseEarn* entries) {
    std::string line = "setHouseEarn " + std::to_string(count);
    for (int i = 0; i < count; ++i) line += " " + std::to_string(entries[i].buildId) + ":" + std::to_string(entries[i].silver);
    calls.push_back(line);
}

void HometownLayer::updateLevel(int buildId, int nodeTag, int level) {
    calls.push_back("updateLevel " + std::to_string(buildId) + " " + std::to_string(nodeTag) + " " + std::to_string(level));
}
