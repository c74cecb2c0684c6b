#pragma once
// Alliance models: the list page, the alliance last looked at with its members, applicants and
// technologies, and the alliance war's state; the player's war results; what the home city shows of
// the last war. The replies write them; the alliance screens read them. Every map and list holds its
// records by value and is replaced wholesale by the reply that fills it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Protocol/League/LeagueData.h"
#include "Protocol/LeagueWar/LeagueWarData.h"
#include "System/Hometown/HometownModels.h"
#include "System/Player/ModelSingleton.h"

class LeagueInfo : public ModelSingleton<LeagueInfo> {
public:
    LeagueInfo() = default;
    virtual ~LeagueInfo() = default;
    virtual bool init() { return true; }
    // Back to the start state (a new login).
    virtual void reset() { *this = LeagueInfo(); }
    // Stores the mine as currentMine when it differs.
    virtual void updateDatas(int mine) {
        if (currentMine != mine) currentMine = mine;
    }

    int32_t leagueTotal = 0;
    std::vector<S_LeagueList> leagues;
    int32_t listPage = 0;   // the list reply's page field
    int32_t listCount = 0;  // entries of the last list reply
    int32_t ownLeagueId = -1;  // 0 or less: none
    int32_t checkedLeagueId = 0;
    int32_t checkKind = -1;  // 0: the last check described the own alliance
    int32_t memberCap = 0;
    int32_t memberCount = 0;
    std::string badgeText;
    std::string leagueName;
    int32_t level = 0;
    std::string description;
    std::string checkKeptText;
    std::string leaderName;
    int32_t checkKeptValue = 0;
    int32_t badgeLevel = 0;  // 0..5
    int32_t createTime = 0;  // seconds since the epoch
    int32_t memberTotal = 0;
    std::map<int32_t, S_LeagueMember> members;
    std::map<int32_t, memberGroup> jobGroups;  // job -> member ids in reply order
    int32_t memberStrength = 0;
    int32_t techTotal = 0;
    int32_t defaultTechId = 0;
    std::map<int32_t, S_LeagueTechInfo> techs;
    int32_t techId = 0;
    int32_t techLevel = 0;
    int32_t techProgress = 0;
    int32_t applicantTotal = 0;
    std::map<int32_t, S_LeagueApplyer> applicants;
    bool commandPending = false;
    int32_t warState = 0;
    int32_t warSeconds = 0;
    int32_t orderRight = 0;
    int32_t orderedMine = 0;
    int32_t currentMine = 0;
    int32_t warLeagueId = 0;
    int32_t moveCooldown = 0;
    std::map<int32_t, S_LeagueMine> mines;
    int32_t selectedMine = 0;
    int32_t battleTotal = 0;
    std::map<int32_t, S_LeagueBattleField> battles;
    int32_t armyTotal = 0;
    int32_t armyCount = 0;
    std::map<int32_t, S_LeagueArmy> armies;
    int32_t failedCount = 0;
};

class LeagueWarInfo : public ModelSingleton<LeagueWarInfo> {
public:
    static bool init(LeagueWarInfo&) { return true; }
    void reset() { *this = LeagueWarInfo(); }
    int32_t victories = 0;
    int32_t victoriesMax = 0;
    int32_t propCount = 0;
    int32_t ownPlace = 0;
    std::map<int32_t, S_LeagueWinCountRanking> topLeagues;  // place -> row
};

class LeagueBuildingInfo : public Building, public ModelSingleton<LeagueBuildingInfo> {
public:
    static bool init(LeagueBuildingInfo&) { return true; }
    void reset() { *this = LeagueBuildingInfo(); }
    int32_t hasWinner = 0;
    // The winner's badge the city map draws on the league hall (0: none) and its text.
    int32_t winnerBadgeLevel = 0;
    std::string winnerName;
    std::string winnerBadgeText;
    int32_t rewardReady = 0;
};
