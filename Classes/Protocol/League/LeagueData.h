#pragma once
// The alliance records: a list entry, a member, an applicant, a technology; the jobs and technologies.
#include <cstdint>
#include <string>
#include <vector>

// A member's job in the alliance.
enum E_LeagueJobsId {
    kLeagueJobCreator = 1,
    kLeagueJobLeader = 2,
    kLeagueJobGeneral = 3,
    kLeagueJobOfficer = 4,
    kLeagueJobGuard = 5,
};

// An alliance technology.
enum E_leagueTechId {
    kLeagueTechLevel = 1,
    kLeagueTechLevy = 2,
    kLeagueTechTax = 3,
    kLeagueTechScience = 4,
    kLeagueTechSilver = 5,
    kLeagueTechSpirit = 6,
    kLeagueTechMining = 7,
    kLeagueTechGather = 8,
    kLeagueTechBanner = 9,
};

// One alliance of the list page.
struct S_LeagueList {
    int32_t id = 0;
    std::string name;
    int32_t badgeLevel = 0;  // 0..5
};

struct S_LeagueMember {
    int32_t id = 0;
    int32_t job = 0;  // E_LeagueJobsId
    std::string name;
    int32_t heroId = 0;  // the hero whose portrait stands for the member
    int32_t level = 0;
    int32_t state = 0;  // 1 online
};

// The ids of one job's members, in reply order.
using memberGroup = std::vector<int32_t>;

struct S_LeagueApplyer {
    int32_t id = 0;
    std::string name;
    int32_t heroId = 0;
};

struct S_LeagueTechInfo {
    int32_t id = 0;  // E_leagueTechId
    int32_t level = 0;
    int32_t progress = 0;  // donated toward the next level
};
