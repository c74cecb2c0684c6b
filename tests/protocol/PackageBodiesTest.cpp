// The package bodies byte for byte: the inventory's requests as the senders write them, the package
// list with its growing rooms, the slot and body pushes, every hero's worn pieces, the expansion and
// the used-card notice.
#include "BodyTables.h"

#include "Protocol/Package/PackageMessages.h"

namespace {

using namespace bodytables;

// Checks the inventory messages in both directions against bodies built by hand. Requests are
// written from shared message objects, and replies are parsed and read back from them or, for
// messages created on receipt, from the pointer a response handler records. Several messages keep
// state between reads, such as the room for pieces and the parts of the body push, so tests reset
// it first and the cases in a table run as a sequence.
class PackageBodies : public BodyTableTest {};

template <class M>
Packet* shared() {
    // Converts to the base pointer so that every instantiation has the same signature. A request
    // with nothing to set can then name shared<M> directly in the table.
    return M::getInstance();
}

TEST_F(PackageBodies, RequestsInWireOrder) {
    expectRequests({
        {"package: empty", 20601, shared<PacketGetPack>, {}},
        {"sell: slot, item, count", 20603,
         [] {
             auto* m = PacketSaleItem::getInstance();
             m->slot = 4;
             m->itemId = 200001;
             m->count = 1;
             return shared<PacketSaleItem>();
         },
         BodyBuilder().i32(4).i32(200001).i32(1).bytes()},
        {"use one: hero first, then slot and item; no count", 20604,
         [] {
             auto* m = PacketUseItem::getInstance();
             m->slot = 2;
             m->itemId = 100001;
             m->heroId = 10003;
             // The count is set although 20604 does not write it, which shows that it is left out.
             // The 20614 case sets nothing itself and reuses these values, so it has to stay after
             // this one.
             m->count = 3;
             return shared<PacketUseItem>();
         },
         BodyBuilder().i32(10003).i32(2).i32(100001).bytes()},
        {"use several: the count last", 20614, shared<PacketUseItem>,
         BodyBuilder().i32(10003).i32(2).i32(100001).i32(3).bytes()},
        {"worn pieces: empty", 20606, shared<PacketWarEquipment>, {}},
        {"expand: empty", 20608, shared<PacketAddPack>, {}},
        {"quick equip: hero", 20610,
         [] {
             PacketQuickEquip::getInstance()->heroId = 10002;
             return shared<PacketQuickEquip>();
         },
         BodyBuilder().i32(10002).bytes()},
        {"tidy: empty", 20611, shared<PacketPackReform>, {}},
    });
}

TEST_F(PackageBodies, EquipmentIdsAreTheRange200000To299999) {
    // Both ends belong to the range, so each is tested together with its outer neighbour; the
    // negative ids must fall outside as well.
    struct Case {
        int32_t id;
        bool equipment;
    } cases[] = {{200000, true}, {299999, true}, {199999, false}, {300000, false}, {-1, false}, {INT32_MIN, false}};
    for (const Case& c : cases) EXPECT_EQ(isEquipmentId(c.id), c.equipment) << c.id;
}

// Builds a package body: capacity, price, a 16-bit item count with its rows, then a 16-bit piece
// count with its rows. Only the first piece can carry gems.
BodyBuilder package(int16_t capacity, int16_t items, int16_t pieces, int gemsOfFirst = 0) {
    BodyBuilder b;
    b.i16(capacity).i32(75).i16(items);
    for (int i = 0; i < items; ++i) b.i32(i).i32(100001).i32(i + 1);
    b.i16(pieces);
    for (int i = 0; i < pieces; ++i) {
        const int gems = i == 0 ? gemsOfFirst : 0;
        // A piece is slot, item, count, strengthen level and gem count, followed by that many gem
        // ids. With gemsOfFirst 8 the first piece has slot 500 and gems 290001 to 290008, and the
        // others end at a gem count of 0.
        b.i32(500 + i).i32(200001).i32(1).i32(3).i32(gems);
        for (int g = 0; g < gems; ++g) b.i32(290001 + g);
    }
    return b;
}

TEST_F(PackageBodies, ThePackageList) {
    auto* m = PacketGetPack::getInstance();
    // The room lives on the shared message and does not shrink when a smaller capacity arrives, so
    // a value left by an earlier read would break the cases that expect 100.
    m->room = PacketGetPack::kInitialRoom;
    expectReplies({
        {"two items, a piece with eight gems (six kept)", 40601, package(40, 2, 1, 8).bytes(),
         [m] {
             EXPECT_EQ(m->capacity, 40);
             EXPECT_EQ(m->expansionPrice, 75);
             ASSERT_EQ(m->items.size(), 2u);
             // Row i is written as slot i with count i + 1, so the second item has slot 1 and
             // count 2.
             EXPECT_EQ(m->items[1].slot, 1);
             EXPECT_EQ(m->items[1].itemId, 100001);
             EXPECT_EQ(m->items[1].count, 2);
             ASSERT_EQ(m->equipments.size(), 1u);
             EXPECT_EQ(m->equipments[0].slot, 500);
             EXPECT_EQ(m->equipments[0].strengthenLevel, 3);
             // Eight ids were sent and the first six are kept, in wire order.
             EXPECT_EQ(m->equipments[0].gems, (std::vector<int32_t>{290001, 290002, 290003, 290004, 290005, 290006}));
         }},
        {"130 pieces in a room of 100: 100 kept, the rest read", 40601, package(80, 0, 130).bytes(),
         [m] {
             // A capacity of 80 is below the room of 100, so the room stays as it is and 30 of the
             // 130 pieces are not stored.
             EXPECT_EQ(m->room, 100u);
             EXPECT_EQ(m->equipments.size(), 100u);
             EXPECT_TRUE(m->items.empty());
         }},
        {"capacity 120 grows the room", 40601, package(120, 0, 130).bytes(),
         [m] {
             // 120 pieces are kept from the very frame that announces capacity 120, so the room
             // has to grow before the pieces are read.
             EXPECT_EQ(m->room, 120u);
             EXPECT_EQ(m->equipments.size(), 120u);
         }},
        {"a smaller capacity keeps the room", 40601, package(80, 1, 0).bytes(),
         [m] {
             // The room keeps 120 from the case before, while the stored pieces are replaced: none
             // were sent, so none remain.
             EXPECT_EQ(m->room, 120u);
             EXPECT_EQ(m->items.size(), 1u);
             EXPECT_TRUE(m->equipments.empty());
         }},
    });
}

TEST_F(PackageBodies, PushesAndReplies) {
    // Static so that the handler and the checks can use it without capturing it. The initialiser
    // runs only once per process, hence the separate reset.
    static Packet* last = nullptr;
    last = nullptr;
    // The slot push and the used-card notice arrive as new objects, not as the shared instance, so
    // the handler is how the checks get hold of them.
    Packet::setResponseHandler([](Packet* m) { last = m; });
    auto* body = PacketUpdateBody::getInstance();
    // Parts stay in place from one push to the next, so the array is emptied before the checks on
    // which parts were kept.
    body->parts = {};
    BodyBuilder worn;
    worn.i16(2);
    worn.i32(12).i16(7);
    // Hero 12 gets seven pieces, one more than is kept. Hero 15 follows in the same body, so the
    // seventh piece must still be read past for hero 15 to come out right.
    for (int part = 1; part <= 7; ++part) worn.i32(part).i32(200000 + part).i32(1).i32(part).i32(0);
    worn.i32(15).i16(1).i32(2).i32(200002).i32(1).i32(0).i32(1).i32(290001);
    expectReplies({
        {"slot push", 40602, BodyBuilder().i32(9).i32(200001).i32(3).i32(7).i32(2).i32(2).i32(1).i32(2).bytes(),
         [] {
             // The cast gives null both for another class and when no message was handed over, so
             // the assertion below covers both.
             auto* m = dynamic_cast<PacketUpdatePack*>(last);
             ASSERT_NE(m, nullptr);
             EXPECT_EQ(m->serial, 9);
             // This push sends the item before the slot, the reverse of a row in the package list.
             EXPECT_EQ(m->entry.itemId, 200001);
             EXPECT_EQ(m->entry.slot, 3);
             EXPECT_EQ(m->entry.count, 7);
             EXPECT_EQ(m->entry.strengthenLevel, 2);
             EXPECT_EQ(m->entry.gems, (std::vector<int32_t>{1, 2}));
         }},
        {"body push into part 4", 40603, BodyBuilder().i32(10001).i32(200002).i32(4).i32(1).i32(5).i32(0).bytes(),
         [body] {
             EXPECT_EQ(body->heroId, 10001);
             // The part number is used directly as the index. On the wire it comes third, after
             // the hero and the item.
             EXPECT_EQ(body->parts[4].itemId, 200002);
             EXPECT_EQ(body->parts[4].strengthenLevel, 5);
         }},
        {"a second part keeps the first", 40603, BodyBuilder().i32(10002).i32(200001).i32(1).i32(1).i32(0).i32(0).bytes(),
         [body] {
             EXPECT_EQ(body->heroId, 10002);
             // Part 4 came with hero 10001 and is still there after a push for hero 10002: the
             // message has a single set of parts, and heroId names only the latest push.
             EXPECT_EQ(body->parts[4].itemId, 200002);
             EXPECT_EQ(body->parts[1].itemId, 200001);
         }},
        {"a part outside 0 .. 6 is read and dropped", 40603,
         BodyBuilder().i32(10002).i32(200009).i32(7).i32(1).i32(0).i32(0).bytes(),
         [body] {
             // Part 7 is one past the last index, 6. The whole array is searched, so a piece
             // stored under a wrong index would be noticed too.
             for (const S_PackPiece& p : body->parts) EXPECT_NE(p.itemId, 200009);
         }},
        {"worn pieces: a seventh is dropped", 40604, worn.bytes(),
         [] {
             auto* m = PacketWarEquipment::getInstance();
             ASSERT_EQ(m->heroes.size(), 2u);
             const auto& twelve = m->heroes.at(12);
             // Index 5 is the last place, so it holds the sixth piece sent, 200006.
             EXPECT_EQ(twelve[5].itemId, 200006);
             EXPECT_EQ(twelve[0].slot, 1);
             const auto& fifteen = m->heroes.at(15);
             // Worn pieces are stored by order of arrival, not by part number: hero 15's only
             // piece is part 2, yet it sits at index 0. The body push above indexes by part.
             EXPECT_EQ(fifteen[0].slot, 2);
             EXPECT_EQ(fifteen[0].gems, (std::vector<int32_t>{290001}));
             // Places no piece was sent for keep item id 0.
             EXPECT_EQ(fifteen[1].itemId, 0);
         }},
        {"expansion", 40605, BodyBuilder().i32(60).i32(120).bytes(),
         [] {
             EXPECT_EQ(PacketAddPack::getInstance()->capacity, 60);
             EXPECT_EQ(PacketAddPack::getInstance()->expansionPrice, 120);
         }},
        {"used card", 40607, BodyBuilder().i32(1).i32(100001).i32(5).bytes(),
         [] {
             auto* m = dynamic_cast<PacketUseCard*>(last);
             ASSERT_NE(m, nullptr);
             // The item id is the second int of the body and the amount the third.
             EXPECT_EQ(m->itemId, 100001);
             EXPECT_EQ(m->amount, 5);
         }},
    });
}

// Ranges include both ends. The list must stay ascending and must not share an id with another
// file's list, or the registry test fails.
const idtables::IdTable kIds{"20601, 20603, 20604, 20606, 20608, 20610, 20611, 20614, 40601 to 40605, 40607"};

}  // namespace
