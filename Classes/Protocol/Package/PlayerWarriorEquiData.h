#pragma once
// A worn piece of another player's hero, fields in wire order: part, item id, count, strengthen
// level, then the gem count and the gems (six sockets kept, further gems read and dropped).
#include <array>
#include <cstdint>

struct S_PlayerWarriorPiece {
    static constexpr int kGems = 6;
    int32_t part = 0;
    int32_t itemId = 0;
    int32_t count = 0;
    int32_t level = 0;     // strengthen level
    int32_t gemCount = 0;  // gems kept, at most kGems
    std::array<int32_t, kGems> gems{};
};
