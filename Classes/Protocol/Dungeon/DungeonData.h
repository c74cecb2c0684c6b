#pragma once
// The records of the team-dungeon and elite-dungeon messages.
#include <cstdint>
#include <string>

// One team dungeon, elite campaign or elite stage of a list.
struct S_MFBLevelData {
    int32_t id = 0;
    bool open = false;  // open (team dungeon, elite campaign) or passed (elite stage)
    int32_t third = 0;
};

// One open team of a team dungeon's lobby.
struct S_MFBTeams {
    int32_t teamId = 0;
    std::string name;
    int32_t figures[4] = {0, 0, 0, 0};  // shown in the team's row, in this order
    int32_t fifth = 0;                  // not shown
    std::string limit;                  // the team's condition; "无限制" when the server sends none
};

// One member of the player's team.
struct S_MFBMember {
    int32_t memberId = 0;
    std::string name;
    int32_t hidden = 0;
    int32_t first = 0;
    int32_t fullHealth = 0;  // not 0: "满血"
    int32_t second = 0;
};
