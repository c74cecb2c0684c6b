// The formation bodies byte for byte: the four requests as the senders write them, the list reply
// with its reading rules (level as int16, active flag, repeated ids, seats outside the board, table
// texts) and the three seat replies.
#include "BodyTables.h"

#include "Config/ConfigTable.h"
#include "Network/AppServer.h"
#include "Protocol/Embattle/EmbattleMessages.h"
#include "support/TempDir.h"

namespace {

using namespace bodytables;

// The table written in SetUp has a row for formation 4 alone, so one list reply can show both a
// formation that gets its texts and one, id 6, that finds no row and keeps empty texts.
class EmbattleBodies : public BodyTableTest {
protected:
    // The registry is emptied before the file is written, so that no table loaded earlier can
    // stand in for this one when the list reply looks up formation 4.
    void SetUp() override {
        BodyTableTest::SetUp();
        configregistry::destroyAll();
        m_temp.write("writable/formation_c.xml",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><formation>"
                     "<item><name>锋矢阵</name><id>4</id><level>2</level><des>攻</des>"
                     "<resource>f4.png</resource><plist>formation</plist></item></formation></config>\n");
    }
    void TearDown() override {
        configregistry::destroyAll();
        BodyTableTest::TearDown();
    }
    support::TempDir m_temp;
};

// The expected bytes are built from literals and not from the message, and the values inside one
// body all differ. Two fields written in the wrong order therefore change the bytes and fail the
// row.
TEST_F(EmbattleBodies, RequestsInWireOrder) {
    expectRequests({
        {"list: empty", 20301, [] { return static_cast<Packet*>(PacketEmbattleList::getInstance()); }, {}},
        {"activate: formation", 20302,
         [] {
             PacketEmbattleActive::getInstance()->embattleId = 3;
             return static_cast<Packet*>(PacketEmbattleActive::getInstance());
         },
         BodyBuilder().i32(3).bytes()},
        {"place: formation, seat, hero", 20303,
         [] {
             auto* m = PacketEmbattleIn::getInstance();
             m->embattleId = 2;
             m->seat = 5;
             m->heroId = 10001;
             return static_cast<Packet*>(m);
         },
         BodyBuilder().i32(2).i32(5).i32(10001).bytes()},
        {"take off: formation, seat, hero", 20304,
         [] {
             auto* m = PacketEmbattleOut::getInstance();
             m->embattleId = 2;
             m->seat = 7;
             m->heroId = 10002;
             return static_cast<Packet*>(m);
         },
         BodyBuilder().i32(2).i32(7).i32(10002).bytes()},
        {"move: formation, source, target, hero", 20305,
         [] {
             // Both seats go out before the hero here, while the move reply 40305 carries seat,
             // hero, seat, hero. The two bodies cannot share one field order.
             auto* m = PacketEmbattleMove::getInstance();
             m->embattleId = 2;
             m->fromSeat = 1;
             m->toSeat = 9;
             m->heroId = 10003;
             return static_cast<Packet*>(m);
         },
         BodyBuilder().i32(2).i32(1).i32(9).i32(10003).bytes()},
    });
}

// One formation: id, level, active, power, then (seat, hero) pairs.
BodyBuilder& formation(BodyBuilder& b, int32_t id, int32_t level, int32_t active, int32_t power,
                       std::initializer_list<std::pair<int32_t, int32_t>> seats) {
    // The pair count comes from the list itself, so it always agrees with the pairs that follow; a
    // wrong count has to be written by hand, as the test of the oversized list count does.
    b.i32(id).i32(level).i32(active).i32(power).i32(static_cast<int32_t>(seats.size()));
    for (const auto& [seat, hero] : seats) b.i32(seat).i32(hero);
    return b;
}

TEST_F(EmbattleBodies, TheListReply) {
    auto* list = PacketEmbattleList::getInstance();
    BodyBuilder two;
    two.i32(3);
    // Seats count from 1 on the wire and from 0 in the message: seat 1 lands at index 0 and seat 9
    // at index 8. Seats 0 and 10 fall outside the nine places, so heroes 10005 and 10006 must show
    // up nowhere.
    formation(two, 4, 2, 1, 1200, {{1, 10001}, {9, 10002}, {0, 10005}, {10, 10006}});
    formation(two, 6, 0x10003, 2, 800, {{5, 10003}});  // level kept as int16; active only when 1
    // Had this record replaced the first one, formation 4 would end up with level 1, power 1, no
    // heroes and no active flag; the checks for level 2 and power 1200 rule that out.
    formation(two, 4, 1, 0, 1, {});                    // a repeated id keeps the first record
    BodyBuilder extreme;  // seats at the int limits: the lowest must not wrap to the highest
    extreme.i32(1);
    formation(extreme, 4, 2, 1, 1200, {{INT32_MIN, 10001}, {INT32_MAX, 10002}});
    BodyBuilder laterActive;
    laterActive.i32(2);
    formation(laterActive, 1, 1, 1, 10, {});
    formation(laterActive, 2, 1, 1, 20, {});
    expectReplies({
        {"three formations", 40301, two.bytes(),
         [list] {
             // The count is the number sent, not the number stored: three records arrive, but the
             // repeated id 4 leaves two entries in the map. Code that walks the formations must go
             // by the map.
             EXPECT_EQ(list->count, 3);
             EXPECT_EQ(list->activeId, 4);
             ASSERT_EQ(list->embattles.size(), 2u);
             const Embattle& e = *list->embattles.at(4);
             EXPECT_EQ(e.level, 2);
             EXPECT_TRUE(e.active);
             EXPECT_EQ(e.power, 1200);
             EXPECT_EQ(e.powerChange, 0);
             EXPECT_EQ(e.getWarrior(0), 10001);
             EXPECT_EQ(e.getWarrior(8), 10002);  // seat 9 is index 8, layered in group 2
             EXPECT_EQ(8 % 3, 2);
             for (int i = 1; i < 8; ++i) EXPECT_EQ(e.getWarrior(i), 0) << i;
             EXPECT_EQ(e.name, "锋矢阵");
             EXPECT_EQ(e.des, "攻");
             EXPECT_EQ(e.resource, "f4.png");
             EXPECT_EQ(e.plist, "formation.plist");  // the table names its sheet with the extension
             const Embattle& other = *list->embattles.at(6);
             // 0x10003 is 65539; keeping its low 16 bits leaves 3.
             EXPECT_EQ(other.level, 3);
             EXPECT_FALSE(other.active);
             EXPECT_EQ(other.getWarrior(4), 10003);
             // No table row: empty texts, seats and power kept.
             EXPECT_EQ(other.name, "");
             EXPECT_EQ(other.des, "");
             EXPECT_EQ(other.power, 800);
         }},
        {"two active: the later wins", 40301, laterActive.bytes(),
         [list] {
             EXPECT_EQ(list->activeId, 2);
             EXPECT_EQ(list->embattles.size(), 2u);
         }},
        {"seats at the int limits are read and not stored", 40301, extreme.bytes(),
         [list] {
             ASSERT_EQ(list->embattles.size(), 1u);
             for (int i = 0; i < 9; ++i) EXPECT_EQ(list->embattles.at(4)->getWarrior(i), 0) << i;
         }},
        {"empty list", 40301, BodyBuilder().i32(0).bytes(),
         [list] {
             EXPECT_EQ(list->count, 0);
             // The reply before this one made formation 4 active, so -1 shows that reading a list
             // starts by dropping the old active id, even when no record follows.
             EXPECT_EQ(list->activeId, -1);
             EXPECT_TRUE(list->embattles.empty());
         }},
    });
}

// The count asks for 1000 records while a single record of five ints follows. That record is valid
// and active, so an active id of 4 would show that the reader had started on it before noticing
// the count.
TEST_F(EmbattleBodies, AListCountBeyondTheBodyReadsNothing) {
    auto* list = PacketEmbattleList::getInstance();
    BodyBuilder b;
    b.i32(1000);
    formation(b, 4, 2, 1, 1200, {});
    parse(40301, b.bytes());
    EXPECT_TRUE(list->embattles.empty());
    EXPECT_EQ(list->activeId, -1);
}

TEST_F(EmbattleBodies, SeatReplies) {
    static Packet* last = nullptr;
    // The initialiser of a static runs once per process, so the pointer is cleared by hand for a
    // repeated run of the test.
    last = nullptr;
    // The handler has to be in place before the first reply is parsed. It keeps the bare pointer,
    // and the checks below read through it later, so they rely on the message still being alive at
    // that point.
    Packet::setResponseHandler([](Packet* m) { last = m; });
    expectReplies({
        {"placed", 40303, BodyBuilder().i32(2).i32(5).i32(10001).i32(1350).bytes(),
         [] {
             auto* m = dynamic_cast<PacketEmbattleIn*>(last);
             ASSERT_NE(m, nullptr);
             EXPECT_NE(m, PacketEmbattleIn::getInstance());  // a fresh object per frame
             EXPECT_EQ(m->embattleId, 2);
             EXPECT_EQ(m->seat, 5);
             EXPECT_EQ(m->heroId, 10001);
             EXPECT_EQ(m->power, 1350);
         }},
        {"taken off", 40304, BodyBuilder().i32(2).i32(7).i32(10002).i32(1200).bytes(),
         [] {
             auto* m = dynamic_cast<PacketEmbattleOut*>(last);
             ASSERT_NE(m, nullptr);
             EXPECT_EQ(m->seat, 7);
             EXPECT_EQ(m->power, 1200);
         }},
        {"moved", 40305, BodyBuilder().i32(3).i32(1).i32(10003).i32(9).i32(0).i32(900).bytes(),
         [] {
             auto* m = dynamic_cast<PacketEmbattleMove*>(last);
             ASSERT_NE(m, nullptr);
             EXPECT_EQ(m->embattleId, 3);
             EXPECT_EQ(m->seatA, 1);
             // The moved hero 10003 is now on seat 1 and seat 9 holds 0, which stands for an empty
             // seat as it does in the list reply.
             EXPECT_EQ(m->heroA, 10003);
             EXPECT_EQ(m->seatB, 9);
             EXPECT_EQ(m->heroB, 0);
             EXPECT_EQ(m->power, 900);
         }},
        {"activated", 40302, BodyBuilder().i32(6).bytes(),
         [] { EXPECT_EQ(PacketEmbattleActive::getInstance()->embattleId, 6); }},
    });
}

// Each id in the two ranges has a row in the tests above: five requests and five replies.
const idtables::IdTable kIds{"20301 to 20305, 40301 to 40305"};

}  // namespace
