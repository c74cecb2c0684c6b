#pragma once
// The arena and world-boss records, fields in wire order.
#include <array>
#include <cstdint>
#include <string>

struct S_ArenaGroup {
    int32_t id = 0;
    std::string name;
};

struct S_ArenaRanking {
    int32_t place = 0;
    std::string name;
    int32_t score = 0;
};

// An item or hero id with its count.
struct S_ArenaPair {
    int32_t id = 0;
    int32_t count = 0;
};

struct S_ArenaReward {
    static constexpr int kPairs = 4;
    int32_t firstRank = 0;
    int32_t lastRank = 0;
    int32_t count = 0;  // pairs kept, at most kPairs
    std::array<S_ArenaPair, kPairs> pairs{};
};

// One alliance in the world-boss ranking.
struct S_BossRank {
    int32_t place = 0;
    int32_t leagueId = 0;
    std::string leagueName;
    int32_t layer = 0;  // the boss layer reached
    int32_t figure = 0;
    int32_t health = 0;  // percent left
};
