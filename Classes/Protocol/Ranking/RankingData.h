#pragma once
// The leaderboard rows, fields in wire order.
#include <cstdint>
#include <string>

// The board header the hero, stage and battle-power boards share.
struct S_ChartsHeader {
    int32_t ownPlace = 0;  // below 1: not ranked
    int32_t total = 0;
    int32_t page = 0;
};

struct S_WarriorRanking {
    int32_t place = 0;
    int32_t playerId = 0;
    std::string playerName;
    int32_t heroId = 0;
    std::string heroName;
    int32_t figure1 = 0;
    int32_t figure2 = 0;
};

struct S_BattleRanking {
    int32_t place = 0;
    int32_t playerId = 0;
    std::string playerName;
    int32_t campaignId = 0;
    int32_t stageId = 0;
};

struct S_StrengthRanking {
    int32_t place = 0;
    int32_t kept = 0;
    int32_t heroId = 0;
    std::string name;
    std::string secondText;
    int32_t figure1 = 0;
    int32_t figure2 = 0;
};
