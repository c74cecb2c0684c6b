// The item upgrades' bodies byte for byte: the magic-stone workshop, the gem workshop and smelting,
// with the reading rules beyond plain fields (stones keyed by their position, the sale pairs by cell,
// the gem bag's room of 100, the smelting list split by kind).
#include "BodyTables.h"

#include "Protocol/MagicStone/MagicStoneMessages.h"
#include "Protocol/Package/PackageMessages.h"

namespace {

using namespace bodytables;

// Most tables here drive the shared message objects, and the rows of one message run on the same
// object, so several rows exist to show that a read replaces what the row before it left. In the
// stone replies the position of a record can carry meaning: where the body names no cell, the
// reader numbers the stones from 0.
class UpgradesBodies : public BodyTableTest {};

TEST_F(UpgradesBodies, RequestsInWireOrder) {
    expectRequests({
        {"output: empty", 22101, [] { return PacketMagicOutput::getInstance(); }, {}},
        {"summon: summoner", 22102,
         [] {
             // A negative value, written as a signed 32-bit int with no clamping.
             PacketMagicCall::getInstance()->summoner = -2;
             return PacketMagicCall::getInstance();
         },
         BodyBuilder().i32(-2).bytes()},
        {"pick-up: cell", 22103,
         [] {
             PacketMagicPickup::getInstance()->cell = 7;
             return PacketMagicPickup::getInstance();
         },
         BodyBuilder().i32(7).bytes()},
        {"sale: cell, source", 22104,
         [] {
             auto* m = PacketMagicSell::getInstance();
             // The -1 goes out as it stands, followed by the source.
             m->cell = -1;
             m->sellSource = 0;
             return m;
         },
         BodyBuilder().i32(-1).i32(0).bytes()},
        {"package: place", 22105,
         [] {
             PacketMagicPackage::getInstance()->place = 10002;
             return PacketMagicPackage::getInstance();
         },
         BodyBuilder().i32(10002).bytes()},
        {"move: from place, from cell, to place, to cell", 22106,
         [] {
             // The request puts the cell straight after its place on both sides. The reply to a
             // move has the stone id between them, so the two layouts cannot share a reader.
             auto* m = PacketMagicEquip::getInstance();
             m->fromPlace = 1;
             m->fromCell = 4;
             m->toPlace = 10002;
             m->toCell = -1;
             return m;
         },
         BodyBuilder().i32(1).i32(4).i32(10002).i32(-1).bytes()},
        {"fusion: a count of -5 writes no cells", 22107,
         [] {
             auto* m = PacketMagicFusion::getInstance();
             // The count is written as it is but also bounds the loop over the cells. With -5 none
             // of the six filled cells goes out, and the body is just the two ints, 8 bytes.
             m->count = -5;
             m->mainCell = 2;
             m->cells = {1, 2, 3, 4, 5, 6};
             return m;
         },
         BodyBuilder().i32(-5).i32(2).bytes()},
        {"fusion: count 2, two cells", 22107,
         [] {
             auto* m = PacketMagicFusion::getInstance();
             m->count = 2;
             m->mainCell = 0;
             // Only the first count cells are written: 3 and 9 go out, and the four -1 entries
             // stay behind. The body is 16 bytes.
             m->cells = {3, 9, -1, -1, -1, -1};
             return m;
         },
         BodyBuilder().i32(2).i32(0).i32(3).i32(9).bytes()},
        {"gem bag: empty", 22901, [] { return PacketGetGemPack::getInstance(); }, {}},
        {"compound: gem, mode", 22902,
         [] {
             auto* m = PacketProcessGem::getInstance();
             m->gemId = 500001;
             m->mode = 1;
             return m;
         },
         BodyBuilder().i32(500001).i32(1).bytes()},
        {"set: gem, hero, part", 22903,
         [] {
             auto* m = PacketSettingGem::getInstance();
             // The gem comes first, then hero and part; the removal below sends only hero and
             // part.
             m->gemId = 500002;
             m->heroId = 10002;
             m->part = 3;
             return m;
         },
         BodyBuilder().i32(500002).i32(10002).i32(3).bytes()},
        {"remove: hero, part", 22904,
         [] {
             auto* m = PacketRemoveGem::getInstance();
             m->heroId = 10003;
             m->part = 6;
             return m;
         },
         BodyBuilder().i32(10003).i32(6).bytes()},
        {"smelting list: empty", 20612, [] { return PacketSmeltList::getInstance(); }, {}},
        {"smelt: recipe", 20613,
         [] {
             PacketSmelt::getInstance()->recipeId = 3001;
             return PacketSmelt::getInstance();
         },
         BodyBuilder().i32(3001).bytes()},
    });
}

TEST_F(UpgradesBodies, MagicStoneReplies) {
    expectReplies({
        {"42101: summoners by id, stones by position", 42101,
         BodyBuilder().i32(2).i32(1).i32(1).i32(500).i32(3).i32(0).i32(900).i32(3).i32(600001).i32(5).i32(0).i32(0)
             .i32(600002).i32(70).bytes(),
         [] {
             // The body has two counted lists: two summoners of three ints, then three stones of
             // two ints, id and exp. Summoners are keyed by their own id, here 1 and 3, whereas
             // the stones' key is their index in the list.
             auto* m = PacketMagicOutput::getInstance();
             ASSERT_EQ(m->summoners.size(), 2u);
             EXPECT_EQ(m->summoners.at(1), (S_SummonerInfo{1, 1, 500}));
             EXPECT_EQ(m->summoners.at(3), (S_SummonerInfo{3, 0, 900}));
             ASSERT_EQ(m->outputs.size(), 3u);
             EXPECT_EQ(m->outputs.at(0), (S_MagicStoneInfo{600001, 5, 0, 0}));
             // An empty stone (id 0) still takes its position. Skipping it would move 600002 from
             // cell 2 to cell 1.
             EXPECT_EQ(m->outputs.at(1), (S_MagicStoneInfo{0, 0, 1, 0}));
             EXPECT_EQ(m->outputs.at(2), (S_MagicStoneInfo{600002, 70, 2, 0}));
         }},
        {"42102: result, stones {id, cell, summoner} by position", 42102,
         BodyBuilder().i32(0).i32(2).i32(600001).i32(9).i32(2).i32(600002).i32(4).i32(1).bytes(),
         [] {
             auto* m = PacketMagicCall::getInstance();
             EXPECT_EQ(m->result, 0);
             ASSERT_EQ(m->results.size(), 2u);
             // The key is the position 0, while the cell sent with the stone is 9, so key and cell
             // must not be mixed up for this reply. The body has no exp, which stays 0.
             EXPECT_EQ(m->results.at(0), (S_MagicStoneInfo{600001, 0, 9, 2}));
             EXPECT_EQ(m->results.at(1), (S_MagicStoneInfo{600002, 0, 4, 1}));
         }},
        {"42103: result, cells", 42103, BodyBuilder().i32(1).i32(3).i32(0).i32(5).i32(15).bytes(),
         [] {
             auto* m = PacketMagicPickup::getInstance();
             EXPECT_EQ(m->result, 1);
             // Cell 0 is a valid cell and is kept like the others.
             EXPECT_EQ(m->cells, (std::vector<int32_t>{0, 5, 15}));
         }},
        {"42104: source, a later pair of a cell replaces the earlier", 42104,
         BodyBuilder().i32(1).i32(3).i32(4).i32(120).i32(7).i32(80).i32(4).i32(130).bytes(),
         [] {
             auto* m = PacketMagicSell::getInstance();
             EXPECT_EQ(m->source, 1);
             // Three pairs arrive and two entries remain: cell 4 gets 120 first and 130 later. The
             // values are not added up, which would give 250.
             EXPECT_EQ(m->sold, (std::map<int32_t, int32_t>{{4, 130}, {7, 80}}));
         }},
        {"42104: the sold map is refilled", 42104, BodyBuilder().i32(0).i32(2).i32(4).i32(120).i32(7).i32(80).bytes(),
         [] {
             auto* m = PacketMagicSell::getInstance();
             EXPECT_EQ(m->source, 0);
             // Cell 4 held 130 after the row before; 120 here shows that the new reply wins over
             // the old content.
             EXPECT_EQ(m->sold, (std::map<int32_t, int32_t>{{4, 120}, {7, 80}}));
         }},
        {"42105: capacity, three stones in cells 0 to 2", 42105,
         BodyBuilder().i32(24).i32(3).i32(600001).i32(0).i32(600002).i32(150).i32(0).i32(0).bytes(),
         [] {
             auto* m = PacketMagicPackage::getInstance();
             // The capacity of 24 is separate from the stone count: three stones were sent and
             // three are stored, with no entries made for the other cells.
             EXPECT_EQ(m->capacity, 24);
             ASSERT_EQ(m->stones.size(), 3u);
             EXPECT_EQ(m->stones.at(0), (S_MagicStoneInfo{600001, 0, 0, 0}));
             EXPECT_EQ(m->stones.at(1), (S_MagicStoneInfo{600002, 150, 1, 0}));
             // The zero stone is stored too, with its position 2 as cell, so an entry in the map
             // does not by itself mean that the cell is occupied.
             EXPECT_EQ(m->stones.at(2), (S_MagicStoneInfo{0, 0, 2, 0}));
         }},
        {"42105: reading empties the package first", 42105, BodyBuilder().i32(6).i32(1).i32(600001).i32(9).bytes(),
         [] {
             auto* m = PacketMagicPackage::getInstance();
             // The row before left three stones; with cells 1 and 2 still present the size would
             // be 3.
             ASSERT_EQ(m->stones.size(), 1u);
             EXPECT_EQ(m->stones.at(0).exp, 9);
         }},
        {"42107: changes {cell, stone id, exp} in reply order", 42107,
         BodyBuilder().i32(2).i32(5).i32(600001).i32(320).i32(8).i32(0).i32(0).bytes(),
         [] {
             auto* m = PacketMagicFusion::getInstance();
             // A change with stone id 0 is kept as an entry, so whoever applies the changes learns
             // about cell 8 as well.
             ASSERT_EQ(m->changed.size(), 2u);
             EXPECT_EQ(m->changed[0].cell, 5);
             EXPECT_EQ(m->changed[0].stoneId, 600001);
             EXPECT_EQ(m->changed[0].exp, 320);
             EXPECT_EQ(m->changed[1].cell, 8);
             EXPECT_EQ(m->changed[1].stoneId, 0);
         }},
    });
}

// The move reply is made fresh per frame: read here straight from its body.
TEST_F(UpgradesBodies, MoveReplyKeepsPlaceCellStoneExp) {
    // Two slots of four ints and a float, 36 bytes. On the wire a slot is place, stone id, cell,
    // exp; S_StoneSlot holds place, cell, stone id, exp. The first slot, 1, 600002, 3, 40,
    // therefore becomes {1, 3, 600002, 40}.
    const Bytes body = BodyBuilder().i32(1).i32(600002).i32(3).i32(40).i32(10002).i32(0).i32(5).i32(0).f32(112.5f).bytes();
    SocketInputStream in;
    in.init();
    // Copied because the stream is filled from char data, while the builder returns uint8_t.
    std::vector<char> chars(body.begin(), body.end());
    in.fill(chars.data(), static_cast<unsigned>(chars.size()));
    // A local object, not the shared one; init() has to succeed before it reads.
    PacketMagicEquip m;
    ASSERT_TRUE(m.init());
    // read returns the number of bytes taken, so equality means that the float at the end was
    // consumed as well.
    EXPECT_EQ(m.read(&in), static_cast<int>(body.size()));
    EXPECT_EQ(m.first, (S_StoneSlot{1, 3, 600002, 40}));
    EXPECT_EQ(m.second, (S_StoneSlot{10002, 5, 0, 0}));
    EXPECT_FLOAT_EQ(m.power, 112.5f);
}

TEST_F(UpgradesBodies, GemAndSmeltingReplies) {
    BodyBuilder bag;
    bag.i32(120);
    // Entry i gets gem 500001 + i % 3 and amount i + 1, so each amount tells which entry it came
    // from.
    for (int i = 0; i < 120; ++i) bag.i32(500001 + i % 3).i32(i + 1);
    expectReplies({
        {"42901: 120 entries keep 100 and are all read", 42901, bag.bytes(),
         [] {
             auto* m = PacketGetGemPack::getInstance();
             // count is the number stored, not the 120 announced, so a loop up to count stays
             // within the entries. The last 20 pairs are still taken from the stream and dropped.
             EXPECT_EQ(m->count, 100);
             EXPECT_EQ(m->entries[0], (S_GemEntry{500001, 1}));
             // Index 99 gives 500001 + 0 and amount 100: the first 100 entries are the ones kept.
             EXPECT_EQ(m->entries[99], (S_GemEntry{500001, 100}));
         }},
        {"42902: made, silver", 42902, BodyBuilder().i32(3).i32(3000).bytes(),
         [] {
             EXPECT_EQ(PacketProcessGem::getInstance()->made, 3);
             EXPECT_EQ(PacketProcessGem::getInstance()->silver, 3000);
         }},
        {"42903: power change", 42903, BodyBuilder().i32(-12).bytes(),
         [] { EXPECT_EQ(PacketSettingGem::getInstance()->powerChange, -12); }},
        {"42904: power change", 42904, BodyBuilder().i32(0).bytes(),
         [] { EXPECT_EQ(PacketRemoveGem::getInstance()->powerChange, 0); }},
        {"40608: kind 1 heroes, every other kind items", 40608,
         BodyBuilder().i32(3).i32(1).i32(5).i32(3).i32(9).i32(1).i32(6).bytes(),
         [] {
             auto* m = PacketSmeltList::getInstance();
             // The pairs are (1, 5), (3, 9), (1, 6). The two heroes keep their relative order
             // although an item stands between them.
             EXPECT_EQ(m->heroes, (std::vector<int32_t>{5, 6}));
             EXPECT_EQ(m->items, (std::vector<int32_t>{9}));
         }},
        {"40608: both lists emptied at each read", 40608, BodyBuilder().i32(1).i32(0).i32(4).bytes(),
         [] {
             auto* m = PacketSmeltList::getInstance();
             // No hero was sent this time, yet 5 and 6 from the row before are gone. Kind 0 counts
             // as an item like any kind other than 1.
             EXPECT_TRUE(m->heroes.empty());
             EXPECT_EQ(m->items, (std::vector<int32_t>{4}));
         }},
        {"40610: two kept ints", 40610, BodyBuilder().i32(1).i32(2).bytes(),
         [] {
             EXPECT_EQ(PacketSmelt::getInstance()->first, 1);
             EXPECT_EQ(PacketSmelt::getInstance()->second, 2);
         }},
    });
}

// The range 42101 to 42107 includes 42106, which has no row in the reply table; the move reply is
// read in a test of its own.
const idtables::IdTable kIds{
    "20612, 20613, 22101 to 22107, 22901 to 22904, 40608, 40610, 42101 to 42107, "
    "42901 to 42904"};

}  // namespace
