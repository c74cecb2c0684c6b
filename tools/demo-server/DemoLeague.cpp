#include "DemoLeague.h"

#include <algorithm>
#include <string>

namespace demo {
namespace {

constexpr int32_t kFounded = 1700000000;

// The little-endian int at `at` of a request body, or `fallback` when the body is too short.
int32_t intAt(const std::vector<uint8_t>& body, size_t at, int32_t fallback) {
    if (body.size() < at + 4) return fallback;
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(body[at + i]) << (8 * i);
    return static_cast<int32_t>(v);
}

}  // namespace

std::string demoLeagueName(int32_t id) { return "演示联盟" + std::to_string(id); }

bool answerLeague(uint16_t id, const std::vector<uint8_t>& body, const LeagueReply& reply) {
    switch (id) {
    case 21701: {  // the list: the 1-based number of the page's first alliance and the page size
        const int32_t start = std::max(1, intAt(body, 0, 1));
        const int32_t size = std::clamp(intAt(body, 4, 12), 0, 50);
        const int32_t last = std::min(kDemoLeagueTotal, start + size - 1);
        const int32_t n = std::max(0, last - start + 1);
        BodyWriter w;
        w.i32(kDemoLeagueTotal).i32((start - 1) / std::max(1, size) + 1).i32(n);
        for (int32_t i = start; i < start + n; ++i) w.i32(i).str(demoLeagueName(i)).i32(i % 6);
        reply(41701, w);
        return true;
    }
    case 21702: {  // one alliance's details; 0 (the own one, which the player lacks) shows the first
        int32_t asked = intAt(body, 0, 0);
        if (asked < 1 || asked > kDemoLeagueTotal) asked = 1;
        BodyWriter w;
        w.i32(1).i32(asked).i32(20 + asked).i32(10 + asked).str("D" + std::to_string(asked)).str(demoLeagueName(asked));
        w.i32(1 + asked % 3).str("欢迎加入" + demoLeagueName(asked)).str("").str("盟主" + std::to_string(asked)).i32(0);
        w.i32(asked % 6).i32(kFounded);
        reply(41702, w);
        return true;
    }
    default:
        return false;
    }
}

}  // namespace demo
