// Hero, training and practice messages: every request and reply byte for byte, the hero block with
// its completion rules, the practice vector, the training seats and the experience push.
#include <cmath>
#include <limits>

#include "ModelsTestSupport.h"
#include "Network/MessageFrame.h"
#include "Network/PacketManager.h"
#include "Protocol/Warrior/WarriorMessages.h"

namespace {

using testpeer::BodyBuilder;
using Bytes = std::vector<uint8_t>;

// Hero block values, distinct per field so that a field out of place shows.
struct Block {
    // An untouched Block describes a hero that can be completed fully: the fixture has a hero row
    // for 10005 and a cap row for rebirth count 1 at level 12.
    int32_t id = 10005;
    // Multi-byte characters make the byte length differ from the character count, which matters
    // for a length-prefixed string.
    std::string name = "\xe5\x8b\x87\xe8\x80\x85";  // UTF-8 text
    int32_t level = 12;
    int32_t reborn = 1;
    int32_t unread = 77;
    int32_t exp = 340;
    int32_t nextExp = 900;
    float potential = 3.5f;
    // Figures that end up as integers carry fractions so that truncation can be told from
    // rounding: 1500.9 must become 1500.
    float health = 1500.9f;
    float maxHealth = 2000.2f;
    // Wire order: attack, defense, spell, resistance, crit, hit, dodge, speed. The negative third
    // value shows truncation toward zero, -103.9 to -103.
    float attrs[8] = {101.7f, 102.2f, -103.9f, 104.0f, 105.5f, 106.1f, 107.8f, 108.3f};
    int32_t distance = 2;
    float power = 4321.75f;
    int32_t skillId = 3007;
    int32_t skillLevel = 4;
};

// Appends to the caller's builder and returns that same builder, so a block can follow a list
// header or another block. The order of the calls is the wire order; moving one shifts the fields
// after it.
BodyBuilder& addBlock(BodyBuilder& b, const Block& h) {
    b.i32(h.id).str(h.name).i32(h.level).i32(h.reborn).i32(h.unread).i32(h.exp).i32(h.nextExp).f32(h.potential);
    b.f32(h.health).f32(h.maxHealth);
    for (float a : h.attrs) b.f32(a);
    return b.i32(h.distance).f32(h.power).i32(h.skillId).i32(h.skillLevel);
}

// The level is passed separately because reading may raise 0 to 1. Hit points and attributes are
// compared with fixed numbers, so this suits only blocks that keep the default figures.
void expectBlock(const S_WarriorData& w, const Block& h, int32_t level) {
    EXPECT_EQ(w.heroId, h.id);
    EXPECT_EQ(w.name, h.name);
    EXPECT_EQ(w.level, level);
    EXPECT_EQ(w.rebornNum, h.reborn);
    EXPECT_EQ(w.unreadValue, h.unread);
    EXPECT_EQ(w.exp, h.exp);
    EXPECT_EQ(w.nextExp, h.nextExp);
    EXPECT_FLOAT_EQ(w.potential, h.potential);
    EXPECT_EQ(w.health, 1500);
    EXPECT_EQ(w.maxHealth, 2000);
    EXPECT_EQ(w.attack, 101);
    EXPECT_EQ(w.defense, 102);
    EXPECT_EQ(w.spell, -103);
    EXPECT_EQ(w.resistance, 104);
    EXPECT_EQ(w.crit, 105);
    EXPECT_EQ(w.hit, 106);
    EXPECT_EQ(w.dodge, 107);
    EXPECT_EQ(w.speed, 108);
    EXPECT_EQ(w.distance, h.distance);
    EXPECT_FLOAT_EQ(w.power, h.power);
    EXPECT_EQ(w.skillId, h.skillId);
    EXPECT_EQ(w.skillLevel, h.skillLevel);
    // Never on the block.
    EXPECT_EQ(w.reserved5, 6);
    EXPECT_EQ(w.reserved11, 0);
    EXPECT_EQ(w.reserved23, 0);
    EXPECT_EQ(w.practice, S_PracticeSlots{});
    EXPECT_EQ(w.rebirthLevel, 0);
}

// Speed stands before crit here, unlike in the hero block, so initializer lists must follow this
// order.
struct Caps {
    int attack, defense, spell, resistance, speed, crit, hit, dodge;
};

// The caps are not on the wire; they are filled from the heromaxattr table while the hero block is
// read.
void expectCaps(const S_WarriorData& w, const Caps& c) {
    EXPECT_EQ(w.capAttack, c.attack);
    EXPECT_EQ(w.capDefense, c.defense);
    EXPECT_EQ(w.capSpell, c.spell);
    EXPECT_EQ(w.capResistance, c.resistance);
    EXPECT_EQ(w.capSpeed, c.speed);
    EXPECT_EQ(w.capCrit, c.crit);
    EXPECT_EQ(w.capHit, c.hit);
    EXPECT_EQ(w.capDodge, c.dodge);
}

// Supplies the two tables that complete a hero: caps by rebirth count and level, and the career
// that becomes the profession.
class WarriorMessagesTest : public ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        // Caps per (rebirth count, level); the file's columns are named as the table names them.
        auto row = [](int reborn, int level, int base) {
            // Each column gets its own offset from base, so a swapped column shows. The magic
            // column feeds capSpell and ductility feeds capResistance: base 3000 gives 3003 and
            // 3004.
            return el("rebornNum", reborn) + el("level", level) + el("health", base) + el("attack", base + 1) +
                   el("defense", base + 2) + el("magic", base + 3) + el("ductility", base + 4) + el("crit", base + 5) +
                   el("hit", base + 6) + el("dodge", base + 7) + el("speed", base + 8);
        };
        // Three rows share level 12, so a lookup that ignored the rebirth count could not satisfy
        // both the 3000 and the 4000 expectations.
        writeTable("heromaxattr_c.xml", "heromaxattr",
                   {row(0, 0, 1000), row(0, 1, 2000), row(1, 12, 3000), row(2, 12, 4000), row(0, 12, 5000)});
        // Different careers for the two ids let the list test see that each hero gets its own row.
        writeTable("hero_c.xml", "hero", {el("id", 10005) + el("career", 3) + el("name", "a"),
                                          el("id", 10006) + el("career", 2) + el("name", "b")});
    }
};

// ---- requests, byte for byte

TEST_F(WarriorMessagesTest, EveryRequestBody) {
    // The byte pattern 01 02 03 04 differs in each position, so a wrong byte order would show.
    PacketWarriorList list;
    list.playerId = 0x01020304;
    PacketPractice practice;
    practice.heroId = 10005, practice.practiceType = kPracticeTypeSkill, practice.practiceMode = 3;
    PacketPrctInfo info;
    info.heroId = 10006;
    PacketAddWarrior add;
    PacketFiredWarrior fired;
    fired.heroId = -7;
    PacketReplaceWarrior replace;
    PacketViewWariorList view;
    PacketTaniningWarrior training;
    training.mode = 4, training.heroId = 10009;
    PacketBBuySeat seat;
    seat.mode = 5;
    PacketWarriorInfo one;
    one.heroId = 10011;
    PacketPlayerWarriorInfo other;
    other.playerId = 88, other.heroId = 10012;
    PacketPrctMax max;
    max.heroId = 10013;
    PacketPrctReplace keep;
    keep.heroId = 10014, keep.practiceType = kPracticeTypeBattle;
    PacketWarriorRebirth rebirth;
    rebirth.heroId = 10015;

    // Messages are held by pointer to the locals above, which must outlive the table. An empty
    // expected body means that the request carries nothing beyond its id.
    struct Case {
        const char* name;
        Packet* message;
        Bytes expected;
    } cases[] = {
        {"20201", &list, BodyBuilder().i32(0x01020304).bytes()},
        {"20202", &practice, BodyBuilder().i32(10005).i32(2).i32(3).bytes()},
        {"20203", &info, BodyBuilder().i32(10006).bytes()},
        {"20205", &add, {}},
        {"20206", &fired, BodyBuilder().i32(-7).bytes()},
        {"20207", &replace, {}},
        {"20208", &view, {}},
        {"20209", &training, BodyBuilder().i32(4).i32(10009).bytes()},
        {"20210", &seat, BodyBuilder().i32(5).bytes()},
        {"20211", &one, BodyBuilder().i32(10011).bytes()},
        {"20212", &other, BodyBuilder().i32(88).i32(10012).bytes()},
        {"20213", &max, BodyBuilder().i32(10013).bytes()},
        {"20214/20219", &keep, BodyBuilder().i32(10014).i32(1).bytes()},
        {"20215..20218", &rebirth, BodyBuilder().i32(10015).bytes()},
    };
    for (auto& c : cases) {
        // init() runs after the fields were set, so it must leave request fields alone; otherwise
        // the bodies would not carry these values.
        ASSERT_TRUE(c.message->init());
        EXPECT_EQ(modeltest::requestBytes(*c.message), c.expected) << c.name;
    }
}

TEST_F(WarriorMessagesTest, HeroListRequestFramedThroughTheFrameWriter) {
    // The message comes from the manager, not from the test, so it is not deleted here.
    PacketWarriorList* list = static_cast<PacketWarriorList*>(PacketManager::getInstance()->getPacket(20201, true));
    ASSERT_NE(list, nullptr);
    list->outgoingId = 20201;
    list->playerId = 4242;
    SocketOutputStream out;
    out.init();
    // 18 bytes in total: 4 for the player id and 14 of framing. The length in the header counts
    // the whole frame, as the check below shows.
    ASSERT_EQ(MessageFrame::getInstance()->writeFrame(&out, list), 18u);
    Bytes frame = wirebytes::stored(out);
    // Decoding the stored bytes again checks the frame from the receiver's side instead of
    // trusting the writer's return value.
    std::vector<testpeer::ReceivedFrame> frames;
    ASSERT_TRUE(testpeer::decodeFrames(frame, frames));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].header.id, 20201);
    EXPECT_EQ(frames[0].header.length, 18u);
    EXPECT_EQ(frames[0].body, BodyBuilder().i32(4242).bytes());
    // The frame writer is a shared instance, so it is initialised again for the tests that follow.
    MessageFrame::getInstance()->init();
}

// ---- the hero block and its completion

TEST_F(WarriorMessagesTest, HeroListReadsEveryBlockFieldInOrder) {
    Block a, b;
    // An empty name in the second block checks that a zero-length string does not shift the fields
    // behind it.
    b.id = 10006, b.name = "", b.reborn = 2, b.level = 12, b.distance = 1;
    PacketWarriorList list;
    ASSERT_TRUE(list.init());
    BodyBuilder body;
    // The list header is the seat count followed by the hero count; 9 and 2 differ so that a swap
    // shows.
    body.i32(9).i32(2);
    addBlock(body, a);
    addBlock(body, b);
    modeltest::readReply(list, body);
    EXPECT_EQ(list.seatCount, 9);
    EXPECT_EQ(list.count, 2);
    ASSERT_EQ(list.heroes.size(), 2u);
    expectBlock(list.heroes[0], a, 12);
    EXPECT_EQ(list.heroes[0].profession, 3);
    // Row (1, 12) has base 3000. Speed is the fifth value and has offset 8, hence 3008 before
    // 3005.
    expectCaps(list.heroes[0], {3001, 3002, 3003, 3004, 3008, 3005, 3006, 3007});
    expectBlock(list.heroes[1], b, 12);
    EXPECT_EQ(list.heroes[1].profession, 2);
    // Rebirth count 2 takes the caps of the row (2, level).
    expectCaps(list.heroes[1], {4001, 4002, 4003, 4004, 4008, 4005, 4006, 4007});
}

TEST_F(WarriorMessagesTest, LevelZeroBecomesOneInTheListAndTheRecordButNotForAnotherPlayer) {
    Block h;
    // Rebirth count 0 has rows for level 0 and level 1, so the caps reveal which level was used
    // for the lookup.
    h.level = 0, h.reborn = 0;
    const Caps levelOne{2001, 2002, 2003, 2004, 2008, 2005, 2006, 2007};
    const Caps levelZero{1001, 1002, 1003, 1004, 1008, 1005, 1006, 1007};

    PacketWarriorList list;
    ASSERT_TRUE(list.init());
    BodyBuilder lb;
    // The chained calls return lb itself, so the block lands in the same builder that is read
    // below.
    addBlock(lb.i32(1).i32(1), h);
    modeltest::readReply(list, lb);
    ASSERT_EQ(list.heroes.size(), 1u);
    // The level is raised before the caps are looked up: the record says 1 and its caps come from
    // base 2000, not 1000.
    expectBlock(list.heroes[0], h, 1);
    expectCaps(list.heroes[0], levelOne);

    PacketReplaceWarrior replace;
    ASSERT_TRUE(replace.init());
    BodyBuilder rb;
    addBlock(rb, h);
    modeltest::readReply(replace, rb);
    expectBlock(replace.warrior, h, 1);
    expectCaps(replace.warrior, levelOne);

    PacketPlayerWarriorInfo other;
    ASSERT_TRUE(other.init());
    BodyBuilder ob;
    // This reply puts a number and a text in front of the hero block.
    ob.i32(-5).str("rank board");
    addBlock(ob, h);
    modeltest::readReply(other, ob);
    EXPECT_EQ(other.replyValue, -5);
    EXPECT_EQ(other.replyText, "rank board");
    // Another player's hero keeps level 0, and its caps come from row (0, 0). A zero level is
    // therefore a valid lookup key here.
    expectBlock(other.warrior, h, 0);
    expectCaps(other.warrior, levelZero);
}

TEST_F(WarriorMessagesTest, MissingCapRowOrHeroRowLeavesZero) {
    Block h;
    h.id = 99999;  // no hero row
    h.reborn = 3;  // no cap row (3, 12)
    PacketReplaceWarrior replace;
    ASSERT_TRUE(replace.init());
    // A reused record must not keep derived values from an earlier hero.
    replace.warrior.capAttack = 55, replace.warrior.profession = 2;
    BodyBuilder rb;
    addBlock(rb, h);
    modeltest::readReply(replace, rb);
    expectBlock(replace.warrior, h, 12);
    // A failed lookup gives zero caps while the fields from the wire, level included, are stored
    // as usual.
    expectCaps(replace.warrior, {0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(replace.warrior.profession, 0);
}

TEST_F(WarriorMessagesTest, WithoutTablesTheRecordIsStillStored) {
    // Both files go before the first message is read, so the lookups have no table to work with.
    removeFile("heromaxattr_c.xml");
    removeFile("hero_c.xml");
    Block h;
    PacketReplaceWarrior replace;
    ASSERT_TRUE(replace.init());
    BodyBuilder rb;
    addBlock(rb, h);
    modeltest::readReply(replace, rb);
    // Missing tables cost only the derived figures; the values from the wire must still arrive.
    expectBlock(replace.warrior, h, 12);
    expectCaps(replace.warrior, {0, 0, 0, 0, 0, 0, 0, 0});
}

TEST_F(WarriorMessagesTest, TruncatedFiguresSaturateInsteadOfOverflowing) {
    Block h;
    // Converting a NaN or an out-of-range float to an integer is undefined in C++, so the read has
    // to treat these cases itself: NaN becomes 0 and the others stop at the int32 limits.
    h.health = std::numeric_limits<float>::quiet_NaN();
    h.maxHealth = 1e20f;
    h.attrs[0] = -1e20f;
    PacketReplaceWarrior replace;
    ASSERT_TRUE(replace.init());
    BodyBuilder rb;
    addBlock(rb, h);
    SocketInputStream in;
    in.init();
    wirebytes::fill(in, rb.bytes());
    replace.read(&in);
    EXPECT_EQ(replace.warrior.health, 0);
    EXPECT_EQ(replace.warrior.maxHealth, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(replace.warrior.attack, std::numeric_limits<int32_t>::min());
}

TEST_F(WarriorMessagesTest, EmptyHeroListKeepsTheSeatsAndEmptiesTheList) {
    PacketWarriorList list;
    ASSERT_TRUE(list.init());
    BodyBuilder first;
    addBlock(first.i32(3).i32(1), Block{});
    modeltest::readReply(list, first);
    ASSERT_EQ(list.heroes.size(), 1u);
    // Read into the same object on purpose: the single hero of the first reply must be gone, while
    // the seat count is replaced by the new 6.
    modeltest::readReply(list, BodyBuilder().i32(6).i32(0));
    EXPECT_EQ(list.seatCount, 6);
    EXPECT_EQ(list.count, 0);
    EXPECT_TRUE(list.heroes.empty());
}

TEST_F(WarriorMessagesTest, HeroCountTheBodyCannotHoldAllocatesNothing) {
    PacketWarriorList list;
    ASSERT_TRUE(list.init());
    SocketInputStream in;
    in.init();
    // The count claims 2147483647 heroes, but only 4 more bytes follow in a body of 12. Reserving
    // space by the count alone would ask for an enormous block of memory.
    wirebytes::fill(in, BodyBuilder().i32(1).i32(0x7fffffff).i32(5).bytes());
    const int consumed = list.read(&in);
    // The stream records that a read ran past its end, which is how a body that is too short is
    // told from a complete one.
    EXPECT_TRUE(in.isShort());
    EXPECT_GT(consumed, 12);  // the parser drops a body that reports more than it holds
    EXPECT_TRUE(list.heroes.empty());
}

// ---- practice vectors

TEST_F(WarriorMessagesTest, PracticeVectorsTruncateIntoThePracticeOrder) {
    // Wire order: hit points, hit, dodge, crit, attack, defense, spell, resistance.
    const float wire[8] = {12.9f, -3.7f, 0.99f, 7.0f, 100.5f, -0.5f, 41.2f, 8.8f};
    // Practice order: hit points, attack, defense, spell, resistance, crit, hit, dodge.
    const S_PracticeSlots expected = {12, 100, 0, 41, 8, 7, -3, 0};
    // The builder is taken by value, so each reply can start from its own leading fields and gets
    // back a copy extended by the eight floats.
    auto vector = [&](BodyBuilder b) {
        for (float f : wire) b.f32(f);
        return b;
    };

    PacketPractice practice;
    ASSERT_TRUE(practice.init());
    // Each value is truncated and moved to its practice slot: 100.5, fifth on the wire, becomes
    // 100 in slot 1, and -3.7, second on the wire, becomes -3 in slot 6.
    modeltest::readReply(practice, vector(BodyBuilder().i32(10005).i32(1)));
    EXPECT_EQ(practice.heroId, 10005);
    EXPECT_TRUE(practice.flag);
    EXPECT_EQ(practice.bonuses, expected);
    // The same object is read again, so the flag must be written on every reply and not merely set
    // when it is 1.
    modeltest::readReply(practice, vector(BodyBuilder().i32(10005).i32(2)));
    EXPECT_FALSE(practice.flag);  // only 1 counts

    PacketPrctInfo info;
    ASSERT_TRUE(info.init());
    // The information reply has a hero id and the vector but no flag, so the floats begin one
    // integer earlier.
    modeltest::readReply(info, vector(BodyBuilder().i32(10006)));
    EXPECT_EQ(info.heroId, 10006);
    EXPECT_EQ(info.values, expected);

    PacketPrctMax max;
    ASSERT_TRUE(max.init());
    modeltest::readReply(max, vector(BodyBuilder().i32(10007)));
    EXPECT_EQ(max.heroId, 10007);
    EXPECT_EQ(max.maxima, expected);
}

TEST_F(WarriorMessagesTest, RebirthReplyFillsTheRebirthFigures) {
    PacketWarriorRebirth rebirth;
    ASSERT_TRUE(rebirth.init());
    BodyBuilder b;
    // In order: hero, rebirth level, needed level, badge cost, prestige cost and rate.
    b.i32(10005).i32(2).i32(40).i32(300).i32(5000).f32(62.5f);
    // The gains keep their wire order, unlike the practice vectors: the second float, 11.1, ends
    // in slot 1 as 11. The last one checks truncation of a negative value, -17.7 to -17.
    for (float g : {120.9f, 11.1f, 12.2f, 13.3f, 14.4f, 15.5f, 16.6f, -17.7f}) b.f32(g);
    // The two demotion figures follow the gains, so a wrong number of gains read would spoil them.
    b.i32(150).i32(2500);
    modeltest::readReply(rebirth, b);
    const S_WarriorData& r = rebirth.rebirth;
    EXPECT_EQ(r.heroId, 10005);
    EXPECT_EQ(r.rebirthLevel, 2);
    EXPECT_EQ(r.rebirthNeedLevel, 40);
    EXPECT_EQ(r.rebirthBadgeCost, 300);
    EXPECT_EQ(r.rebirthPrestigeCost, 5000);
    EXPECT_FLOAT_EQ(r.rebirthRate, 62.5f);
    EXPECT_EQ(r.rebirthGains, (S_PracticeSlots{120, 11, 12, 13, 14, 15, 16, -17}));
    EXPECT_EQ(r.demoteBadges, 150);
    EXPECT_EQ(r.demotePrestige, 2500);
}

// ---- the other replies

TEST_F(WarriorMessagesTest, SmallReplies) {
    PacketAddWarrior add;
    ASSERT_TRUE(add.init());
    modeltest::readReply(add, BodyBuilder().i32(31));
    EXPECT_EQ(add.value, 31);

    PacketFiredWarrior fired;
    ASSERT_TRUE(fired.init());
    modeltest::readReply(fired, BodyBuilder().i32(10008));
    EXPECT_EQ(fired.firedHeroId, 10008);

    PacketTaniningWarrior training;
    ASSERT_TRUE(training.init());
    // Four different numbers, so that a swap between the two factors, the queue id and the seconds
    // would show.
    modeltest::readReply(training, BodyBuilder().i32(3).i32(4).i32(17).i32(3600));
    EXPECT_EQ(training.renownFactor, 3);
    EXPECT_EQ(training.durationFactor, 4);
    EXPECT_EQ(training.queueId, 17);
    EXPECT_EQ(training.seconds, 3600);

    PacketBBuySeat seat;
    ASSERT_TRUE(seat.init());
    // This reply has no fields; reading an empty body is the whole check.
    modeltest::readReply(seat, BodyBuilder());
}

TEST_F(WarriorMessagesTest, TrainingGroundKeepsOnlySeatsWithAHeroAndTimeLeft) {
    PacketViewWariorList view;
    ASSERT_TRUE(view.init());
    BodyBuilder b;
    // Six header integers: two factors, the open flags of modes 3, 4 and 5, and the number of
    // seats that follow.
    b.i32(2).i32(3).i32(1).i32(0).i32(1).i32(6);
    b.i32(1).i32(10005).i32(120);   // kept
    b.i32(2).i32(0).i32(50);        // no hero
    b.i32(3).i32(10006).i32(0);     // no time left
    b.i32(4).i32(10007).i32(-4);    // no time left
    b.i32(5).i32(10008).i32(30);    // kept
    b.i32(6).i32(0).i32(0);         // empty
    modeltest::readReply(view, b);
    EXPECT_EQ(view.renownFactor, 2);
    EXPECT_EQ(view.durationFactor, 3);
    EXPECT_EQ(view.mode3Open, 1);
    EXPECT_EQ(view.mode4Open, 0);
    EXPECT_EQ(view.mode5Open, 1);
    // The seat count stays at the announced 6 although two groups are kept, so it must not be used
    // as the size of groups.
    EXPECT_EQ(view.seatCount, 6);
    ASSERT_EQ(view.groups.size(), 2u);
    // Groups are keyed by hero id, not by queue id. A TrainGroup lists queue, hero and remaining
    // seconds.
    EXPECT_EQ(view.groups.at(10005), (TrainGroup{1, 10005, 120}));
    EXPECT_EQ(view.groups.at(10008), (TrainGroup{5, 10008, 30}));

    // A later seat of the same hero replaces the earlier one; each read starts empty.
    BodyBuilder again;
    again.i32(0).i32(0).i32(0).i32(0).i32(0).i32(2);
    // Hero 10009 appears with queue 7 and then queue 8; the map has room for one entry per hero,
    // and the later one stays.
    again.i32(7).i32(10009).i32(10).i32(8).i32(10009).i32(20);
    modeltest::readReply(view, again);
    ASSERT_EQ(view.groups.size(), 1u);
    EXPECT_EQ(view.groups.at(10009), (TrainGroup{8, 10009, 20}));
}

TEST_F(WarriorMessagesTest, SeatCountTheBodyCannotHoldStoresNothing) {
    PacketViewWariorList view;
    ASSERT_TRUE(view.init());
    SocketInputStream in;
    in.init();
    // A million seats are announced but a single integer follows, so not even the first seat is
    // complete.
    wirebytes::fill(in, BodyBuilder().i32(0).i32(0).i32(0).i32(0).i32(0).i32(1000000).i32(1).bytes());
    view.read(&in);
    EXPECT_TRUE(in.isShort());
    // A partly read seat must not be stored, even though its first field did arrive.
    EXPECT_TRUE(view.groups.empty());
}

TEST_F(WarriorMessagesTest, ExperiencePushesAccumulateByHero) {
    // One object takes all three pushes, since the totals build up inside it from read to read,
    // unlike the hero list, which starts empty each time.
    PacketWarriorExp push;
    ASSERT_TRUE(push.init());
    // Wire order: hero, level, experience, experience for the next level.
    modeltest::readReply(push, BodyBuilder().i32(10005).i32(13).i32(20).i32(1000));
    modeltest::readReply(push, BodyBuilder().i32(10006).i32(7).i32(5).i32(300));
    modeltest::readReply(push, BodyBuilder().i32(10005).i32(14).i32(2).i32(1100));
    // heroId names the hero of the latest push, while the map holds the last figures of each hero
    // seen.
    EXPECT_EQ(push.heroId, 10005);
    ASSERT_EQ(push.heroes.size(), 2u);
    const S_BattleHeroInfo& a = push.heroes.at(10005);
    EXPECT_EQ(a.heroId, 10005);
    // The third push overwrites the first for hero 10005: level 13 becomes 14 and experience 20
    // becomes 2. The figures are replaced, not added up.
    EXPECT_EQ(a.levelAfter, 14);
    EXPECT_EQ(a.expAfter, 2);
    EXPECT_EQ(a.nextExpAfter, 1100);
    const S_BattleHeroInfo& b = push.heroes.at(10006);
    EXPECT_EQ(b.levelAfter, 7);
    EXPECT_EQ(b.expAfter, 5);
    EXPECT_EQ(b.nextExpAfter, 300);
}

TEST_F(WarriorMessagesTest, DefaultRecordAndCopies) {
    S_WarriorData d;
    // The one default here that is not zero or empty; expectBlock relies on it to show that
    // reading a block leaves this field alone.
    EXPECT_EQ(d.reserved5, 6);
    EXPECT_TRUE(d.name.empty());
    EXPECT_EQ(d.heroId, 0);
    d.name = "x";
    d.practice[3] = 9;
    d.rebirthGains[7] = 4;
    // A plain copy has to carry the name and the fixed-size arrays, because records are handed on
    // by value.
    S_WarriorData copy = d;
    EXPECT_EQ(copy.name, "x");
    EXPECT_EQ(copy.practice[3], 9);
    EXPECT_EQ(copy.rebirthGains[7], 4);
}

}  // namespace
