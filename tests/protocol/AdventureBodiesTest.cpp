// The exploration, reward-bag and underground-city bodies byte for byte: every request written
// through the frame writer, every reply parsed from a real frame.
#include "BodyTables.h"

#include <vector>

#include "Protocol/Adventure/AdventureMessages.h"
#include "support/ScriptedPeer.h"

namespace {

using namespace bodytables;

// Checks message bodies in both directions with tables that the base fixture runs. A request row
// sets fields on a message singleton, which is written through the frame writer and compared byte
// for byte. A reply row is framed, parsed and executed, and its check then reads the fields from
// the singleton. The singletons keep their values between rows and tests, so some rows depend on
// what an earlier row left, and others set a known value first. Replies with counts also cover
// negative, oversized and unsatisfiable ones.
class AdventureBodies : public BodyTableTest {};

TEST_F(AdventureBodies, Requests) {
    // PacketUgCityEvent appears in two rows. The fixture sets outgoingId from the row before
    // framing, so one message class can go out as 23306 or as 23307, with an empty body both
    // times.
    expectRequests({
        {"exploration record: bare", 21801, [] { return PacketAdventureRecord::getInstance(); }, {}},
        {"bag page: start, count", 21802,
         [] {
             // Fields are set inside the lambda, immediately before the write, because the same
             // singleton also receives replies: a parsed 41802 overwrites both start and count. A
             // caller that pages through the bag has to set them again for each request.
             PacketAdventurePackage::getInstance()->start = 50;
             PacketAdventurePackage::getInstance()->count = 50;
             return PacketAdventurePackage::getInstance();
         },
         BodyBuilder().i32(50).i32(50).bytes()},
        {"take: the entry id", 21803,
         [] {
             PacketGetPackageItems::getInstance()->entryId = 7;
             return PacketGetPackageItems::getInstance();
         },
         BodyBuilder().i32(7).bytes()},
        {"draw: tier, tries", 21804,
         [] {
             // The tier goes first and mode second, giving 35 then 30. The row's label calls the
             // second int the tries.
             PacketAdventureBegin::getInstance()->tier = 35;
             PacketAdventureBegin::getInstance()->mode = 30;
             return PacketAdventureBegin::getInstance();
         },
         BodyBuilder().i32(35).i32(30).bytes()},
        {"free-try time: bare", 21805, [] { return PacketGetAdventureTime::getInstance(); }, {}},
        {"city info: bare", 23301, [] { return PacketUgCityInfo::getInstance(); }, {}},
        {"buy an entry: bare", 23302, [] { return PacketUgCityAdd::getInstance(); }, {}},
        {"enter: the entrance", 23303,
         [] {
             PacketUgCityEnter::getInstance()->entrance = 60;
             return PacketUgCityEnter::getInstance();
         },
         BodyBuilder().i32(60).bytes()},
        {"exit: bare", 23304, [] { return PacketUgCityExit::getInstance(); }, {}},
        {"throw: the start button's tag", 23305,
         [] {
             PacketUgCityStart::getInstance()->startTag = 9;
             return PacketUgCityStart::getInstance();
         },
         BodyBuilder().i32(9).bytes()},
        {"occupy or fight: bare", 23306, [] { return PacketUgCityEvent::getInstance(); }, {}},
        {"leave the city: bare", 23307, [] { return PacketUgCityEvent::getInstance(); }, {}},
    });
}

// Appends n records of four ints: entry id, item id, count and time. With n = 3 the last one is
// 102, 100001, 2, 7200. The builder is taken by value and the caller writes the announced count
// itself, so that count can differ from n, which the short-page test relies on.
BodyBuilder entries(BodyBuilder b, int n) {
    for (int i = 0; i < n; ++i) b.i32(100 + i).i32(100001).i32(i).i32(3600 * i);
    return b;
}

TEST_F(AdventureBodies, ExplorationReplies) {
    // The rows run in order on the same objects. The empty page follows a page of three entries on
    // purpose: it passes only if reading a count of 0 clears the old entries.
    expectReplies({
        {"record: ids", 41801, BodyBuilder().i32(2).i32(5).i32(6).bytes(),
         [] { EXPECT_EQ(PacketAdventureRecord::getInstance()->ids, (std::vector<int32_t>{5, 6})); }},
        {"bag page: first value over start, total, entries, their count over count", 41802,
         entries(BodyBuilder().i32(4).i32(120).i32(3), 3).bytes(),
         [] {
             auto* m = PacketAdventurePackage::getInstance();
             // The request's start is replaced by the reply's first int, here 4, so it no longer
             // holds the position that was asked for.
             EXPECT_EQ(m->start, 4);
             EXPECT_EQ(m->total, 120);
             EXPECT_EQ(m->count, 3);
             // An ASSERT, because the lines below index entries[2] and must not run on a shorter
             // list.
             ASSERT_EQ(m->entries.size(), 3u);
             EXPECT_EQ(m->entries[2].entryId, 102);
             EXPECT_EQ(m->entries[2].itemId, 100001);
             EXPECT_EQ(m->entries[2].count, 2);
             EXPECT_EQ(m->entries[2].time, 7200);
         }},
        {"bag page: none", 41802, BodyBuilder().i32(0).i32(0).i32(0).bytes(),
         [] {
             EXPECT_EQ(PacketAdventurePackage::getInstance()->count, 0);
             EXPECT_TRUE(PacketAdventurePackage::getInstance()->entries.empty());
         }},
        {"bag page: a negative count reads as none", 41802, BodyBuilder().i32(0).i32(9).i32(-4).bytes(),
         [] { EXPECT_EQ(PacketAdventurePackage::getInstance()->count, 0); }},
        {"draw: ids, then the free-try seconds", 41804, BodyBuilder().i32(3).i32(1501).i32(1502).i32(1503).i32(600).bytes(),
         [] {
             // The seconds sit behind a counted list, so 600 is found only if the reader takes
             // exactly the three announced ids first.
             EXPECT_EQ(PacketAdventureBegin::getInstance()->ids, (std::vector<int32_t>{1501, 1502, 1503}));
             EXPECT_EQ(PacketAdventureBegin::getInstance()->seconds, 600);
         }},
        {"free-try time", 41805, BodyBuilder().i32(3661).bytes(),
         [] { EXPECT_EQ(PacketGetAdventureTime::getInstance()->seconds, 3661); }},
    });
}

TEST_F(AdventureBodies, TakeKeepsTheRequestedIdBesideTheCount) {
    // Set to 0 so the check can tell the two fields apart: the reply's single int must go to
    // taken, and had it gone to entryId, that would read 37 instead of 0.
    PacketGetPackageItems::getInstance()->entryId = 0;
    expectReplies({{"take-all answered with 37", 41803, BodyBuilder().i32(37).bytes(), [] {
                        EXPECT_EQ(PacketGetPackageItems::getInstance()->entryId, 0);
                        EXPECT_EQ(PacketGetPackageItems::getInstance()->taken, 37);
                    }}});
}

TEST_F(AdventureBodies, BagPageTheBodyCannotHoldIsRefused) {
    // 1000 entries announced, one present: nothing is allocated and the frame is dropped.
    PacketAdventurePackage::getInstance()->entries.clear();
    // Twelve bytes of header and one 16-byte entry make 28 bytes, while 1000 entries would need
    // 16000 more. The final false tells expectReplies to require that the frame is refused; the
    // check still runs afterwards, and the list was cleared beforehand so that leftovers from
    // another test cannot fail it.
    expectReplies({{"short page", 41802, entries(BodyBuilder().i32(0).i32(5).i32(1000), 1).bytes(),
                    [] { EXPECT_TRUE(PacketAdventurePackage::getInstance()->entries.empty()); }}},
                  false);
}

// Appends n pairs (i + 1, i % 2), so two cells are (1, 0) and (2, 1). The first number is one more
// than the index, which lets a check tell which cells were kept.
BodyBuilder cells(BodyBuilder b, int n) {
    for (int i = 0; i < n; ++i) b.i32(i + 1).i32(i % 2);
    return b;
}

TEST_F(AdventureBodies, CityReplies) {
    expectReplies({
        {"info: entries left, cost, city", 43301, BodyBuilder().i32(3).i32(50).i32(40).bytes(),
         [] {
             auto* m = PacketUgCityInfo::getInstance();
             EXPECT_EQ(m->entriesLeft, 3);
             EXPECT_EQ(m->entryCost, 50);
             EXPECT_EQ(m->city, 40);
         }},
        {"buy: entries left, cost", 43302, BodyBuilder().i32(4).i32(80).bytes(),
         [] {
             EXPECT_EQ(PacketUgCityAdd::getInstance()->entriesLeft, 4);
             EXPECT_EQ(PacketUgCityAdd::getInstance()->entryCost, 80);
         }},
        {"enter: city, node, facing, event, two cells", 43303,
         cells(BodyBuilder().i32(60).i32(7).i32(2).i32(1).i32(2), 2).bytes(),
         [] {
             // Five ints come before the cells, and the fifth is their count. The cells sit in a
             // room of fixed size, so cellCount and not the room's size says how many are valid.
             auto* m = PacketUgCityEnter::getInstance();
             EXPECT_EQ(m->city, 60);
             EXPECT_EQ(m->node, 7);
             EXPECT_EQ(m->facing, 2);
             EXPECT_EQ(m->event, 1);
             EXPECT_EQ(m->cellCount, 2);
             EXPECT_EQ(m->cells[1].first, 2);
             EXPECT_EQ(m->cells[1].second, 1);
         }},
        {"enter: 501 cells keep 500, the frame read to its end", 43303,
         cells(BodyBuilder().i32(40).i32(1).i32(0).i32(0).i32(501), 501).bytes(),
         [] {
             auto* m = PacketUgCityEnter::getInstance();
             // The count is cut from 501 to 500, yet the last pair must still be read. A frame is
             // accepted only when its reader consumes the whole body, so stopping at 500 would
             // leave 8 bytes over and drop the reply. Index 499 holds cell number 500.
             EXPECT_EQ(m->cellCount, 500);
             EXPECT_EQ(m->cells[499].first, 500);
         }},
        {"exit: bare", 43304, {}, [] {}},
        {"event answers: bare", 43306, {}, [] {}},
        {"event answers: bare", 43307, {}, [] {}},
    });
}

TEST_F(AdventureBodies, ThrowTailsByType) {
    // Builds the part that the throw replies share: a step count and its pairs, then type, value
    // and item count, then the item pairs. head(3, 1, 0, 2) gives 3, 10, 1, 11, 2, 12, 1, then 1,
    // 0, 2, then 100001, 1, 100002, 2. The tail is left to the caller because its layout depends
    // on the type.
    auto head = [](int steps, int type, int value, int items) {
        BodyBuilder b;
        b.i32(steps);
        for (int i = 0; i < steps; ++i) b.i32(10 + i).i32(i % 2 + 1);
        b.i32(type).i32(value).i32(items);
        for (int i = 0; i < items; ++i) b.i32(100001 + i).i32(i + 1);
        return b;
    };
    // The type decides what follows the items: three ints and a text for 2, a counted list of
    // pairs for 4, two ints for 5, and nothing for 1 and 9. A tail read for the wrong type would
    // consume too little or too much, and the frame would be refused before the check runs.
    expectReplies({
        {"type 1: items, no tail", 43305, head(3, 1, 0, 2).bytes(),
         [] {
             auto* m = PacketUgCityStart::getInstance();
             EXPECT_EQ(m->stepCount, 3);
             EXPECT_EQ(m->steps[2].first, 12);
             EXPECT_EQ(m->eventType, 1);
             EXPECT_EQ(m->itemCount, 2);
             EXPECT_EQ(m->items[1].first, 100002);
             EXPECT_EQ(m->items[1].second, 2);
         }},
        {"type 2: city value, holder, extra, name", 43305, head(1, 2, 5, 0).i32(300).i32(88).i32(9).str("bob").bytes(),
         [] {
             auto* m = PacketUgCityStart::getInstance();
             EXPECT_EQ(m->cityValue, 300);
             EXPECT_EQ(m->holderId, 88);
             EXPECT_EQ(m->cityExtra, 9);
             EXPECT_EQ(m->holderName, "bob");
         }},
        {"type 4 with k = 0: the count alone", 43305, head(2, 4, 1, 0).i32(0).bytes(),
         [] { EXPECT_EQ(PacketUgCityStart::getInstance()->extraCount, 0); }},
        {"type 4: the extra walk", 43305, head(2, 4, 1, 0).i32(2).i32(30).i32(1).i32(31).i32(2).bytes(),
         [] {
             // The count 2 covers the pairs (30, 1) and (31, 2), so index 1 holds 31. This walk
             // has its own room and count, apart from the steps in the head.
             EXPECT_EQ(PacketUgCityStart::getInstance()->extraCount, 2);
             EXPECT_EQ(PacketUgCityStart::getInstance()->extraSteps[1].first, 31);
         }},
        {"type 5: node and facing", 43305, head(1, 5, 1, 0).i32(44).i32(2).bytes(),
         [] {
             EXPECT_EQ(PacketUgCityStart::getInstance()->teleportNode, 44);
             EXPECT_EQ(PacketUgCityStart::getInstance()->teleportFacing, 2);
         }},
        {"rooms: 7 steps keep 6, 5 items keep 4, 8 extra keep 6, all read", 43305,
         [&] {
             // This lambda is called on the spot while the table is built, to get a loop into the
             // row. The steps run from 10 to 16, and the eight extra pairs start with 50 to 57.
             BodyBuilder b = head(7, 4, 0, 5);
             b.i32(8);
             for (int i = 0; i < 8; ++i) b.i32(50 + i).i32(1);
             return b.bytes();
         }(),
         [] {
             auto* m = PacketUgCityStart::getInstance();
             // Each room stops storing at its limit but reads on to its announced count, otherwise
             // the next count would be taken from the middle of a pair. The sixth extra pair, with
             // 55, is the last one kept.
             EXPECT_EQ(m->stepCount, 6);
             EXPECT_EQ(m->itemCount, 4);
             EXPECT_EQ(m->extraCount, 6);
             EXPECT_EQ(m->extraSteps[5].first, 55);
         }},
        {"type 9: no tail", 43305, head(1, 9, 0, 0).bytes(),
         [] { EXPECT_EQ(PacketUgCityStart::getInstance()->eventType, 9); }},
    });
}

// The ranges are inclusive and cover the request and reply ids used in the tables above. In this
// group a reply id is its request id plus 20000, for example 21804 and 41804.
const idtables::IdTable kIds{"21801 to 21805, 23301 to 23307, 41801 to 41805, 43301 to 43307"};

}  // namespace
