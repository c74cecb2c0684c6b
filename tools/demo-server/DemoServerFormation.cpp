/*
 * Answers requests 20301 to 20305 from one in-memory board that all callers in the process share.
 * Each request is handled under a single mutex, its int32 fields are read from the body, the board
 * is changed, and the reply goes out with values read back from it. Formations and seats count
 * from 1 on the wire and from 0 in the arrays. Edits last only until the next 20301, which resets
 * the board.
 */
#include "DemoServerFormation.h"

#include <array>
#include <mutex>
#include <utility>

namespace demo {
namespace {

constexpr int32_t kDemoHero = 10003;
constexpr int32_t kFormations = 2;
constexpr int32_t kBasePower = 1000;
constexpr int32_t kPowerPerHero = 150;

struct S_Board {
    int32_t active = 1;
    // [formation - 1][seat - 1] -> hero id (0 = empty)
    std::array<std::array<int32_t, 9>, kFormations> seats{};
};

std::mutex& boardMutex() {
    static std::mutex m;
    return m;
}
S_Board& board() {
    static S_Board b;
    return b;
}

// Builds the value from its highest byte down, so 2C 01 00 00 gives 300. A short body gives 0,
// which is no valid formation or seat.
int32_t intAt(const std::vector<uint8_t>& body, size_t index) {
    const size_t at = index * 4;
    if (body.size() < at + 4) return 0;
    uint32_t v = 0;
    for (size_t i = 4; i-- > 0;) v = (v << 8) | body[at + i];
    return static_cast<int32_t>(v);
}

bool valid(int32_t formation, int32_t seat) { return formation >= 1 && formation <= kFormations && seat >= 1 && seat <= 9; }

int32_t& seatOf(int32_t formation, int32_t seat) {
    return board().seats[static_cast<size_t>(formation - 1)][static_cast<size_t>(seat - 1)];
}

// Only filled seats count, whoever sits there: one hero gives 1000 + 150 = 1150, an empty
// formation 1000.
int32_t powerOf(int32_t formation) {
    int32_t placed = 0;
    for (int32_t hero : board().seats[static_cast<size_t>(formation - 1)]) placed += hero != 0;
    return kBasePower + kPowerPerHero * placed;
}

}  // namespace

bool answerFormation(uint16_t id, const std::vector<uint8_t>& body, const FormationReply& reply) {
    if (id < 20301 || id > 20305) return false;
    // Stays held while reply runs, so reply must not call back into this function: the mutex is
    // not recursive.
    std::lock_guard<std::mutex> lock(boardMutex());
    S_Board& b = board();
    switch (id) {
    case 20301: {  // the list: each opening starts from the demo's first board
        b = S_Board{};
        b.seats[0][4] = kDemoHero;
        BodyWriter w;
        w.i32(kFormations);
        for (int32_t f = 1; f <= kFormations; ++f) {
            w.i32(f).i32(1).i32(f == b.active ? 1 : 0).i32(powerOf(f));
            std::vector<std::pair<int32_t, int32_t>> placed;
            for (int32_t s = 1; s <= 9; ++s)
                if (seatOf(f, s)) placed.emplace_back(s, seatOf(f, s));
            w.i32(static_cast<int32_t>(placed.size()));
            for (const auto& [s, hero] : placed) w.i32(s).i32(hero);
        }
        reply(40301, w);
        return true;
    }
    case 20302: {
        const int32_t f = intAt(body, 0);
        // An unknown formation leaves the active one as it was, and the reply names that one.
        if (f >= 1 && f <= kFormations) b.active = f;
        reply(40302, BodyWriter().i32(b.active));
        return true;
    }
    case 20303: {  // formation, seat, hero
        const int32_t f = intAt(body, 0), seat = intAt(body, 1), hero = intAt(body, 2);
        if (!valid(f, seat)) return true;
        seatOf(f, seat) = hero;
        reply(40303, BodyWriter().i32(f).i32(seat).i32(hero).i32(powerOf(f)));
        return true;
    }
    case 20304: {  // formation, seat, hero
        const int32_t f = intAt(body, 0), seat = intAt(body, 1), hero = intAt(body, 2);
        if (!valid(f, seat)) return true;
        seatOf(f, seat) = 0;
        reply(40304, BodyWriter().i32(f).i32(seat).i32(hero).i32(powerOf(f)));
        return true;
    }
    default: {  // 20305: formation, source, target, hero; the heroes swap
        const int32_t f = intAt(body, 0), from = intAt(body, 1), to = intAt(body, 2);
        if (!valid(f, from) || !valid(f, to)) return true;
        // The reply reads both seats after the swap: moving 10003 from seat 5 to empty seat 2
        // sends 2, 10003, 5, 0.
        std::swap(seatOf(f, from), seatOf(f, to));
        reply(40305, BodyWriter().i32(f).i32(to).i32(seatOf(f, to)).i32(from).i32(seatOf(f, from)).i32(powerOf(f)));
        return true;
    }
    }
}

}  // namespace demo
