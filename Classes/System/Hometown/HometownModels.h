#pragma once
// The models of the home city's buildings. Several share the plain building record.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Protocol/Building/BuildingData.h"
#include "Protocol/MagicStone/MagicStoneMessages.h"
#include "Protocol/Warrior/WarriorData.h"
#include "Protocol/Arena/ArenaData.h"
#include "System/Player/ModelSingleton.h"

namespace engine {
class Node;
}

// Filled by the building-check reply.
struct Building {
    // The level-label pulse the building panels run after a refresh: up to twice the size and back.
    static void updateScaleAction(engine::Node* label);
    int32_t buildId = 0;
    int32_t level = 0;
    int32_t upgradeCost = 0;  // silver
    int32_t upgradeTime = 0;  // seconds

};

// The kinds of building, the third argument of the building requests and the player's jump target.
enum E_BuildingType {
    kBuildingTypeNone = 0,
    kBuildingTypeCity = 1,
    kBuildingTypeHouse = 2,
    kBuildingTypeQuarry = 3,
    kBuildingTypeLeague = 4,
    kBuildingTypeAlchemy = 5,
    kBuildingTypeMarket = 6,
    kBuildingTypePub = 7,
    kBuildingTypeTraining = 8,
    kBuildingTypeForging = 9,
    kBuildingTypeCollege = 10,
    kBuildingTypeInstitute = 11,
    kBuildingTypeArena = 12,
    kBuildingTypeGem = 13,
    kBuildingTypeBossWorld = 14,  // only a jump target
    kBuildingTypeUgCity = 15,     // only a jump target
};

inline constexpr int kBuildingSites = 24;  // build ids 1 to 24

// Node tag on the city map by build id - 1 (build ids 1 to 24).
inline constexpr std::array<int8_t, kBuildingSites> kBuildIdToTag{
    118, 112, 113, 105, 106, 101, 102, 111, 114, 110, 103, 108, 107, 115, 116, 104, 119, 117, 109, 120, 121, 122, 123, 124};
// Building kind by build id - 1 (build ids 1 to 22; the world boss and the underground city have none).
inline constexpr std::array<int8_t, 22> kBuildIdToType{1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

constexpr bool isBuildingSite(int buildId) { return buildId >= 1 && buildId <= kBuildingSites; }

// An occupation that arrived while the city map was closed.
struct S_BrokenBuild {
    int32_t buildId = 0;
    int64_t arrivalTime = 0;  // epoch seconds at receipt
    bool operator==(const S_BrokenBuild&) const = default;
};

// The player's buildings as the server reported them.
class BuildingListInfo : public Building, public ModelSingleton<BuildingListInfo> {
public:
    static bool init(BuildingListInfo& m) {
        m.unlockingBuildId = -1;
        return true;
    }
    // The kind of build ids 1 to 22, else 0.
    static int buildIdToType(int buildId);

    // A copy of the first entry with the build id; an empty record (build id 0, node tag -1) when none.
    S_BuildingInfo getBuildInfo(int buildId) const;
    // The level of the main city (build id 1); 0 when it is not listed.
    int cityLevel() const;
    // Whether any entry is of the kind.
    bool hasBuildingType(int buildingType) const;
    // The first entry with the build id, for the city map's writes; null when none.
    S_BuildingInfo* findBuilding(int buildId);

    // The building-list reply: owner, count and the entries, replacing the list.
    void takeList(int32_t owner, int32_t count, const std::vector<S_BuildingInfo>& entries);
    // The show-up push: each pair in ascending build id appended (kind from the table, node tag -1)
    // and made the unlocking build id; the count grows by one per push. The unlocking build id is 0
    // after a push without pairs.
    void addShownUp(const std::map<int32_t, int32_t>& levels);
    // An occupation that arrived while the map was closed, replacing an earlier one of the building.
    // Only the 24 sites are kept: another build id is dropped (false).
    bool addPendingOccupation(int32_t buildId, int64_t now);

    int32_t ownerId = 0;
    int32_t buildingCount = 0;
    bool listShown = false;
    int32_t unlockingBuildId = -1;
    std::vector<S_BuildingInfo> buildings;                  // in the order the server sent them
    std::map<int32_t, S_BrokenBuild> pendingOccupations;    // build id -> occupation
};

// The city hall: what the server sent about the city and the levy.
class CityInfo : public Building, public ModelSingleton<CityInfo> {
public:
    static bool init(CityInfo& m) {
        m.upgradeBuildId = 1;
        m.avoidRequestA = 0;
        m.avoidRequestB = 0;
        return true;
    }
    // The ten values of both levy replies.
    void takeLevy(const S_LevyFigures& f) {
        ownerId = f.ownerId;
        residents = f.residents;
        support = f.support;
        tax = f.tax;
        levyCount = f.levyCount;
        levyMax = f.levyMax;
        levySeconds = f.levySeconds;
        forcedPrice = f.forcedPrice;
        eventId = f.eventId;
        secondTax = f.secondTax;
    }
    int32_t upgradeBuildId = 1;
    int32_t ownerId = 0;
    int16_t avoidWarState = 0;
    int32_t avoidWarSeconds = 0;
    int16_t avoidRequestA = 0;
    int16_t avoidRequestB = 0;
    int16_t levyKind = 0;    // 0 normal, 1 forced
    int16_t eventChoice = 0; // 1 A, 2 B
    int32_t rewardType = 0;
    int32_t rewardAmount = 0;
    int32_t residents = 0;
    int32_t support = 0;
    int32_t tax = 0;
    int32_t levyCount = 0;   // levies made today
    int32_t levyMax = 0;     // levies allowed per day
    int32_t levySeconds = 0; // to the next levy
    int32_t forcedPrice = 0;
    int32_t eventId = 0;     // 0: none
    int32_t secondTax = 0;
    std::string event;       // not shown
};

class HouseInfo : public Building, public ModelSingleton<HouseInfo> {
public:
    static bool init(HouseInfo&) { return true; }
    int32_t ownerId = 0;
};

// The quarry's second panel reads it; nothing fills it.
class QuarryInfo : public Building, public ModelSingleton<QuarryInfo> {
public:
    static bool init(QuarryInfo&) { return true; }
    int32_t ownerId = 0;
};

class AlchemyInfo : public Building, public ModelSingleton<AlchemyInfo> {
public:
    virtual ~AlchemyInfo() = default;
    virtual bool init() { return true; }
    int32_t ownerId = 0;
    int32_t requestKind = 0;   // 0 free refill, 1 reiki exchange
    int32_t requestCount = 0;
    int32_t freeLeft = 0;      // remaining free refills
    int32_t keptFirst = 0;
    int32_t keptSecond = 0;
};

// The market: every figure operation needs the owner id and the build id.
class MarketInfo : public Building, public ModelSingleton<MarketInfo> {
public:
    static bool init(MarketInfo&) { return true; }
    bool ready() const { return ownerId != 0 && buildId != 0; }
    int32_t ownerId = 0;
    float unitPrice = 0;       // silver per unit of reiki, as the server sent it
    int32_t tradedVolume = 0;
    int32_t silverFigure = 0;  // the trade reply's third value
    int32_t fourthFigure = 0;  // the trade reply's fourth value
    int32_t secondsToNextPrice = 0;
};

// The laboratory and its technologies.
class LabInfo : public Building, public ModelSingleton<LabInfo> {
public:
    virtual ~LabInfo() = default;
    virtual bool init() {
        factor = -1;
        return true;
    }
    bool ready() const { return ownerId != 0 && buildId != 0; }
    int32_t ownerId = 0;
    int32_t technologyCount = 0;
    std::vector<S_Technology> technologies;  // in the order received
    int32_t studiedId = 0;
    int32_t studiedLevel = 0;
    int32_t studyKept = 0;
    int32_t researchSeconds = 0;  // remaining, counted down by the open panel
    int32_t studySeconds = 0;
    int32_t factor = -1;          // k of the last study reply
};

// The college: the building, the last learning reply and the invention tab's figures.
class CollegeInfo : public Building, public ModelSingleton<CollegeInfo> {
public:
    virtual ~CollegeInfo() = default;
    virtual bool init() { return true; }
    int32_t ownerId = 0;
    // learning
    int32_t learnKept = 0;       // the learning reply's first value
    int32_t newSkillLevel = 0;
    int32_t skillBookCount = 0;  // of the selected hero's kind
    // invention
    int32_t inventSuccess = 0;   // 1: something was collected
    int32_t inventRate = 0;      // per cent
    int32_t resultKind = 0;      // 1 to 3 card A, B, C; 0 nothing
    int32_t amount = 0;
    int32_t combined = 0;        // above 0: the gain made a skill book
    int32_t inventCoolEnd = 0;   // epoch seconds; 0 none
    int32_t inventKept = 0;
    int32_t needed = 0;          // cards of each part for one book
    int32_t countA = 0;
    int32_t countB = 0;
    int32_t countC = 0;
    int32_t held = 0;            // cards in the store, all kinds
    int32_t capacity = 0;
};

class ForgeInfo : public Building, public ModelSingleton<ForgeInfo> {
public:
    virtual ~ForgeInfo() = default;
    virtual bool init() { return true; }
    int32_t ownerId = 0;
};

// The training ground: the building, the chosen modes, the opened modes and seats, the running
// trainings and the factors the server scales durations and renown costs by.
class TrainingInfo : public Building, public ModelSingleton<TrainingInfo> {
public:
    virtual ~TrainingInfo() = default;
    virtual bool init() {
        resetDatas();
        return true;
    }
    // A new login: selection 0, normal page, modes 1 and 1, trainings emptied, factors and the last
    // training 0. The open flags, the seat total and the seats used stay.
    void resetDatas() {
        selection = 0;
        listPageNormal = true;
        normalMode = 1;
        specialMode = 1;
        groups.clear();
        durationFactor = 0;
        renownFactor = 0;
        lastQueueId = 0;
        lastSeconds = 0;
    }
    // Whether normal mode 1 to 5 may be chosen (modes 3 to 5 once opened).
    bool isModeOpen(int mode) const {
        if (mode == 1 || mode == 2) return true;
        return mode >= 3 && mode <= 5 && modeFlags[mode - 3] == 1;
    }
    int32_t ownerId = 0;
    int32_t selection = 0;       // index into the player's heroes
    bool listPageNormal = true;
    int32_t normalMode = 1;      // 1 to 5
    int32_t specialMode = 1;     // 1 or 2
    int32_t modeFlags[3] = {0, 0, 0};  // normal modes 3, 4 and 5 opened
    int32_t seatCount = 0;       // seats owned
    std::map<int32_t, TrainGroup> groups;  // hero id -> training
    int32_t expHeroId = 0;       // named by the last experience push
    int32_t seatsUsed = 0;
    int32_t durationFactor = 0;  // n: +5 % duration per unit
    int32_t renownFactor = 0;    // m: +5 % special renown cost per unit
    int32_t lastQueueId = 0;
    int32_t lastSeconds = 0;
};

// The tavern.
class PubInfo : public Building, public ModelSingleton<PubInfo> {
public:
    static bool init(PubInfo& m) {
        m.heroToCheck = 0;
        return true;
    }
    // A new login: counts 0, nothing to check, both lists emptied.
    void reset() {
        unlockedCount = 0;
        firedCount = 0;
        heroToCheck = 0;
        firedHeroes.clear();
        unlockedHeroes.clear();
    }
    bool isWarriorUnlock(int32_t heroId) const {
        for (int32_t id : unlockedHeroes)
            if (id == heroId) return true;
        return false;
    }
    int32_t openOnReply = 0;   // 1: the next unlock reply opens the panel
    int32_t heroToCheck = 0;
    int32_t lastEnlisted = 0;
    int32_t unlockedCount = 0;
    int32_t firedCount = 0;
    std::vector<S_WarriorData> firedHeroes;  // value copies, in server order
    std::vector<int32_t> unlockedHeroes;
    int32_t ownerId = 0;
};

// The magic-stone workshop: the building's figures, the five summoners, the 16 output cells, the bag,
// the stone seats of the hero shown, and what the last summon, pick-up, sale and move brought. The
// stone records are the model's own copies of what the replies carried.
enum E_MStoneTypePackage {
    kMStoneFusionSlots = -2,  // the panel's fusion slots (never from the server)
    kMStoneFusionGrid = -1,   // the panel's fusion grid (never from the server)
    kMStoneOutput = 0,
    kMStoneBag = 1,
};

class MagicStoneInfo : public Building, public ModelSingleton<MagicStoneInfo> {
public:
    static constexpr int kOutputCells = 16;
    static constexpr int kSeats = 6;

    virtual ~MagicStoneInfo() = default;
    virtual bool init() { return true; }

    // The package reply: the capacity always; the bag (source 1) or the hero's seats (a hero id,
    // above 2) replaced; any other source writes neither.
    void takePackage(int32_t cells, const std::map<int32_t, S_MagicStoneInfo>& stones);
    // The fusion reply: each entry's stone id and exp replace those of the bag cell (a cell not in the
    // bag is added); consumed materials come back with stone id 0 and stay.
    void applyFusion(const std::vector<S_MagicStoneInfo>& changed);
    // The output holds 16 or more entries and none is empty.
    bool outputFull() const;
    // The stone of a bag cell, seat or output cell; null when the map lacks it.
    S_MagicStoneInfo* bagStone(int32_t cell);
    S_MagicStoneInfo* seatStone(int32_t seat);
    S_MagicStoneInfo* outputStone(int32_t cell);

    int32_t ownerId = 0;
    std::map<int32_t, S_SummonerInfo> summoners;         // by id 1-5
    std::map<int32_t, S_MagicStoneInfo> outputCells;     // cell 0-15
    int32_t lastResult = 0;                              // 0 after a summon: pick-up and sale allowed
    std::map<int32_t, S_MagicStoneInfo> summonResults;   // by position in the reply
    std::vector<int32_t> pickedCells;
    int32_t source = 0;                                  // 0 output, 1 bag, a hero id (> 2) his seats
    std::map<int32_t, int32_t> soldCells;                // cell -> silver
    int32_t capacity = 0;                                // bag cells, or the hero's open seats
    std::map<int32_t, S_MagicStoneInfo> bag;             // cell -> stone
    std::map<int32_t, S_MagicStoneInfo> heroSeats;       // seat 0-5 -> stone
    std::array<S_StoneSlot, 2> lastMove{};               // {container, cell, stone id, exp}
    float power = 0;                                     // the hero's power after the last move
};

// The arena groups of the last group push. The groups are copied: the push's own list is rebuilt by
// the next push.
class ArenaInfo : public ModelSingleton<ArenaInfo> {
public:
    static bool init(ArenaInfo&) { return true; }
    void setGroup(const S_ArenaGroup* groups, int count);
    void reset() { setGroup(nullptr, 0); }
    // The name of the first group with the id, else "".
    std::string groupName(int32_t id) const;
    // The group after / before the first match; -1 at the end of the list or without a match.
    int32_t nextGroup(int32_t id) const;
    int32_t preGroup(int32_t id) const;

    int32_t groupCount = 0;
    std::vector<S_ArenaGroup> groups;
};
