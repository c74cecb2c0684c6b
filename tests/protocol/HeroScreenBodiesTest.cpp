// The hero screen's bodies byte for byte: the practice, rebirth, seat, record and take-off requests,
// the hero-list and hero-record replies, and the hero-seat reply's one int.
#include "BodyTables.h"

#include "Protocol/Package/PackageMessages.h"
#include "Protocol/Vip/VipMessages.h"
#include "Protocol/Warrior/WarriorMessages.h"

namespace {

using namespace bodytables;

class HeroScreenBodies : public BodyTableTest {};

// One hero block: id, name, level, rebirth count, an unread int, experience and next, potential,
// hit points and maximum, eight attributes, distance, power, skill and its level.
void heroBlock(BodyBuilder& b, int32_t id, int32_t level) {
    b.i32(id).str("将").i32(level).i32(0).i32(9).i32(40).i32(100).f32(1.5f).f32(700.9f).f32(1000.f);
    for (int i = 0; i < 8; ++i) b.f32(10.5f + i);
    b.i32(2).f32(321.5f).i32(1001).i32(2);
}

TEST_F(HeroScreenBodies, Requests) {
    expectRequests({
        {"practice values: hero", 20203,
         [] {
             PacketPrctInfo::getInstance()->heroId = 10001;
             return PacketPrctInfo::getInstance();
         },
         BodyBuilder().i32(10001).bytes()},
        {"add hero: empty", 20205, [] { return PacketAddWarrior::getInstance(); }, {}},
        {"replace hero: empty", 20207, [] { return PacketReplaceWarrior::getInstance(); }, {}},
        {"practice maxima: hero", 20213,
         [] {
             PacketPrctMax::getInstance()->heroId = 10002;
             return PacketPrctMax::getInstance();
         },
         BodyBuilder().i32(10002).bytes()},
        {"rebirth info: hero", 20215,
         [] {
             PacketWarriorRebirth::getInstance()->heroId = 10003;
             return PacketWarriorRebirth::getInstance();
         },
         BodyBuilder().i32(10003).bytes()},
        {"take off: hero, part, item id", 20605,
         [] {
             auto* m = PacketTakeEquipment::getInstance();
             m->heroId = 10001;
             m->part = 6;
             m->itemId = 200006;
             return m;
         },
         BodyBuilder().i32(10001).i32(6).i32(200006).bytes()},
        {"hero seat: bare", 21404, [] { return PacketVipShop::getInstance(); }, {}},
    });
}

TEST_F(HeroScreenBodies, Replies) {
    BodyBuilder list;
    list.i32(5).i32(2);
    heroBlock(list, 10001, 0);
    heroBlock(list, 10002, 7);
    expectReplies({
        {"hero list: seats, count, blocks", 40201, list.bytes(),
         [] {
             auto* m = PacketWarriorList::getInstance();
             EXPECT_EQ(m->seatCount, 5);
             EXPECT_EQ(m->count, 2);
             ASSERT_EQ(m->heroes.size(), 2u);
             EXPECT_EQ(m->heroes[0].level, 1) << "a level of 0 becomes 1";
             EXPECT_EQ(m->heroes[0].health, 700);
             EXPECT_EQ(m->heroes[0].maxHealth, 1000);
             EXPECT_EQ(m->heroes[0].exp, 40);
             EXPECT_EQ(m->heroes[0].nextExp, 100);
             EXPECT_EQ(m->heroes[1].skillLevel, 2);
             EXPECT_FLOAT_EQ(m->heroes[1].power, 321.5f);
         }},
        {"hero seat: one int", 41404, BodyBuilder().i32(3).bytes(),
         [] { EXPECT_EQ(PacketVipShop::getInstance()->seatKept, 3); }},
    });
    // A count the body cannot hold, and a seat reply without its int, are refused.
    expectReplies({{"hero list: count beyond the body", 40201, BodyBuilder().i32(5).i32(3).bytes(), [] {}},
                   {"hero seat: empty", 41404, {}, [] {}}},
                  false);
}

const idtables::IdTable kIds{
    "20201, 20203, 20205, 20207, 20213, 20215 to 20218, 20605, 21404, 40201, 40205, 40207, "
    "40213 to 40215, 41404"};

}  // namespace
