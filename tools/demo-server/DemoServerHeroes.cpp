#include "DemoServerHeroes.h"

#include <iterator>
#include <string>

#include "DemoRequests.h"

namespace demo {
namespace {

constexpr int32_t kHeroSeats = 5;

struct DemoHero {
    int32_t id;
    const char* name;
    int32_t level;
    float power;
    int32_t skill;
};
// Rows of the shipped hero table; the last is the role's head hero.
constexpr DemoHero kHeroes[] = {
    {10001, "赵云", 12, 420.f, 1001},
    {10002, "黄忠", 11, 380.f, 1002},
    {10003, "演示英雄", 10, 350.f, 1003},
};

void heroBlock(BodyWriter& b, const DemoHero& h) {
    b.i32(h.id).str(h.name).i32(h.level).i32(0).i32(0).i32(150 * h.level).i32(1000).f32(1.5f);
    for (float v : {900.f, 1200.f, 120.f, 80.f, 60.f, 40.f, 5.f, 90.f, 5.f, 30.f}) b.f32(v);  // health .. speed
    b.i32(1).f32(h.power).i32(h.skill).i32(1);  // distance, power, skill and its level
}


}  // namespace

bool answerHeroes(uint16_t id, const std::vector<uint8_t>&, const HeroReply& reply) {
    switch (id) {
    case 20201: {  // the hero list
        BodyWriter b;
        b.i32(kHeroSeats).i32(static_cast<int32_t>(std::size(kHeroes)));
        for (const DemoHero& h : kHeroes) heroBlock(b, h);
        reply(40201, b);
        return true;
    }
    default:
        return false;
    }
}

// One hero's record: asked for by id (20211), and the answer to keeping or dropping a practice roll
// (20214, 20219), whose request also starts with the hero id. A hero the player does not own is refused.
void answerHeroRecord(DemoCall& call) {
    const int32_t heroId = call.intAt(0);
    for (const DemoHero& h : kHeroes) {
        if (h.id != heroId) continue;
        BodyWriter b;
        heroBlock(b, h);
        return call.reply(40207, b);
    }
    call.refuse(kErrorBadParameter);
}

}  // namespace demo
