// The campaign and stage bodies byte for byte: requests written through the frame writer, replies
// parsed from real frames, with the reading rules each reply has beyond its plain fields.
#include "BodyTables.h"

#include <functional>

#include "Network/MessageFrame.h"
#include "Network/Packet.h"
#include "Network/SocketOutputStream.h"
#include "Protocol/Campaign/CampaignMessages.h"
#include "support/ScriptedPeer.h"
#include "support/WireBytes.h"

namespace {

using namespace bodytables;

// Tests for the campaign bodies. The message instances are shared and keep their fields from one
// parse to the next, so several tests first fill a message and then check that a smaller reply
// leaves nothing stale behind.
class CampaignBodies : public BodyTableTest {
protected:
    // Writes the part of a stage detail that precedes the rewards: thirteen ints 10, 20 up to 130,
    // then the reward count. The rewards are left to the caller, so a test can announce a count
    // that does not match what follows.
    static BodyBuilder detail(int32_t rewardCount) {
        BodyBuilder b;
        for (int i = 1; i <= 13; ++i) b.i32(i * 10);
        b.i32(rewardCount);
        return b;
    }
};

TEST_F(CampaignBodies, RequestsInWireOrder) {
    // Each row holds a label, the message id, a callback that fills the message and returns it,
    // and the body expected on the wire. The expected bytes are spelled out by hand so that a
    // wrong field order in the message cannot hide.
    expectRequests({
        {"campaign list: empty", 21001, [] { return PacketCampList::getInstance(); }, {}},
        {"all campaigns: empty", 21008, [] { return PacketCampAll::getInstance(); }, {}},
        {"stage list: campaign", 21002,
         [] {
             // Setting the field through one getInstance call and returning another works because
             // both yield the same object.
             PacketLevelList::getInstance()->campaignId = 4;
             return PacketLevelList::getInstance();
         },
         BodyBuilder().i32(4).bytes()},
        {"stage detail: campaign, stage", 21005,
         [] {
             auto* m = PacketLevelDetail::getInstance();
             m->campaignId = 2;
             m->stageId = 203;
             return m;
         },
         BodyBuilder().i32(2).i32(203).bytes()},
        {"battle: campaign, stage, forced, low hit points", 21003,
         [] {
             auto* m = PacketLevelBattle::getInstance();
             m->campaign = 1;
             m->stage = 102;
             m->forced = 1;
             m->lowHpFight = 0;
             return m;
         },
         BodyBuilder().i32(1).i32(102).i32(1).i32(0).bytes()},
        {"claim: campaign", 21004,
         [] {
             PacketLevelClear::getInstance()->campaignId = 3;
             return PacketLevelClear::getInstance();
         },
         BodyBuilder().i32(3).bytes()},
        {"mop-up: campaign, stage, runs", 21006,
         [] {
             auto* m = PacketMopup::getInstance();
             m->campaignId = 1;
             m->stageId = 101;
             // A negative run count has to reach the wire as it is, without being clamped to 0.
             m->rounds = -1;
             return m;
         },
         BodyBuilder().i32(1).i32(101).i32(-1).bytes()},
        {"mop-up cancel: campaign, stage", 21007,
         [] {
             auto* m = PacketMopupCancel::getInstance();
             m->campaignId = 1;
             m->stageId = 101;
             return m;
         },
         BodyBuilder().i32(1).i32(101).bytes()},
        {"strategies: kind, stage", 22401,
         [] {
             auto* m = PacketStrategyList::getInstance();
             m->kind = 6;
             m->stageId = 102;
             return m;
         },
         BodyBuilder().i32(6).i32(102).bytes()},
        {"observation: replay id first although kept second", 22402,
         [] {
             auto* m = PacketBattleObserve::getInstance();
             // The two values differ, so writing the fields in the order they are assigned here
             // would give other bytes than expected.
             m->key = 77;
             m->replayId = 9001;
             return m;
         },
         BodyBuilder().i32(9001).i32(77).bytes()},
    });
}

TEST_F(CampaignBodies, StageDetailClampsItsRewardsAndStaysInStep) {
    auto* m = PacketLevelDetail::getInstance();
    struct Case {
        int32_t sent;
        int32_t kept;
    } cases[] = {{9, 6}, {-1, 0}, {0, 0}, {3, 3}, {6, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        BodyBuilder b = detail(c.sent);
        // Every announced pair is really sent, (500, 1), (501, 2) and so on. With 9 sent, the
        // three beyond the sixth are still part of the body, and the parse must accept it. For -1
        // and 0 the loop writes nothing.
        for (int i = 0; i < c.sent; ++i) b.i32(500 + i).i32(i + 1);
        ASSERT_TRUE(parse(41005, b.bytes()));
        EXPECT_EQ(m->rewardCount, c.kept);
        EXPECT_EQ(m->campaignId, 10);  // the first value overwrites the request's campaign
        EXPECT_EQ(m->stageId, 20);
        // The ninth of the thirteen ints is 90, so the index into values counts from the first int
        // of the body, campaign and stage included.
        EXPECT_EQ(m->values[8], 90);
        for (int i = 0; i < c.kept; ++i) EXPECT_EQ(m->rewards[static_cast<size_t>(i)][0], 500 + i);
        for (int i = c.kept; i < 6; ++i) EXPECT_EQ(m->rewards[static_cast<size_t>(i)][0], 0);
    }
    // A count the body cannot hold rejects the frame.
    EXPECT_FALSE(parse(41005, detail(2).i32(1).bytes()));
}

// The pairs fill the slots backwards: with a count of 2 the wire holds items 11 and 12, and slot 0
// gets 12, slot 1 gets 11, slot 2 stays 0.
TEST_F(CampaignBodies, LevelClearPairsComeLastFirst) {
    auto* m = PacketLevelClear::getInstance();
    struct Case {
        int32_t k;
        // Counts of 4 and 0 follow the full case of 3, so they also show that the slots are
        // emptied when no pair is read.
        std::array<int32_t, 3> ids;  // the slots' item ids after the read
    } cases[] = {{1, {11, 0, 0}}, {2, {12, 11, 0}}, {3, {13, 12, 11}}, {4, {0, 0, 0}}, {0, {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        BodyBuilder b;
        b.i32(1).i32(0).i32(100).i32(0).i32(5).i32(c.k);
        // Pairs are sent just for counts 1 to 3. A count of 4 comes without any, and the parse
        // still has to succeed, so the reader must not look for pairs there.
        if (c.k >= 1 && c.k <= 3)
            for (int i = 0; i < c.k; ++i) b.i32(11 + i).i32(2);
        ASSERT_TRUE(parse(41004, b.bytes()));
        EXPECT_EQ(m->result.silver, 100);
        EXPECT_EQ(m->result.merit, 5);
        for (size_t s = 0; s < 3; ++s) EXPECT_EQ(m->result.items[s][0], c.ids[s]) << "slot " << s;
    }
}

TEST_F(CampaignBodies, BattleResultKeepsTheLaterHeroBlockAndItsInt16Count) {
    BodyBuilder b;
    // This count takes two bytes, while the item count further down takes four. Reading it as an
    // int would shift every later field.
    b.i16(2);
    b.i32(10002).i32(1).i32(2).i32(3).i32(4).i32(5).i32(6);
    b.i32(10002).i32(7).i32(8).i32(9).i32(10).i32(11).i32(12);
    // Item 601 comes twice, with 1 and then 4. The later value replaces the earlier one; the two
    // are not added up to 5.
    b.i32(2).i32(601).i32(1).i32(601).i32(4);
    ASSERT_TRUE(parse(41003, b.bytes()));
    auto* m = PacketLBResult::getInstance();
    // The count stays what the wire said, 2, although both blocks carry id 10002 and the map ends
    // up with one hero. It is therefore no substitute for the map's size.
    EXPECT_EQ(m->heroCount, 2);
    ASSERT_EQ(m->heroes.size(), 1u);
    const S_BattleHeroInfo& h = m->heroes.at(10002);
    EXPECT_EQ(h.expBefore, 7);
    EXPECT_EQ(h.levelBefore, 8);
    EXPECT_EQ(h.nextExpBefore, 9);
    EXPECT_EQ(h.expAfter, 10);
    EXPECT_EQ(h.levelAfter, 11);
    EXPECT_EQ(h.nextExpAfter, 12);
    EXPECT_EQ(m->items.at(601), 4);
    // The next read empties both maps.
    ASSERT_TRUE(parse(41003, BodyBuilder().i16(0).i32(0).bytes()));
    EXPECT_TRUE(m->heroes.empty());
    EXPECT_TRUE(m->items.empty());
}

TEST_F(CampaignBodies, MopupListAndSingleRunFillTheirSlots) {
    auto* m = PacketMopupReward::getInstance();
    // Builds a list reply: the count, six values shared by all runs, then for each slot its
    // number, its pair count and the pairs (700, 1), (701, 2) and so on. The count is passed apart
    // from the slots so that the last check can announce 1000 and send one.
    auto list = [](int32_t n, const std::vector<int32_t>& slots, int pairsEach) {
        BodyBuilder b;
        b.i32(n);
        for (int v = 1; v <= 6; ++v) b.i32(v);
        for (int32_t s : slots) {
            b.i32(s).i32(pairsEach);
            for (int p = 0; p < pairsEach; ++p) b.i32(700 + p).i32(p + 1);
        }
        return b;
    };
    // Ten runs first.
    std::vector<int32_t> ten;
    for (int s = 1; s <= 10; ++s) ten.push_back(s);
    ASSERT_TRUE(parse(41012, list(10, ten, 2).bytes()));
    EXPECT_EQ(m->number, 10);
    // Slot numbers on the wire start at 1, so slot 10 lands at index 9.
    EXPECT_TRUE(m->slots[9].used());

    // A list of three clears every other slot; each slot gets the shared values, its seventh stays 0.
    ASSERT_TRUE(parse(41012, list(3, {1, 2, 3}, 1).bytes()));
    EXPECT_EQ(m->number, 3);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(m->slots[static_cast<size_t>(s)].values[0], 1);
        EXPECT_EQ(m->slots[static_cast<size_t>(s)].values[5], 6);
        EXPECT_EQ(m->slots[static_cast<size_t>(s)].values[6], 0);
    }
    for (int s = 3; s < kMopupSlots; ++s) EXPECT_FALSE(m->slots[static_cast<size_t>(s)].used()) << s;

    // Seven pairs keep six; slot 151 is read and stored nowhere.
    ASSERT_TRUE(parse(41012, list(2, {1, 151}, 7).bytes()));
    // The sixth pair is 700 + 5 = 705. If the seventh were written over the last place, 706 would
    // stand here.
    EXPECT_EQ(m->slots[0].pairs[5][0], 705);
    // Starting at index 1 also proves that slots 2 and 3 of the previous list are gone.
    for (int s = 1; s < kMopupSlots; ++s) EXPECT_FALSE(m->slots[static_cast<size_t>(s)].used()) << s;

    // A single run for slot 5 after ten runs: slots 6 to 150 empty, its later pairs cleared.
    ASSERT_TRUE(parse(41012, list(10, ten, 3).bytes()));
    BodyBuilder one;
    one.i32(5);
    // A single run carries seven values of its own, 3, 6 up to 21, where the list has six shared
    // ones. The seventh, 21, is checked below.
    for (int v = 1; v <= 7; ++v) one.i32(v * 3);
    one.i32(1).i32(800).i32(9);
    ASSERT_TRUE(parse(41007, one.bytes()));
    // After a single run the number is the slot's number, not a count of runs.
    EXPECT_EQ(m->number, 5);
    EXPECT_EQ(m->slots[4].values[6], 21);
    EXPECT_EQ(m->slots[4].pairs[0][0], 800);
    // The list before gave this slot 701 as its second pair, so a 0 here means the old pairs were
    // cleared and not just overwritten from the front.
    EXPECT_EQ(m->slots[4].pairs[1][0], 0);
    EXPECT_TRUE(m->slots[3].used());
    for (int s = 5; s < kMopupSlots; ++s) EXPECT_FALSE(m->slots[static_cast<size_t>(s)].used()) << s;

    // A single run outside the table changes nothing.
    BodyBuilder outside;
    outside.i32(151);
    for (int v = 1; v <= 7; ++v) outside.i32(v);
    outside.i32(0);
    // The frame is accepted although its slot lies outside the table: the body is well formed and
    // is merely not stored.
    ASSERT_TRUE(parse(41007, outside.bytes()));
    EXPECT_TRUE(m->slots[4].used());
    EXPECT_TRUE(m->slots[3].used());
    EXPECT_EQ(m->slots[4].pairs[0][0], 800);

    // A list count the body cannot hold rejects the frame.
    EXPECT_FALSE(parse(41012, list(1000, {1}, 0).bytes()));
}

TEST_F(CampaignBodies, StrategyListCountsPositiveIdsWithoutCompacting) {
    BodyBuilder b;
    b.i32(1).i32(3);
    b.i32(0).str("").i32(0).i32(0);
    b.i32(5).str("甲").i32(30).i32(55);
    b.i32(7).str("乙").i32(40).i32(77);
    ASSERT_TRUE(parse(42401, b.bytes()));
    auto* m = PacketStrategyList::getInstance();
    // Two of the three blocks have a positive id, yet the entry with id 0 keeps its place and the
    // last one sits at index 2. Looping up to count would miss it.
    EXPECT_EQ(m->count, 2);
    EXPECT_EQ(m->strategies[0].replayId, 0);
    EXPECT_EQ(m->strategies[1].name, "甲");
    EXPECT_EQ(m->strategies[2].key, 77);
    // Fewer than three blocks are rejected.
    BodyBuilder shortBody;
    // The second int says 1 and one block does follow, but the frame is refused all the same.
    shortBody.i32(1).i32(1).i32(5).str("甲").i32(30).i32(55);
    EXPECT_FALSE(parse(42401, shortBody.bytes()));
}

TEST_F(CampaignBodies, CampaignListBlocksKeepTheFirstStateOfARepeatedStage) {
    BodyBuilder b;
    b.i32(2);
    // Three stage pairs follow the record's four leading ints: 101 with 2, then 107 with 1 and
    // again with 2. The first state of 107 wins, unlike the battle items, where the later value
    // does.
    b.i32(1).i32(1).i32(0).i32(3).i32(101).i32(2).i32(107).i32(1).i32(107).i32(2);
    b.i32(2).i32(1).i32(-1).i32(0);
    ASSERT_TRUE(parse(41010, b.bytes()));
    auto* m = PacketCampAll::getInstance();
    ASSERT_EQ(m->count, 2);
    EXPECT_EQ(m->records[0].stages.at(107), 1);
    EXPECT_EQ(m->records[0].stages.size(), 2u);
    EXPECT_EQ(m->records[1].rewardState, -1);
    EXPECT_TRUE(m->records[1].stages.empty());

    // A count the body cannot hold: rejected, nothing grown.
    const size_t room = m->records.size();
    EXPECT_FALSE(parse(41010, BodyBuilder().i32(100000000).i32(1).bytes()));
    EXPECT_EQ(m->records.size(), room);
}

TEST_F(CampaignBodies, StageListTextsAndResultFigures) {
    BodyBuilder list;
    list.i32(1).i32(0).i32(7).i32(1).i32(2).i32(101).i32(2).i32(3).i32(102).i32(1).i32(0);
    ASSERT_TRUE(parse(41002, list.bytes()));
    auto* l = PacketLevelList::getInstance();
    EXPECT_TRUE(l->flag);
    EXPECT_EQ(l->third, 7);
    // The two ints after a stage id are kept as one text, in braces and with a comma but no blank.
    EXPECT_EQ(l->stages.at(101), "{2,3}");
    EXPECT_EQ(l->stages.at(102), "{1,0}");

    // The four figures are not sent in the order of their names. After the leading 1 come third
    // (30), first (10), fourth (40) and second (20).
    ASSERT_TRUE(parse(41006, BodyBuilder().i32(1).i32(30).i32(10).i32(40).i32(20).i32(2).i32(500).i32(600).bytes()));
    auto* info = PacketLBInfo::getInstance();
    EXPECT_EQ(info->first, 10);
    EXPECT_EQ(info->second, 20);
    EXPECT_EQ(info->third, 30);
    EXPECT_EQ(info->fourth, 40);
    EXPECT_EQ(info->secondStrength, 600);
}

// Single ids and ranges, written as text. It also names ids without a row above, such as 41001 and
// 41013.
const idtables::IdTable kIds{"21001 to 21008, 22401, 22402, 41001 to 41013, 42401"};

}  // namespace
