#include "DemoServerBattle.h"

namespace demo {
namespace {

struct S_SampleFighter {
    int16_t seat;
    int32_t hero;
    const char* name;
    int32_t hp;
};

void fighter(BodyWriter& b, const S_SampleFighter& f) {
    // seat, a dropped value, hero, name, HP, maximum HP, maximum anger, level, aptitude, the eight
    // attributes, power, skill, skill level, grade.
    b.i16(f.seat).i16(0).i32(f.hero).str(f.name).i32(f.hp).i32(f.hp).i32(100).i32(12).f32(1.5f);
    for (int32_t a : {120, 90, 40, 60, 5, 95, 5, 90}) b.i32(a);
    b.i32(300).i32(1001).i32(1).i32(4);
}

// A record fire: round, attacker side (1 = the first side) and seat, skill, HP and anger after it,
// no buffs, one target.
void fire(BodyWriter& b, int16_t round, int16_t side, int16_t seat, int32_t skill, int32_t hp, int16_t targetSide,
          int16_t targetSeat, bool critical, int32_t targetHp, int32_t damage) {
    b.i16(round).i16(side).i16(seat).i32(skill).i32(hp).i32(50).i16(0);
    b.i16(1).i16(targetSide).i16(targetSeat).i16(critical ? 1 : 0).i16(0).i32(targetHp).i32(damage).i32(30).i16(0);
}

}  // namespace

void writeSampleBattleRecord(BodyWriter& out, int32_t roleId, const char* roleName) {
    out.i32(roleId).i32(0).str(roleName).str("守军").i32(600).i32(300);
    out.i16(2);
    fighter(out, {5, 10004, "关羽", 1000});
    fighter(out, {2, 10017, "孙尚香", 800});
    out.i16(1);
    fighter(out, {5, 10007, "张飞", 1200});
    out.i16(1).i16(2).i16(3);  // the first side won, two rounds, three fires
    fire(out, 1, 1, 5, 0, 1000, 0, 5, false, 800, 400);
    fire(out, 1, 0, 5, 0, 800, 1, 5, false, 700, 300);
    fire(out, 2, 1, 2, 1001, 800, 0, 5, true, 0, 800);
}

void replySampleBattleResults(const std::function<void(uint16_t id, const BodyWriter& body)>& reply) {
    BodyWriter result;
    result.i16(1).i32(10002).i32(100).i32(5).i32(1000).i32(180).i32(5).i32(1000);
    result.i32(1).i32(100001).i32(1);
    reply(41003, result);
    reply(41006, BodyWriter().i32(0).i32(0).i32(0).i32(0).i32(0).i32(3).i32(800).i32(300));
    reply(41013, BodyWriter().i32(0));
}

int32_t requestInt(const std::vector<uint8_t>& body, size_t index) {
    if (body.size() < (index + 1) * 4) return 0;
    uint32_t v = 0;
    for (int b = 3; b >= 0; --b) v = (v << 8) | body[index * 4 + static_cast<size_t>(b)];
    return static_cast<int32_t>(v);
}

}  // namespace demo
