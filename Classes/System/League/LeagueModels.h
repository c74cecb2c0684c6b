#pragma once
// Alliance models: the alliance with its members and war state, the alliance building, the war results.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "System/Hometown/HometownModels.h"
#include "System/Player/ModelSingleton.h"

class LeagueInfo : public ModelSingleton<LeagueInfo> {
public:
    LeagueInfo() = default;
    virtual ~LeagueInfo() = default;
    virtual bool init() {
        ownRank = -1;
        return true;
    }
    std::vector<int32_t> leagueIds;
    int32_t ownLeagueId = 0;
    std::string ownLeagueName;
    std::string notice;
    std::vector<int32_t> memberIds;
    std::vector<int32_t> applicantIds;
    std::map<int32_t, int32_t> technologies;  // technology id -> level
    int32_t warState = 0;  // 1 = the war is running
    int32_t warSeconds = 0;  // until the war ends (running) or starts
    std::map<int32_t, int32_t> warMines;      // mine id -> holder
    int32_t ownRank = 0;
    int32_t memberCount = 0;
};

class LeagueBuildingInfo : public Building, public ModelSingleton<LeagueBuildingInfo> {
public:
    static bool init(LeagueBuildingInfo&) { return true; }
    std::string firstText;
    std::string secondText;
    // The alliance badge the city map shows on the league hall: its level (0: none) and text.
    int32_t winnerBadgeLevel = 0;
    std::string winnerBadgeText;
};

class LeagueWarInfo : public ModelSingleton<LeagueWarInfo> {
public:
    static bool init(LeagueWarInfo&) { return true; }
    int32_t result = 0;
    int32_t rewardState = 0;
    std::map<int32_t, int32_t> topThree;  // place -> alliance id
};
