#pragma once
// The alliance-war records: a war mine, a battle and an army on a mine, the hall's war ranking and the
// war-wins ranking. Fields in wire order.
#include <cstdint>
#include <string>

struct S_LeagueMine {
    int32_t id = 0;  // mine 1..9
    std::string name;
    int32_t ownerId = 0;  // owning alliance; 0 or less: nobody
    int32_t ownerBadgeLevel = 0;
    std::string keptText;
    std::string ownerName;
    int32_t troops = 0;
    int32_t silver = 0;
    int32_t silverMax = 0;
};

struct S_LeagueBattleField {
    int32_t keptValue = 0;
    std::string leftText1;
    int32_t leftBadgeLevel = 0;
    std::string leftText2;
    std::string leftText3;
    int32_t reportKey = 0;  // the replay kind of the playback request
    std::string rightText1;
    int32_t rightBadgeLevel = 0;
    std::string rightText2;
    std::string rightText3;
    int32_t result = 0;  // 1: the left side won
    int32_t battleId = 0;
    int32_t seconds = 0;
};

struct S_LeagueArmy {
    int32_t keptValue = 0;
    std::string name;
    int32_t figure = 0;
    int32_t seconds = 0;
};

struct S_LeagueRanking {
    int32_t place = 0;
    int32_t keptValue = 0;
    int32_t figure = 0;
    int32_t keptValue2 = 0;
    std::string name;
    std::string keptText;
};

struct S_LeagueWinCountRanking {
    int32_t place = 0;
    int32_t wins = 0;
    int32_t figure = 0;  // a second figure
    int32_t key = 0;     // the row's tag on the board
    std::string name;
    int32_t heroId = 0;
    std::string secondText;
};

// One pair of the rules reply: an int kept nowhere and a mine's silver.
struct S_LeagueMineSilver {
    int32_t keptValue = 0;
    int32_t silver = 0;
};
