// The alliance-war bodies byte for byte: every request written through the frame writer, every reply
// parsed from a real frame; the maps the replies leave, the rules reply's three figures and counts
// the body cannot hold.
#include "BodyTables.h"

#include "Protocol/LeagueWar/LeagueWarMessages.h"

namespace {

using namespace bodytables;

// Pins the wire form of the alliance-war messages in both directions. Request rows fill a shared
// message and compare the bytes written; reply rows build a body, have it parsed and then read the
// same shared message. Two helpers append the longer repeated parts, mine blocks and the silver
// pairs of the rules reply. Several replies for one message run in sequence, so values left over
// from an earlier one would fail a later check. A last test gives bodies whose counts promise more
// than they carry and expects them to be refused.
class LeagueWarBodies : public BodyTableTest {};

// Lets a row fill a message and hand it over in one expression. It changes the shared instance and
// restores nothing, so values from one row are still there when the next row uses the same type.
template <class T>
T* with(const std::function<void(T*)>& set) {
    T* m = T::getInstance();
    set(m);
    return m;
}

TEST_F(LeagueWarBodies, Requests) {
    // The two order rows show why each row sets its own fields: the first leaves mine at 4, so the
    // cancelling row has to write 0 itself or it would send 4 again.
    expectRequests({
        {"war info: empty", 22601, [] { return PacketLeagueWarInfo::getInstance(); }, Bytes{}},
        {"mines: empty", 22602, [] { return PacketLWMines::getInstance(); }, Bytes{}},
        {"personal reward: empty", 22603, [] { return PacketLeagueWarINReward::getInstance(); }, Bytes{}},
        {"prop claim: empty", 22604, [] { return PacketLeagueWarGetINReward::getInstance(); }, Bytes{}},
        {"move: target mine", 22605, [] { return with<PacketLWMove>([](auto* m) { m->targetMine = 7; }); },
         BodyBuilder().i32(7).bytes()},
        {"check: mine, page, size", 22606,
         [] { return with<PacketLWCheck>([](auto* m) { m->mine = 3, m->page = 2, m->pageSize = 20; }); },
         BodyBuilder().i32(3).i32(2).i32(20).bytes()},
        {"armies: mine, page, size", 22607,
         [] { return with<PacketLWArmy>([](auto* m) { m->mine = 9, m->page = 1, m->pageSize = 20; }); },
         BodyBuilder().i32(9).i32(1).i32(20).bytes()},
        {"war ranking: page, size", 22608,
         [] { return with<PacketLeagueWarRank>([](auto* m) { m->page = 1, m->pageSize = 10; }); },
         BodyBuilder().i32(1).i32(10).bytes()},
        {"ranking reward: empty", 22610, [] { return PacketLeagueWarRankRewardGet::getInstance(); }, Bytes{}},
        {"silver: empty", 22611, [] { return PacketLeagueWarGetSilver::getInstance(); }, Bytes{}},
        {"summon: mine, troops", 22612, [] { return with<PacketLWSummu>([](auto* m) { m->mine = 5, m->troops = 50; }); },
         BodyBuilder().i32(5).i32(50).bytes()},
        {"order: mine", 22613, [] { return with<PacketLWOrder>([](auto* m) { m->mine = 4; }); },
         BodyBuilder().i32(4).bytes()},
        {"order cancelled: 0", 22613, [] { return with<PacketLWOrder>([](auto* m) { m->mine = 0; }); },
         BodyBuilder().i32(0).bytes()},
        {"rules: empty", 22614, [] { return PacketLeagueWarHelpInfo::getInstance(); }, Bytes{}},
        {"lost wars: empty", 22616, [] { return PacketLeagueFailed::getInstance(); }, Bytes{}},
    });
}

// Appends one block of nine fields and no count, so the caller must write the count first. Owner
// 12 gives the owner name "盟12"; the fixed values are badge level 2, 30 troops, and 400 silver out
// of 1000.
void mine(BodyBuilder& b, int32_t id, const std::string& name, int32_t owner) {
    b.i32(id).str(name).i32(owner).i32(2).str("kept").str("盟" + std::to_string(owner)).i32(30).i32(400).i32(1000);
}

// Writes the number of pairs, then each pair as a running number from 1 and its silver. {100, 100}
// becomes 2, 1, 100, 2, 100, so equal silver values still arrive under different numbers.
void help(BodyBuilder& b, const std::vector<int32_t>& silver) {
    b.i32(static_cast<int32_t>(silver.size()));
    for (size_t i = 0; i < silver.size(); ++i) b.i32(static_cast<int32_t>(i) + 1).i32(silver[i]);
}

TEST_F(LeagueWarBodies, Replies) {
    BodyBuilder info;
    info.i32(1).i32(3725).i32(1).i32(4).str("龙盟").str("ABC").i32(1);
    BodyBuilder mines;
    // Five ints about the war and the player's place in it, then the count 2 for the blocks that
    // follow. Mine 4 is sent before mine 1, so a lookup by position would find the wrong one.
    mines.i32(12).i32(1).i32(3).i32(4).i32(25).i32(2);
    mine(mines, 4, "北矿", 12);
    mine(mines, 1, "南矿", 0);
    BodyBuilder check;
    check.i32(21).i32(2);
    // The first text, the report key, the result and the battle id change with i, so the two
    // blocks can be told apart; block 1 carries "左1", 78, 1 and 901.
    for (int i = 0; i < 2; ++i)
        check.i32(-1).str("左" + std::to_string(i)).i32(3).str("l2").str("l3").i32(77 + i).str("右").i32(5).str("r2").str(
            "r3").i32(i).i32(900 + i).i32(65);
    BodyBuilder armies;
    // The block count is the third int, 2, not the 42 or 31 before it. Both blocks begin with 0,
    // so keying the map by that int would lose one army.
    armies.i32(42).i32(31).i32(2).i32(0).str("甲").i32(10).i32(5).i32(0).str("乙").i32(50).i32(6);
    BodyBuilder ranking;
    // The rows arrive as places 2, 1, 2, out of order and with one repeat. The third int of a row
    // is its figure, so place 2 comes first with 150 and then with 120.
    ranking.i32(0).i32(3);
    ranking.i32(2).i32(0).i32(150).i32(0).str("早").str("");
    ranking.i32(1).i32(0).i32(300).i32(0).str("一").str("");
    ranking.i32(2).i32(0).i32(120).i32(0).str("晚").str("x");
    BodyBuilder help1, help2, help3;
    // The first list has a repeated value, the second a single distinct one, and the third more
    // distinct values than there are figures to fill.
    help(help1, {300, 200, 100, 200});
    help(help2, {100, 100});
    help(help3, {400, 50, 300, 200});
    expectReplies({
        {"war info in wire order", 42601, info.bytes(),
         [] {
             auto* m = PacketLeagueWarInfo::getInstance();
             EXPECT_EQ(m->warState, 1);
             EXPECT_EQ(m->warSeconds, 3725);
             EXPECT_EQ(m->hasWinner, 1);
             EXPECT_EQ(m->winnerBadgeLevel, 4);
             EXPECT_EQ(m->winnerName, "龙盟");
             EXPECT_EQ(m->winnerBadgeText, "ABC");
             EXPECT_EQ(m->rewardReady, 1);
         }},
        {"mines: five ints, then the blocks by mine number", 42602, mines.bytes(),
         [] {
             auto* m = PacketLWMines::getInstance();
             EXPECT_EQ(m->warLeagueId, 12);
             EXPECT_EQ(m->orderRight, 1);
             EXPECT_EQ(m->orderedMine, 3);
             EXPECT_EQ(m->currentMine, 4);
             EXPECT_EQ(m->moveCooldown, 25);
             ASSERT_EQ(m->mines.size(), 2u);
             // Looked up by the mine number in the block, not by position, as at(4) in a map of
             // two entries shows.
             const S_LeagueMine& four = m->mines.at(4);
             EXPECT_EQ(four.name, "北矿");
             EXPECT_EQ(four.ownerId, 12);
             EXPECT_EQ(four.ownerBadgeLevel, 2);
             EXPECT_EQ(four.keptText, "kept");
             EXPECT_EQ(four.ownerName, "盟12");
             EXPECT_EQ(four.troops, 30);
             EXPECT_EQ(four.silver, 400);
             EXPECT_EQ(four.silverMax, 1000);
             EXPECT_EQ(m->mines.at(1).ownerId, 0);
         }},
        {"mines: a later reply leaves nothing of the earlier", 42602,
         BodyBuilder().i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).bytes(),
         [] { EXPECT_TRUE(PacketLWMines::getInstance()->mines.empty()); }},
        {"personal reward", 42603, BodyBuilder().i32(3).i32(8).i32(2).bytes(),
         [] {
             auto* m = PacketLeagueWarINReward::getInstance();
             EXPECT_EQ(m->victories, 3);
             EXPECT_EQ(m->battles, 8);
             EXPECT_EQ(m->props, 2);
         }},
        {"prop claim", 42604, BodyBuilder().i32(1).i32(3001).i32(5).bytes(),
         [] {
             auto* m = PacketLeagueWarGetINReward::getInstance();
             EXPECT_EQ(m->propsLeft, 1);
             EXPECT_EQ(m->itemId, 3001);
             EXPECT_EQ(m->count, 5);
         }},
        {"move", 42605, BodyBuilder().i32(6).i32(2).i32(30).bytes(),
         [] {
             auto* m = PacketLWMove::getInstance();
             EXPECT_EQ(m->mineAfter, 6);
             EXPECT_EQ(m->stamina, 2);
             EXPECT_EQ(m->moveCooldown, 30);
         }},
        {"battles: thirteen fields, keyed 0 and 1", 42606, check.bytes(),
         [] {
             auto* m = PacketLWCheck::getInstance();
             EXPECT_EQ(m->battleTotal, 21);
             ASSERT_EQ(m->battles.size(), 2u);
             // The second block is checked because it is right only if the first was read to its
             // exact end; one field too few or too many would shift all thirteen values here.
             const S_LeagueBattleField& b = m->battles.at(1);
             EXPECT_EQ(b.keptValue, -1);
             EXPECT_EQ(b.leftText1, "左1");
             EXPECT_EQ(b.leftBadgeLevel, 3);
             EXPECT_EQ(b.leftText2, "l2");
             EXPECT_EQ(b.leftText3, "l3");
             EXPECT_EQ(b.reportKey, 78);
             EXPECT_EQ(b.rightText1, "右");
             EXPECT_EQ(b.rightBadgeLevel, 5);
             EXPECT_EQ(b.rightText2, "r2");
             EXPECT_EQ(b.rightText3, "r3");
             EXPECT_EQ(b.result, 1);
             EXPECT_EQ(b.battleId, 901);
             EXPECT_EQ(b.seconds, 65);
         }},
        {"armies: count first, total second", 42607, armies.bytes(),
         [] {
             auto* m = PacketLWArmy::getInstance();
             EXPECT_EQ(m->armyCount, 42);
             EXPECT_EQ(m->armyTotal, 31);
             // The size follows the blocks sent, not armyCount, which is 42 here. The keys 0 and 1
             // are positions in the reply.
             ASSERT_EQ(m->armies.size(), 2u);
             EXPECT_EQ(m->armies.at(0).name, "甲");
             EXPECT_EQ(m->armies.at(1).figure, 50);
             EXPECT_EQ(m->armies.at(1).seconds, 6);
         }},
        {"war ranking: two rows of place 2 keep the later", 42608, ranking.bytes(),
         [] {
             auto* m = PacketLeagueWarRank::getInstance();
             // Three rows leave two entries, because the row "晚" overwrites "早" under place 2. Its
             // text "x" replaces the empty one, so the whole row is exchanged, not just the
             // figure.
             ASSERT_EQ(m->ranking.size(), 2u);
             EXPECT_EQ(m->ranking.at(2).name, "晚");
             EXPECT_EQ(m->ranking.at(2).figure, 120);
             EXPECT_EQ(m->ranking.at(2).keptText, "x");
             EXPECT_EQ(m->ranking.at(1).figure, 300);
         }},
        {"ranking reward", 42610, BodyBuilder().i32(3002).bytes(),
         [] { EXPECT_EQ(PacketLeagueWarRankRewardGet::getInstance()->itemId, 3002); }},
        {"silver", 42611, BodyBuilder().i32(1500).bytes(),
         [] { EXPECT_EQ(PacketLeagueWarGetSilver::getInstance()->silver, 1500); }},
        {"summon", 42612, BodyBuilder().i32(5).bytes(), [] { EXPECT_EQ(PacketLWSummu::getInstance()->gold, 5); }},
        {"order", 42613, BodyBuilder().i32(3).bytes(), [] { EXPECT_EQ(PacketLWOrder::getInstance()->orderedMine, 3); }},
        {"rules: 300, 200, 100, 200 give 100, 200, 300", 42614, help1.bytes(),
         [] {
             auto* m = PacketLeagueWarHelpInfo::getInstance();
             // The count is the number of pairs sent, 4, although they hold just three different
             // silver values.
             EXPECT_EQ(m->count, 4);
             // The figures are the distinct values in rising order: 300, 200, 100, 200 is reduced
             // to 100, 200, 300, so the second 200 does not take the place of 300.
             EXPECT_EQ(m->smallSilver, 100);
             EXPECT_EQ(m->midSilver, 200);
             EXPECT_EQ(m->bigSilver, 300);
         }},
        {"rules: 100, 100 give 100, 0, 0", 42614, help2.bytes(),
         [] {
             auto* m = PacketLeagueWarHelpInfo::getInstance();
             // One distinct value fills the smallest figure and the others must go back to 0; the
             // reply before had left 200 and 300 in them.
             EXPECT_EQ(m->smallSilver, 100);
             EXPECT_EQ(m->midSilver, 0);
             EXPECT_EQ(m->bigSilver, 0);
         }},
        {"rules: four distinct values keep the three smallest", 42614, help3.bytes(),
         [] {
             auto* m = PacketLeagueWarHelpInfo::getInstance();
             // Of 50, 200, 300 and 400 the largest finds no place, so bigSilver is the third
             // smallest value and not the maximum.
             EXPECT_EQ(m->smallSilver, 50);
             EXPECT_EQ(m->midSilver, 200);
             EXPECT_EQ(m->bigSilver, 300);
         }},
        {"rules: none gives 0, 0, 0", 42614, BodyBuilder().i32(0).bytes(),
         [] {
             auto* m = PacketLeagueWarHelpInfo::getInstance();
             // Follows a reply that left 50 and 300, so zeros here show that the figures are reset
             // even when there is no pair to read.
             EXPECT_EQ(m->smallSilver, 0);
             EXPECT_EQ(m->bigSilver, 0);
         }},
        {"lost wars", 42616, BodyBuilder().i32(2).bytes(),
         [] { EXPECT_EQ(PacketLeagueFailed::getInstance()->failedCount, 2); }},
    });
}

TEST_F(LeagueWarBodies, CountsTheBodyCannotHoldAreRefused) {
    // The false passed at the end makes the table expect refusal. The counts cover a body that
    // stops right after the count, one that stops after a single complete block, and 0x7fffffff,
    // the largest signed 32-bit value, where multiplying by a block size in 32 bits would
    // overflow.
    expectReplies(
        {
            {"mines: 1000 blocks promised, none sent", 42602,
             BodyBuilder().i32(1).i32(0).i32(0).i32(0).i32(0).i32(1000).bytes(), [] {}},
            {"battles: 0x7fffffff", 42606, BodyBuilder().i32(1).i32(0x7fffffff).bytes(), [] {}},
            {"armies: 50 blocks, one sent", 42607,
             BodyBuilder().i32(1).i32(1).i32(50).i32(0).str("a").i32(1).i32(1).bytes(), [] {}},
            {"ranking: 3 rows, none sent", 42608, BodyBuilder().i32(0).i32(3).bytes(), [] {}},
            {"rules: 9 pairs, one sent", 42614, BodyBuilder().i32(9).i32(1).i32(100).bytes(), [] {}},
        },
        false);
}

const idtables::IdTable kIds{"22601, 22603 to 22608, 22610 to 22614, 22616, 42601 to 42608, 42610 to 42614, 42616"};

}  // namespace
