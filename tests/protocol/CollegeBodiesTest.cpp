// The college's and the forge's bodies byte for byte: requests written through the frame writer,
// replies parsed from real frames, with the reading rules beyond plain fields (the learning reply
// without its old level, the invention's success flag kept as 0 or 1, the forge's float power).
#include "BodyTables.h"

#include "Network/MessageFrame.h"
#include "Protocol/Tavern/TavernMessages.h"
#include "Protocol/Warrior/WarriorMessages.h"

namespace {

using namespace bodytables;

// Adds nothing to BodyTableTest. TEST_F takes the suite name from the fixture class, so deriving
// gives these tests a suite of their own.
class CollegeBodies : public BodyTableTest {};

// A row holds a label, the message id, a function that fills the message and returns it, and the
// expected body. The messages are shared instances, so a value set in one row is still there for a
// later row that uses the same message, and the order of such rows matters.
TEST_F(CollegeBodies, RequestsInWireOrder) {
    expectRequests({
        {"learn: hero id", 21208,
         [] {
             // The next row, 21202, sets nothing and expects this same 10002 in its body, so it
             // depends on this row having run before it.
             PacketLearnSkills::getInstance()->heroId = 10002;
             return PacketLearnSkills::getInstance();
         },
         BodyBuilder().i32(10002).bytes()},
        {"learn, other form: hero id", 21202, [] { return PacketLearnSkills::getInstance(); }, BodyBuilder().i32(10002).bytes()},
        {"book count: kind", 21203,
         [] {
             PacketLearnSkillCount::getInstance()->bookKind = 3;
             return PacketLearnSkillCount::getInstance();
         },
         BodyBuilder().i32(3).bytes()},
        {"invent: kind", 21201,
         [] {
             PacketInventSkills::getInstance()->bookKind = 2;
             return PacketInventSkills::getInstance();
         },
         BodyBuilder().i32(2).bytes()},
        {"invention figures: kind", 21204,
         [] {
             PacketInventSkillInfo::getInstance()->bookKind = 1;
             return PacketInventSkillInfo::getInstance();
         },
         BodyBuilder().i32(1).bytes()},
        {"store: empty", 21205, [] { return PacketPreDebrisSize::getInstance(); }, {}},
        {"store purchase: empty", 21206, [] { return PacketBuyDebrisSize::getInstance(); }, {}},
        {"delete: kind, card", 21207,
         [] {
             auto* m = PacketDeleteDebris::getInstance();
             m->bookKind = 2;
             m->cardKind = 3;
             return m;
         },
         BodyBuilder().i32(2).i32(3).bytes()},
        {"forge rate: empty", 20703, [] { return PacketStrengthenRate::getInstance(); }, {}},
        {"strengthen worn: hero, part, item, mode", 20702,
         [] {
             // The four values differ, so two fields written in the wrong order would change the
             // bytes. The hero leads here, while the training row below puts the mode before the
             // hero.
             auto* m = PacketStrengthenFromW::getInstance();
             m->heroId = 10002;
             m->part = 3;
             m->itemId = 50011;
             m->mode = 1;
             return m;
         },
         BodyBuilder().i32(10002).i32(3).i32(50011).i32(1).bytes()},
        {"strengthen bag: slot, item, mode", 20701,
         [] {
             auto* m = PacketStrengthenFromB::getInstance();
             m->packageIndex = 4;
             m->itemId = 50012;
             // Mode 0 is still written as an int: the expected body has three ints, so a zero
             // field must not be left out.
             m->mode = 0;
             return m;
         },
         BodyBuilder().i32(4).i32(50012).i32(0).bytes()},
        {"training: mode, hero", 20209,
         [] {
             auto* m = PacketTaniningWarrior::getInstance();
             m->mode = 6;
             m->heroId = 10005;
             return m;
         },
         BodyBuilder().i32(6).i32(10005).bytes()},
        {"open mode: mode", 20210,
         [] {
             PacketBBuySeat::getInstance()->mode = 4;
             return PacketBBuySeat::getInstance();
         },
         BodyBuilder().i32(4).bytes()},
    });
}

// Both ids are read into the one PacketLearnSkills instance, and the id decides how many ints are
// taken: three for 41209, two for 41202.
TEST_F(CollegeBodies, LearningRepliesBranchOnTheReceivedId) {
    auto* m = PacketLearnSkills::getInstance();
    expectReplies({
        {"41209: kept, before, after", 41209, BodyBuilder().i32(9).i32(3).i32(2).bytes(),
         [m] {
             EXPECT_EQ(m->kept, 9);
             EXPECT_EQ(m->oldLevel, 3);
             EXPECT_EQ(m->newLevel, 2);
         }},
        {"41202: kept, after; before reads 0", 41202, BodyBuilder().i32(8).i32(4).bytes(),
         [m] {
             EXPECT_EQ(m->kept, 8);
             // The row above left oldLevel at 3, so reading 0 here shows that the shorter form
             // clears the field and does not leave the old value standing.
             EXPECT_EQ(m->oldLevel, 0);
             EXPECT_EQ(m->newLevel, 4);
         }},
    });
}

TEST_F(CollegeBodies, InventionAndStoreReplies) {
    // Builds the eight ints of a 41201 body. Only the flag varies, so the three rows that use it
    // differ in nothing but how success is read.
    auto invention = [](int32_t flag) {
        return BodyBuilder().i32(flag).i32(45).i32(2).i32(3).i32(6).i32(1).i32(3600).i32(77).bytes();
    };
    auto* invent = PacketInventSkills::getInstance();
    expectReplies({
        {"41201: a flag of 7 is kept as 1", 41201, invention(7),
         [invent] {
             // Any non-zero flag becomes 1: 7 here and -2 in a row below. A test for greater than
             // zero would turn -2 into 0 and fail there.
             EXPECT_EQ(invent->success, 1);
             EXPECT_EQ(invent->successRate, 45);
             EXPECT_EQ(invent->resultKind, 2);
             EXPECT_EQ(invent->amount, 3);
             EXPECT_EQ(invent->bookKind, 6);
             EXPECT_EQ(invent->combined, 1);
             EXPECT_EQ(invent->coolDown, 3600);
             EXPECT_EQ(invent->keptEighth, 77);
         }},
        {"41201: a flag of 0 stays 0", 41201, invention(0), [invent] { EXPECT_EQ(invent->success, 0); }},
        {"41201: a negative flag is kept as 1", 41201, invention(-2), [invent] { EXPECT_EQ(invent->success, 1); }},
        {"41203: count", 41203, BodyBuilder().i32(12).bytes(),
         [] { EXPECT_EQ(PacketLearnSkillCount::getInstance()->count, 12); }},
        {"41204: rate, needed, A, B, C", 41204, BodyBuilder().i32(30).i32(5).i32(1).i32(2).i32(3).bytes(),
         [] {
             auto* m = PacketInventSkillInfo::getInstance();
             EXPECT_EQ(m->successRate, 30);
             EXPECT_EQ(m->needed, 5);
             EXPECT_EQ(m->countA, 1);
             EXPECT_EQ(m->countB, 2);
             EXPECT_EQ(m->countC, 3);
         }},
        {"41205: cool-down, held, capacity", 41205, BodyBuilder().i32(60).i32(7).i32(50).bytes(),
         [] {
             auto* m = PacketPreDebrisSize::getInstance();
             EXPECT_EQ(m->coolDown, 60);
             EXPECT_EQ(m->held, 7);
             EXPECT_EQ(m->capacity, 50);
         }},
        {"41206: capacity", 41206, BodyBuilder().i32(51).bytes(),
         [] { EXPECT_EQ(PacketBuyDebrisSize::getInstance()->capacity, 51); }},
        {"41208: kind, card, number, combined", 41208, BodyBuilder().i32(2).i32(3).i32(4).i32(1).bytes(),
         [] {
             // This reply has a message class of its own, so its fields are not found on the
             // delete message, whose reply 41207 is tested separately below.
             auto* m = PacketResUseSkillDebris::getInstance();
             EXPECT_EQ(m->bookKind, 2);
             EXPECT_EQ(m->cardKind, 3);
             EXPECT_EQ(m->amount, 4);
             EXPECT_EQ(m->combined, 1);
         }},
        {"40703: rate, cool-down", 40703, BodyBuilder().i32(65).i32(120).bytes(),
         [] {
             EXPECT_EQ(PacketStrengthenRate::getInstance()->rate, 65);
             EXPECT_EQ(PacketStrengthenRate::getInstance()->coolDown, 120);
         }},
    });
}

// Three replies are parsed one after another, and the handler copies their fields into statics
// that the checks at the end compare. The shared instances cannot be checked as in the tests
// above, because these replies do not land in them.
TEST_F(CollegeBodies, FreshRepliesCarryTheirFields) {
    // The delete and strengthen replies come as fresh messages: copies are taken while they execute.
    static PacketDeleteDebris deleted;
    static PacketStrengthenFromW worn;
    static PacketStrengthenFromB bag;
    static int seen = 0;
    // The lambda captures nothing; it can still reach the copies and the counter because they are
    // static. Fields are copied one by one, and the pointer is not stored, since the message need
    // not outlive its handling.
    Packet::setResponseHandler([](Packet* p) {
        ++seen;
        // dynamic_cast gives null for the other message types, so each of the three replies fills
        // just its own copy.
        if (auto* m = dynamic_cast<PacketDeleteDebris*>(p)) {
            deleted.kept = m->kept;
            deleted.cardKind = m->cardKind;
            deleted.left = m->left;
        }
        if (auto* m = dynamic_cast<PacketStrengthenFromW*>(p)) {
            worn.heroId = m->heroId;
            worn.part = m->part;
            worn.itemId = m->itemId;
            worn.newLevel = m->newLevel;
            worn.coolDown = m->coolDown;
            worn.kept = m->kept;
            worn.power = m->power;
        }
        if (auto* m = dynamic_cast<PacketStrengthenFromB*>(p)) {
            bag.packageIndex = m->packageIndex;
            bag.itemId = m->itemId;
            bag.newLevel = m->newLevel;
            bag.coolDown = m->coolDown;
            bag.kept = m->kept;
        }
    });
    ASSERT_TRUE(parse(41207, BodyBuilder().i32(1).i32(2).i32(9).bytes()));
    // Six ints and then the float. 1234.5 has an exact binary form, so the value itself adds no
    // rounding.
    ASSERT_TRUE(parse(40702, BodyBuilder().i32(10002).i32(3).i32(50011).i32(5).i32(30).i32(4).f32(1234.5f).bytes()));
    // The bag reply has five ints and no power: slot 4, item 50012, level 2, cool-down 25, kept 8.
    ASSERT_TRUE(parse(40701, BodyBuilder().i32(4).i32(50012).i32(2).i32(25).i32(8).bytes()));
    // Puts an empty handler in place, so that frames parsed later do not reach the copying one.
    Packet::setResponseHandler([](Packet*) {});
    // One handler call for each of the three frames. The count also shows that the handler ran
    // before parse returned, as nothing else is waited for.
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(deleted.kept, 1);
    EXPECT_EQ(deleted.cardKind, 2);
    EXPECT_EQ(deleted.left, 9);
    EXPECT_EQ(worn.heroId, 10002);
    EXPECT_EQ(worn.part, 3);
    EXPECT_EQ(worn.itemId, 50011);
    EXPECT_EQ(worn.newLevel, 5);
    EXPECT_EQ(worn.coolDown, 30);
    EXPECT_EQ(worn.kept, 4);
    EXPECT_FLOAT_EQ(worn.power, 1234.5f);
    EXPECT_EQ(bag.packageIndex, 4);
    EXPECT_EQ(bag.itemId, 50012);
    EXPECT_EQ(bag.newLevel, 2);
    EXPECT_EQ(bag.coolDown, 25);
    EXPECT_EQ(bag.kept, 8);
}

// The final false tells expectReplies that parsing must fail. The bodies hold 2 of 8 ints, six
// ints without the closing float, and 1 of 5 ints. The checks are empty, so nothing is promised
// about the fields after a refused body.
TEST_F(CollegeBodies, ShortBodiesAreRefused) {
    expectReplies(
        {
            {"41201 short", 41201, BodyBuilder().i32(1).i32(2).bytes(), [] {}},
            {"40702 without its power", 40702, BodyBuilder().i32(1).i32(2).i32(3).i32(4).i32(5).i32(6).bytes(), [] {}},
            {"41204 short", 41204, BodyBuilder().i32(1).bytes(), [] {}},
        },
        false);
}

// The ids are given as text, with runs written as first to last. The object is built during static
// initialisation, and its list is wider than the rows above: 20202 and 40801, for instance, have
// no row here.
const idtables::IdTable kIds{
    "20202, 20206, 20208 to 20212, 20214, 20219, 20701 to 20703, 20801 to 20803, "
    "21201 to 21208, 40202, 40206, 40208 to 40212, 40701 to 40703, 40801 to 40805, "
    "41201 to 41209"};

}  // namespace
