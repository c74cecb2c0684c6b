#pragma once
// The records of the home city's messages: one building, one laboratory technology, one house's income.
#include <cstdint>
#include <string>

// One building of the home city as the server reported it.
struct S_BuildingInfo {
    int32_t buildId = 0;        // 1 to 24
    int32_t buildingType = 0;   // E_BuildingType
    int32_t level = 0;          // 0: shown but not built
    int32_t occupyState = 0;    // 0 free, otherwise occupied by an invader
    int32_t occupyEndTime = 0;  // epoch seconds the occupation ends; 0 when none
    int32_t ransomSilver = 0;
    std::string occupierName;
    int32_t occupierLevel = 0;
    int32_t unreadValue = 0;    // carried along, read by nobody
    int32_t nodeTag = -1;       // the site's node on the city map once drawn; never on the wire

    bool operator==(const S_BuildingInfo&) const = default;
};

// One technology of the laboratory.
struct S_Technology {
    int32_t technologyId = 0;
    int32_t level = 0;
    int32_t studySeconds = 0;

    bool operator==(const S_Technology&) const = default;
};

// The income waiting in one house.
struct S_HouseEarn {
    static constexpr int32_t kFixedFigure = 180;
    int32_t buildId = 0;
    int32_t silver = 0;  // below 1: nothing waiting
    int32_t fixedFigure = 0;

    bool operator==(const S_HouseEarn&) const = default;
};

// The figures of the main city's levy page, as both levy replies carry them.
struct S_LevyFigures {
    int32_t ownerId = 0;
    int32_t residents = 0;
    int32_t support = 0;
    int32_t tax = 0;
    int32_t levyCount = 0;    // levies made today
    int32_t levyMax = 0;      // levies allowed per day
    int32_t levySeconds = 0;  // to the next levy
    int32_t forcedPrice = 0;
    int32_t eventId = 0;      // 0: no event
    int32_t secondTax = 0;

    bool operator==(const S_LevyFigures&) const = default;
};

// now + seconds within int32: a remaining time far in the future ends at the largest time there is
// instead of wrapping into the past (and any sum of a wide and a 32-bit figure stops at the limits).
int32_t saturatingAdd(int64_t now, int32_t seconds);
