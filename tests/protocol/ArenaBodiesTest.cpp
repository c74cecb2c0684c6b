// The arena, world-boss, leaderboard and other-hero bodies byte for byte: every request written
// through the frame writer, every reply parsed from a real frame.
#include "BodyTables.h"

#include <vector>

#include "Protocol/Arena/ArenaMessages.h"
#include "Protocol/LeagueWar/LeagueWarMessages.h"
#include "Protocol/Package/PackageMessages.h"
#include "Protocol/Ranking/RankingMessages.h"
#include "support/ScriptedPeer.h"

namespace {

using namespace bodytables;

// Checks another group of message bodies in both directions, using the base fixture's tables.
// Request rows fill a message singleton and compare the bytes written; reply rows parse a frame
// and then look at the same kind of singleton. Larger reply bodies are built ahead of the table,
// in exactly the order the reader consumes them. The rows also pin down what is kept when a list
// exceeds its room, when two rows share a place and when an empty list follows a full one. Since
// the objects persist, the order of the rows matters.
class ArenaBodies : public BodyTableTest {};

// Lets a request row fill its message in one expression. M is named by the caller and F is
// deduced, so the row can pass a generic lambda taking auto* m. The result is the shared instance
// as a Packet*, and the fields set on it stay set after the row.
template <class M, class F>
Packet* with(F set) {
    M* m = M::getInstance();
    set(m);
    return m;
}

// The ten ints of an arena info reply, then the pairs (id 100 + i, count i + 1).
Bytes arenaInfo(int32_t pairCount, int32_t pairsSent) {
    // The announced count and the number of pairs written are separate arguments, so a body can be
    // made to disagree with its own count. With 3 and 3 the body is ten ints and three pairs, 64
    // bytes in all.
    BodyBuilder b;
    b.i32(7).i32(1200).i32(30).i32(4).i32(55).i32(3).i32(20).i32(65).i32(0).i32(pairCount);
    for (int i = 0; i < pairsSent; ++i) b.i32(100 + i).i32(i + 1);
    return b.bytes();
}

TEST_F(ArenaBodies, Requests) {
    // A bare request still makes a frame: the fixture expects a header length of 14 plus the body,
    // so these rows must give exactly 14.
    expectRequests({
        {"arena ranking: the group", 23002, [] { return with<PacketArenaRanking>([](auto* m) { m->group = 7; }); },
         BodyBuilder().i32(7).bytes()},
        {"arena info: bare", 23001, [] { return PacketArenaInfo::getInstance(); }, {}},
        {"arena claim: bare", 23004, [] { return PacketArenaGetReward::getInstance(); }, {}},
        {"arena rewards: bare", 23005, [] { return PacketArenaReward::getInstance(); }, {}},
        {"arena buy: bare", 23006, [] { return PacketArenaAdd::getInstance(); }, {}},
        {"boss: bare", 23101, [] { return PacketBossWorldRank::getInstance(); }, {}},
        {"boss alliance: bare", 23102, [] { return PacketBossLeague::getInstance(); }, {}},
        {"boss attack: bare", 23103, [] { return PacketAttactBoss::getInstance(); }, {}},
        {"boss claim: bare", 23104, [] { return PacketGetBossRankReward::getInstance(); }, {}},
        {"boss buy: bare", 23105, [] { return PacketBuyBossAttackRes::getInstance(); }, {}},
        {"board page: board, page, size", 21901,
         [] {
             // The body follows the order board, page, pageSize, here 2, 1, 20. All three are
             // plain ints, so a swap would not change the length and would show only in the
             // values.
             return with<PacketRankingInfo>([](auto* m) {
                 m->board = 2;
                 m->page = 1;
                 m->pageSize = 20;
             });
         },
         BodyBuilder().i32(2).i32(1).i32(20).bytes()},
        {"board reward: board", 21902, [] { return with<PacketGetRankingGift>([](auto* m) { m->board = 3; }); },
         BodyBuilder().i32(3).bytes()},
        {"war wins reward: bare", 22615, [] { return PacketLeagueWarWCRewardGet::getInstance(); }, {}},
        {"other hero's pieces: player, hero", 20609,
         [] {
             // The player goes first and the hero second. The answer to this request is checked
             // further down under 40606, not under a matching number.
             return with<PacketPlayerWarriorEqui>([](auto* m) {
                 m->playerId = 4711;
                 m->heroId = 10002;
             });
         },
         BodyBuilder().i32(4711).i32(10002).bytes()},
    });
}

TEST_F(ArenaBodies, ArenaInfoKeepsAtMostFourPairs) {
    // Captured by the checks as a pointer to the shared instance. The parser fills that same
    // instance, so each check sees the reply that was just read.
    auto* m = PacketArenaInfo::getInstance();
    expectReplies({
        {"three pairs", 43001, arenaInfo(3, 3),
         [m] {
             EXPECT_EQ(m->groupId, 7);
             EXPECT_EQ(m->score, 1200);
             EXPECT_EQ(m->wins, 30);
             EXPECT_EQ(m->rank, 4);
             EXPECT_EQ(m->amount, 55);
             EXPECT_EQ(m->challenges, 3);
             EXPECT_EQ(m->addCost, 20);
             EXPECT_EQ(m->rewardSeconds, 65);
             EXPECT_EQ(m->rewardState, 0);
             // The number of pairs kept, not the number sent. Asserted first because it says which
             // entries of the fixed room are valid.
             ASSERT_EQ(m->pairCount, 3);
             EXPECT_EQ(m->pairs[2].id, 102);
             EXPECT_EQ(m->pairs[2].count, 3);
         }},
        {"six pairs: four kept, the frame still read to its end", 43001, arenaInfo(6, 6),
         [m] {
             // Pairs 100 to 103 are kept; 104 and 105 are read and dropped. If those 16 bytes were
             // left unread, the frame would be refused.
             ASSERT_EQ(m->pairCount, 4);
             EXPECT_EQ(m->pairs[3].id, 103);
         }},
        {"no pairs", 43001, arenaInfo(0, 0), [m] { EXPECT_EQ(m->pairCount, 0); }},
    });
}

TEST_F(ArenaBodies, ArenaListsAndValues) {
    BodyBuilder ranking;
    // Group 9 and a row count of 2, then place, name and score for each row. Places need not
    // follow the index: the second row has place 4.
    ranking.i32(9).i32(2).i32(1).str("ann").i32(300).i32(4).str("bob").i32(120);
    BodyBuilder tiers;
    // A tier is its first rank, last rank, pair count and pairs. The first tier covers rank 1
    // alone with one pair; the second covers ranks 4 to 10 with five pairs, one more than a tier
    // keeps.
    tiers.i32(2).i32(1).i32(1).i32(1).i32(100001).i32(5);
    tiers.i32(4).i32(10).i32(5);
    for (int i = 0; i < 5; ++i) tiers.i32(200 + i).i32(i);
    BodyBuilder groups;
    groups.i32(2).i32(5).str("青铜").i32(7).str("白银");
    // Reply ids do not mirror the request ids here: PacketArenaReward asks with 23005 and is
    // filled by 43002, and PacketArenaAdd asks with 23006 and is filled by 43005. The last row
    // sends 43003 again with no rows, so the two rows stored by the first must be cleared.
    expectReplies({
        {"ranking: group, rows", 43003, ranking.bytes(),
         [] {
             auto* m = PacketArenaRanking::getInstance();
             EXPECT_EQ(m->group, 9);
             ASSERT_EQ(m->rows.size(), 2u);
             EXPECT_EQ(m->rows[1].place, 4);
             EXPECT_EQ(m->rows[1].name, "bob");
             EXPECT_EQ(m->rows[1].score, 120);
         }},
        {"tiers: a tier of five pairs keeps four", 43002, tiers.bytes(),
         [] {
             auto* m = PacketArenaReward::getInstance();
             ASSERT_EQ(m->tiers.size(), 2u);
             EXPECT_EQ(m->tiers[0].count, 1);
             EXPECT_EQ(m->tiers[0].pairs[0].id, 100001);
             EXPECT_EQ(m->tiers[1].firstRank, 4);
             EXPECT_EQ(m->tiers[1].lastRank, 10);
             // The fifth pair, 204, has to be read although it is dropped. This tier is the last
             // thing in the body, so skipping the pair would leave 8 bytes and the frame would be
             // refused.
             EXPECT_EQ(m->tiers[1].count, 4);
             EXPECT_EQ(m->tiers[1].pairs[3].id, 203);
         }},
        {"buy: challenges left", 43005, BodyBuilder().i32(4).bytes(),
         [] { EXPECT_EQ(PacketArenaAdd::getInstance()->challenges, 4); }},
        {"claim: empty", 43004, {}, [] {}},
        {"groups", 43006, groups.bytes(),
         [] {
             auto* m = PacketArenaGroup::getInstance();
             ASSERT_EQ(m->groups.size(), 2u);
             EXPECT_EQ(m->groups[1].id, 7);
             EXPECT_EQ(m->groups[1].name, "白银");
         }},
        {"a shorter ranking after a longer one", 43003, BodyBuilder().i32(5).i32(0).bytes(),
         [] { EXPECT_TRUE(PacketArenaRanking::getInstance()->rows.empty()); }},
    });
}

TEST_F(ArenaBodies, BossReplies) {
    BodyBuilder rank;
    // Attack count, attack total, reward flag, seconds and the number of rows. A row is then
    // place, alliance id, alliance name, layer, figure and health.
    rank.i32(2).i32(5).i32(0).i32(3661).i32(2);
    rank.i32(1).i32(31).str("甲").i32(6).i32(900).i32(10);
    rank.i32(3).i32(44).str("乙").i32(4).i32(500).i32(37);
    expectReplies({
        {"ranking", 43101, rank.bytes(),
         [] {
             auto* m = PacketBossWorldRank::getInstance();
             EXPECT_EQ(m->attackCount, 2);
             EXPECT_EQ(m->attackTotal, 5);
             EXPECT_EQ(m->rewardFlag, 0);
             EXPECT_EQ(m->rewardSeconds, 3661);
             ASSERT_EQ(m->rows.size(), 2u);
             // The place comes from the wire and is independent of the index, so the row at index
             // 1 can hold place 3.
             EXPECT_EQ(m->rows[1].place, 3);
             EXPECT_EQ(m->rows[1].leagueId, 44);
             EXPECT_EQ(m->rows[1].leagueName, "乙");
             EXPECT_EQ(m->rows[1].layer, 4);
             EXPECT_EQ(m->rows[1].figure, 500);
             EXPECT_EQ(m->rows[1].health, 37);
         }},
        {"ranking without rows empties the list", 43101, BodyBuilder().i32(1).i32(5).i32(1).i32(0).i32(0).bytes(),
         [] { EXPECT_TRUE(PacketBossWorldRank::getInstance()->rows.empty()); }},
        {"alliance: four kept ints", 43102, BodyBuilder().i32(1).i32(2).i32(3).i32(4).bytes(),
         [] { EXPECT_EQ(PacketBossLeague::getInstance()->kept[3], 4); }},
        {"attack: four kept ints", 43103, BodyBuilder().i32(5).i32(6).i32(7).i32(8).bytes(),
         [] { EXPECT_EQ(PacketAttactBoss::getInstance()->kept[0], 5); }},
        {"claim: empty", 43104, {}, [] {}},
        {"buy: one int", 43105, BodyBuilder().i32(6).bytes(),
         [] { EXPECT_EQ(PacketBuyBossAttackRes::getInstance()->value, 6); }},
    });
}

TEST_F(ArenaBodies, BoardsKeepTheHeaderAndTheLastRowOfAPlace) {
    BodyBuilder heroes;
    // Own place 3, total 40, page 0 and three rows. Two of those rows carry place 2, which is the
    // case the test is about.
    heroes.i32(3).i32(40).i32(0).i32(3);
    heroes.i32(1).i32(11).str("a").i32(10002).str("关羽").i32(50).i32(9000);
    heroes.i32(2).i32(12).str("b").i32(10003).str("张飞").i32(49).i32(8000);
    heroes.i32(2).i32(13).str("c").i32(10004).str("赵云").i32(48).i32(7000);
    BodyBuilder stages;
    stages.i32(0).i32(1).i32(0).i32(1).i32(1).i32(21).str("d").i32(2).i32(15);
    BodyBuilder power;
    // The same four leading ints as the hero board, but a different row: place, a kept int, an id,
    // two texts and two more ints.
    power.i32(5).i32(2).i32(1).i32(1).i32(1).i32(77).i32(10002).str("e").str("f").i32(3).i32(4);
    expectReplies({
        {"hero board", 41901, heroes.bytes(),
         [] {
             auto& b = PacketResWarriorRanking::getInstance()->board;
             EXPECT_EQ(b.header.ownPlace, 3);
             EXPECT_EQ(b.header.total, 40);
             EXPECT_EQ(b.header.page, 0);
             // Three rows were sent but two remain, because the rows are keyed by place. The later
             // row for place 2, "c" with 7000, replaces "b" with 8000, so at(2) looks up a place
             // and not an index.
             ASSERT_EQ(b.rows.size(), 2u);
             EXPECT_EQ(b.rows.at(2).playerName, "c");
             EXPECT_EQ(b.rows.at(2).figure2, 7000);
         }},
        {"stage board", 41902, stages.bytes(),
         [] {
             auto& b = PacketResBattleRanking::getInstance()->board;
             ASSERT_EQ(b.rows.size(), 1u);
             EXPECT_EQ(b.rows.at(1).campaignId, 2);
             EXPECT_EQ(b.rows.at(1).stageId, 15);
         }},
        {"power board", 41905, power.bytes(),
         [] {
             auto& b = PacketStrengthRanking::getInstance()->board;
             EXPECT_EQ(b.header.ownPlace, 5);
             EXPECT_EQ(b.rows.at(1).kept, 77);
             EXPECT_EQ(b.rows.at(1).secondText, "f");
         }},
        {"an empty hero board keeps the header", 41901, BodyBuilder().i32(0).i32(20).i32(1).i32(0).bytes(),
         [] {
             auto& b = PacketResWarriorRanking::getInstance()->board;
             // The header is stored even when no rows follow. total is a figure of its own, here
             // 20, and must not be derived from the number of rows received.
             EXPECT_TRUE(b.rows.empty());
             EXPECT_EQ(b.header.total, 20);
             EXPECT_EQ(b.header.page, 1);
         }},
        {"last week", 41903, BodyBuilder().i32(9).i32(4).i32(1).i32(8).i32(300).bytes(),
         [] {
             auto* m = PacketResLastWeekRanking::getInstance();
             // These are the second, third and fifth ints of the body, 4, 1 and 300. The first and
             // fourth, 9 and 8, are read past without being checked here.
             EXPECT_EQ(m->place, 4);
             EXPECT_EQ(m->state, 1);
             EXPECT_EQ(m->amount, 300);
         }},
        {"board reward", 41904, BodyBuilder().i32(1).i32(0).i32(50).bytes(),
         [] {
             auto* m = PacketGetRankingGift::getInstance();
             // The reply writes the board again, over the value the request had set in the same
             // object.
             EXPECT_EQ(m->board, 1);
             EXPECT_EQ(m->amount, 50);
         }},
    });
}

TEST_F(ArenaBodies, WarWinsBoardAndItsClaim) {
    auto* m = PacketLeagueWarWinCountRank::getInstance();
    // Set before parsing because the reply carries no page. With a known value in place, the check
    // can show that reading the reply leaves this request field alone.
    m->page = 2;
    BodyBuilder b;
    // The own place comes first and two texts with their ints follow; only then come the honour
    // reward 30, the total 25 and the row count 2. Those last three are found only if the texts
    // before them are read at their full length.
    b.i32(2).i32(1).i32(2).i32(3).str("x").i32(4).str("y").i32(30).i32(25).i32(2);
    b.i32(1).i32(9).i32(8).i32(501).str("联盟甲").i32(10002).str("s");
    b.i32(2).i32(7).i32(6).i32(502).str("联盟乙").i32(10003).str("t");
    expectReplies({
        {"wins board", 42609, b.bytes(),
         [m] {
             EXPECT_EQ(m->ownPlace, 2);
             EXPECT_EQ(m->honourReward, 30);
             EXPECT_EQ(m->total, 25);
             ASSERT_EQ(m->rows.size(), 2u);
             // Looked up by place: 2 is the first int of the second row, while 502 is that row's
             // own key.
             EXPECT_EQ(m->rows.at(2).key, 502);
             EXPECT_EQ(m->rows.at(2).name, "联盟乙");
             EXPECT_EQ(m->rows.at(2).secondText, "t");
             // The request's page stays for the handler.
             EXPECT_EQ(m->page, 2);
         }},
        {"wins claim", 42615, BodyBuilder().i32(1).bytes(),
         [] { EXPECT_EQ(PacketLeagueWarWCRewardGet::getInstance()->kept, 1); }},
    });
}

TEST_F(ArenaBodies, OtherHerosPiecesKeepSixGems) {
    BodyBuilder b;
    // The number of pieces is an int16, unlike the int32 gem counts inside the pieces. Reading it
    // as four bytes would take in half of the first part number and shift the rest.
    b.i32(1).str("k").i32(2).i16(2);
    b.i32(1).i32(200001).i32(1).i32(3).i32(2).i32(500001).i32(500002);
    b.i32(4).i32(200002).i32(1).i32(0).i32(8);
    // Gems 500010 to 500017, two more than a piece keeps.
    for (int g = 0; g < 8; ++g) b.i32(500010 + g);
    expectReplies({
        {"two pieces, the second with eight gems", 40606, b.bytes(),
         [] {
             auto* m = PacketPlayerWarriorEqui::getInstance();
             ASSERT_EQ(m->pieces.size(), 2u);
             EXPECT_EQ(m->pieces[0].part, 1);
             EXPECT_EQ(m->pieces[0].itemId, 200001);
             EXPECT_EQ(m->pieces[0].level, 3);
             EXPECT_EQ(m->pieces[0].gemCount, 2);
             EXPECT_EQ(m->pieces[0].gems[1], 500002);
             // The count is cut to six along with the gems, so code looping up to gemCount stays
             // inside the room. The last gem kept is 500015.
             EXPECT_EQ(m->pieces[1].gemCount, 6);
             EXPECT_EQ(m->pieces[1].gems[5], 500015);
         }},
    });
}

// Two adjacent literals that the compiler joins into one string. The comma and space ending the
// first keep 40606 and 41901 apart.
const idtables::IdTable kIds{
    "20609, 21901, 21902, 22609, 22615, 23001, 23002, 23004 to 23006, 23101 to 23105, 40606, "
    "41901 to 41905, 42609, 42615, 43001 to 43006, 43101 to 43105"};

}  // namespace
