/*
 * Fills and searches the building list and the magic-stone maps from server data. A list reply
 * replaces the buildings whole, while a show-up push appends to them; lookups scan from the front,
 * so the earliest entry of a build id wins. For stones, the source field must be set before a
 * package is taken, because it picks the map to fill.
 */
#include "System/Hometown/HometownModels.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/Node.h"

void Building::updateScaleAction(engine::Node* label) {
    if (!label) return;
    // The two scalings run in turn, 0.8 s in all, and end at scale 1 whatever the label's scale
    // was before.
    label->runAction(engine::Sequence::create({engine::ScaleTo::create(0.4f, 2.0f), engine::ScaleTo::create(0.4f, 1.0f)}));
}

int BuildingListInfo::buildIdToType(int buildId) {
    // The table stops at 22, so sites 23 and 24 also give 0; build id 12 reads index 11, kind 3.
    if (buildId < 1 || buildId > static_cast<int>(kBuildIdToType.size())) return kBuildingTypeNone;
    return kBuildIdToType[static_cast<size_t>(buildId - 1)];
}

S_BuildingInfo BuildingListInfo::getBuildInfo(int buildId) const {
    for (const S_BuildingInfo& b : buildings)
        if (b.buildId == buildId) return b;
    return S_BuildingInfo{};
}

// The pointer goes into the vector, so don't keep it across takeList or addShownUp, which may move
// the entries.
S_BuildingInfo* BuildingListInfo::findBuilding(int buildId) {
    for (S_BuildingInfo& b : buildings)
        if (b.buildId == buildId) return &b;
    return nullptr;
}

int BuildingListInfo::cityLevel() const { return getBuildInfo(1).level; }

bool BuildingListInfo::hasBuildingType(int buildingType) const {
    return std::any_of(buildings.begin(), buildings.end(),
                       [buildingType](const S_BuildingInfo& b) { return b.buildingType == buildingType; });
}

void BuildingListInfo::takeList(int32_t owner, int32_t count, const std::vector<S_BuildingInfo>& entries) {
    ownerId = owner;
    buildingCount = count;
    buildings = entries;
}

void BuildingListInfo::addShownUp(const std::map<int32_t, int32_t>& levels) {
    buildingCount += 1;
    unlockingBuildId = 0;
    for (const auto& [buildId, level] : levels) {
        S_BuildingInfo b;
        b.buildId = buildId;
        b.buildingType = buildIdToType(buildId);
        b.level = level;
        buildings.push_back(b);
        // The last pair wins: ids 5 and 9 leave 9 here.
        unlockingBuildId = buildId;
    }
}

bool BuildingListInfo::addPendingOccupation(int32_t buildId, int64_t now) {
    if (!isBuildingSite(buildId)) {
        engine::log("occupation of unknown building %d dropped", buildId);
        return false;
    }
    pendingOccupations[buildId] = S_BrokenBuild{buildId, now};
    return true;
}

void MagicStoneInfo::takePackage(int32_t cells, const std::map<int32_t, S_MagicStoneInfo>& stones) {
    capacity = cells;
    if (source == kMStoneBag) {
        bag = stones;
    } else if (source > 2) {
        // Emptied first, so a seat absent from the reply doesn't keep its old stone.
        heroSeats.clear();
        for (const auto& [seat, stone] : stones)
            if (seat >= 0 && seat < kSeats) heroSeats[seat] = stone;
    }
}

void MagicStoneInfo::applyFusion(const std::vector<S_MagicStoneInfo>& changed) {
    for (const S_MagicStoneInfo& c : changed) {
        // Creates the record for a new cell, hence the cell is written too.
        S_MagicStoneInfo& s = bag[c.cell];
        s.cell = c.cell;
        s.stoneId = c.stoneId;
        s.exp = c.exp;
    }
}

bool MagicStoneInfo::outputFull() const {
    if (outputCells.size() < static_cast<size_t>(kOutputCells)) return false;
    for (const auto& entry : outputCells)
        if (entry.second.stoneId == 0) return false;
    return true;
}

namespace {
// Uses find, not the index operator, so a miss adds no empty record that outputFull would count.
template <class M>
S_MagicStoneInfo* findStone(M& map, int32_t key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}
}  // namespace

S_MagicStoneInfo* MagicStoneInfo::bagStone(int32_t cell) { return findStone(bag, cell); }
S_MagicStoneInfo* MagicStoneInfo::seatStone(int32_t seat) { return findStone(heroSeats, seat); }
S_MagicStoneInfo* MagicStoneInfo::outputStone(int32_t cell) { return findStone(outputCells, cell); }
