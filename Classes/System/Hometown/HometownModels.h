#pragma once
// The models of the home city's buildings. Several share the plain building record.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Protocol/Warrior/WarriorData.h"
#include "System/Player/ModelSingleton.h"

// Filled by the building-check reply.
struct Building {
    int32_t buildId = 0;
    int32_t level = 0;
    int32_t upgradeCost = 0;  // silver
    int32_t upgradeTime = 0;  // seconds
};

class BuildingListInfo : public Building, public ModelSingleton<BuildingListInfo> {
public:
    static bool init(BuildingListInfo& m) {
        m.unlockingBuildId = -1;
        return true;
    }
    int32_t ownerId = 0;
    int32_t buildingCount = 0;
    uint8_t shown = 0;
    int32_t unlockingBuildId = 0;
    std::vector<int32_t> buildIds;                 // the listed buildings, in list order
    std::map<int32_t, int32_t> occupations;        // build id -> occupier figure
};

class CityInfo : public Building, public ModelSingleton<CityInfo> {
public:
    static bool init(CityInfo&) { return true; }
    int32_t ownerId = 0;
    int32_t avoidWarState = 0;
    int32_t avoidWarSeconds = 0;
    int32_t levyCount = 0;
    int32_t levyMax = 0;
    int32_t levySilver = 0;
    int32_t levySeconds = 0;
    std::string event;
};

class HouseInfo : public Building, public ModelSingleton<HouseInfo> {
public:
    static bool init(HouseInfo&) { return true; }
    int32_t ownerId = 0;
};

class AlchemyInfo : public Building, public ModelSingleton<AlchemyInfo> {
public:
    virtual ~AlchemyInfo() = default;
    virtual bool init() { return true; }
    int32_t figures[3] = {0, 0, 0};
    int32_t references[3] = {0, 0, 0};
};

class MarketInfo : public Building, public ModelSingleton<MarketInfo> {
public:
    static bool init(MarketInfo&) { return true; }
    int32_t ownerId = 0;
    float unitPrice = 0;
    int32_t tradedVolume = 0;
    int32_t secondsToNextPrice = 0;
};

class LabInfo : public Building, public ModelSingleton<LabInfo> {
public:
    virtual ~LabInfo() = default;
    virtual bool init() {
        lastFigure = -1;
        return true;
    }
    std::vector<int32_t> technologies;  // technology ids in list order
    int32_t technologyCount = 0;
    int32_t coolSeconds = 0;
    int32_t lastFigure = 0;
};

class CollegeInfo : public ModelSingleton<CollegeInfo> {
public:
    virtual ~CollegeInfo() = default;
    virtual bool init() { return true; }
    int32_t learnFigures[4] = {0, 0, 0, 0};
    int32_t inventFigures[4] = {0, 0, 0, 0};
};

class ForgeInfo : public Building, public ModelSingleton<ForgeInfo> {
public:
    virtual ~ForgeInfo() = default;
    virtual bool init() { return true; }
    int32_t ownerId = 0;
};


class TrainingInfo : public Building, public ModelSingleton<TrainingInfo> {
public:
    virtual ~TrainingInfo() = default;
    virtual bool init() {
        resetDatas();
        return true;
    }
    // Selection 0, normal page, modes 1 and 1, training groups emptied, counters 0.
    void resetDatas() {
        selection = 0;
        page = 0;
        modeId = 1;
        pageModeId = 1;
        modeFlags[0] = modeFlags[1] = modeFlags[2] = 1;
        groups.clear();
        seatCount = 0;
        renownFactor = 0;
        durationFactor = 0;
    }
    int32_t selection = 0;
    int32_t page = 0;
    int32_t modeId = 1;
    int32_t pageModeId = 1;
    int32_t modeFlags[3] = {1, 1, 1};  // special modes 3, 4 and 5 open
    int32_t seatCount = 0;
    int32_t renownFactor = 0;
    int32_t durationFactor = 0;
    std::map<int32_t, TrainGroup> groups;  // hero id -> training
};

class PubInfo : public Building, public ModelSingleton<PubInfo> {
public:
    static bool init(PubInfo&) { return true; }
    // Empties the tavern model: counters, dismissed heroes, unlocked hero ids.
    void reset() {
        openPanel = 0;
        checkHeroId = 0;
        firedCount = 0;
        firedHeroIds.clear();
        unlockedHeroIds.clear();
        text.clear();
    }
    int32_t openPanel = 0;
    int32_t checkHeroId = 0;
    int32_t firedCount = 0;
    std::vector<int32_t> firedHeroIds;
    std::vector<int32_t> unlockedHeroIds;
    std::string text;
};

class MagicStoneInfo : public Building, public ModelSingleton<MagicStoneInfo> {
public:
    virtual ~MagicStoneInfo() = default;
    virtual bool init() { return true; }
    std::vector<int32_t> outputCells;
    std::map<int32_t, int32_t> package;        // slot -> stone id
    std::vector<int32_t> fusionResults;
    std::vector<int32_t> summonResults;
    std::map<int32_t, int32_t> seats;          // seat -> stone id
};

class ArenaInfo : public ModelSingleton<ArenaInfo> {
public:
    static bool init(ArenaInfo&) { return true; }
    int32_t groupCount = 0;
    std::vector<int32_t> groups;
};
