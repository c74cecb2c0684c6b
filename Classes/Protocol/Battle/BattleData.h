#pragma once
// The records of a battle record: a fighter, an attack (a fire) and a buff on a fighter. They are
// shared by the record messages and the battle model, which copies whole records.
//
// A fire keeps only the buffs and targets that arrived (at most kFireBuffRoom buffs per fighter and
// kFireTargetRoom targets): a bare fire stays small, so a frame of many short fires does not ask for
// the memory of that many full ones.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Geometry.h"

inline constexpr size_t kFireBuffRoom = 50;    // buffs kept per attacker and per target
inline constexpr size_t kFireTargetRoom = 18;  // targets kept per fire
inline constexpr size_t kSideSeatRoom = 9;     // fighters of one side (the formation's nine seats)

struct S_ServerBuff {
    int32_t buffId = 0;
    int32_t kind = 0;  // E_BuffType
    bool shown = false;  // drawn as an icon above the fighter
    int32_t rounds = 0;  // remaining rounds
    int32_t attribute = 0;  // E_MainAttribute
    int32_t amount = 0;  // negative = a loss
    bool operator==(const S_ServerBuff&) const = default;
};

struct S_BattleWarrior {
    int16_t heroId = 0;
    std::string name;  // empty: the battle screen shows the hero table's name
    int16_t level = 0;
    int32_t hp = 0;
    int32_t maxHp = 0;
    int32_t anger = 0;  // 0 when the record arrives
    int32_t maxAnger = 0;
    int32_t skillId = 0;
    int32_t skillLevel = 0;
    int16_t seat = 0;  // 1 to 9
    std::vector<S_ServerBuff> buffs;  // filled by the playback, empty in a received record
    int32_t power = 0;
    float quality = 0.f;  // aptitude, shown with one decimal
    // attack, defense, spell, resistance, crit, hit, dodge, speed
    std::array<int32_t, 8> attributes{};
    engine::Color3B nameColor{255, 255, 255};
    bool operator==(const S_BattleWarrior&) const = default;
};

struct S_FireTarget {
    bool ownSide = false;
    int16_t seat = 0;
    bool marked = false;  // only the built-in demonstration battle sets it
    bool dodged = false;
    bool critical = false;
    int32_t hp = 0;       // after the fire
    int32_t damage = 0;   // negative = healing
    int32_t anger = 0;    // after the fire
    std::vector<S_ServerBuff> buffs;  // at most kFireBuffRoom
    bool operator==(const S_FireTarget&) const = default;
};

struct S_BattleFire {
    int16_t round = 0;  // 0 in the further fires of a process message
    bool ownSide = false;  // the attacker's side; true = the own (left) half after normalisation
    int16_t seat = 0;
    int16_t skillId = 0;  // 0 or below: a plain attack
    int32_t hp = 0;       // attacker's after the fire
    int32_t anger = 0;    // attacker's after the fire
    std::vector<S_ServerBuff> buffs;     // the attacker's, at most kFireBuffRoom
    std::vector<S_FireTarget> targets;   // at most kFireTargetRoom
    bool operator==(const S_BattleFire&) const = default;
};
