// The demo game server's hero answers: the account's heroes with their seats, and one hero's record.
#include "DemoRequests.h"

namespace demo {

void heroBlock(BodyWriter& b, const S_DemoHero& h) {
    b.i32(h.id).str(h.name).i32(h.level).i32(0).i32(0).i32(150 * h.level).i32(1000).f32(1.5f);
    for (float v : {900.f, 1200.f, 120.f, 80.f, 60.f, 40.f, 5.f, 90.f, 5.f, 30.f}) b.f32(v);  // health .. speed
    b.i32(1).f32(h.power).i32(h.skill).i32(1);  // distance, power, skill and its level
}

void answerHeroList(DemoCall& call) {
    BodyWriter b;
    b.i32(call.account.heroSeats).i32(static_cast<int32_t>(call.account.heroes.size()));
    for (const S_DemoHero& h : call.account.heroes) heroBlock(b, h);
    call.reply(40201, b);
}

// One hero's record: asked for by id (20211), and the answer to keeping or dropping a practice roll
// (20214, 20219), whose request also starts with the hero id. A hero the player does not own is refused.
void answerHeroRecord(DemoCall& call) {
    const S_DemoHero* h = call.account.hero(call.intAt(0));
    if (!h) return call.refuse(kErrorBadParameter);
    BodyWriter b;
    heroBlock(b, *h);
    call.reply(40207, b);
}

}  // namespace demo
