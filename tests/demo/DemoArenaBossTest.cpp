// The arena and the world boss on the demo account, read back through the client's own reader: a road
// of requests in order (bytes in -> reply ids and the fields the panels show).
#include <gtest/gtest.h>

#include "DemoStepTable.h"
#include "Protocol/Arena/ArenaMessages.h"
#include "Protocol/Player/PlayerMessages.h"
#include "Protocol/Session/SessionMessages.h"

namespace {

using demotest::S_Step;

// Both roads follow a counter through spending and buying, and a reward from waiting to taken, by
// asking for the same figures again after each change. A refusal comes back as 49991, and the
// error message then names the request that failed. The last test uses up the challenges directly
// with `ask`, without a table. GoogleTest builds a new fixture object for each test, and the
// expected numbers assume the counters start full each time.
class DemoArenaBoss : public demotest::DemoStepTest {};

TEST_F(DemoArenaBoss, ChallengesAreSpentAndBoughtAndTheRewardIsTakenOnce) {
    // The first row fills this through a reference capture, and the purchase row compares against
    // it. It must therefore outlive `walk`, and nothing between the two rows may change the gold.
    int32_t gold = 0;
    const S_Step road[] = {
        {"the purse", 20013, {}, {40001}, [&] { gold = PacketPlayerInfo::getInstance()->gold; }},
        {"the figures: five challenges, the daily reward waiting", 23001, {}, {43001}, [] {
             const auto* info = PacketArenaInfo::getInstance();
             EXPECT_EQ(info->score, 860);
             EXPECT_EQ(info->challenges, 5);
             // State 1 means the reward can be claimed; after the claim the same field reads 2.
             EXPECT_EQ(info->rewardState, 1);
             EXPECT_EQ(info->pairCount, 2);
             EXPECT_GT(info->rewardSeconds, 0);
         }},
        {"a challenge: the record and the results", 23003, {}, {40501, 41003, 41006, 41013}, nullptr},
        {"it spent a challenge and won", 23001, {}, {43001}, [] {
             EXPECT_EQ(PacketArenaInfo::getInstance()->challenges, 4);
             EXPECT_EQ(PacketArenaInfo::getInstance()->wins, 13);
         }},
        {"the reward into the bag", 23004, {}, {43004, 40602, 40602}, nullptr},
        {"taken once", 23004, {}, {49991}, nullptr},
        {"the reward shows taken", 23001, {}, {43001}, [] { EXPECT_EQ(PacketArenaInfo::getInstance()->rewardState, 2); }},
        {"the reward tiers", 23005, {}, {43002}, [] {
             const auto& tiers = PacketArenaReward::getInstance()->tiers;
             ASSERT_EQ(tiers.size(), 3u);
             // Tiers are ranges with both ends included: the second one covers ranks 2 to 10.
             EXPECT_EQ(tiers[1].firstRank, 2);
             EXPECT_EQ(tiers[1].lastRank, 10);
             EXPECT_EQ(tiers[0].pairs[0].count, 5);
         }},
        {"a bought challenge costs gold", 23006, {}, {43005, 40003}, [&] {
             // The count went from 5 to 4 with the challenge fought above, and the purchase brings
             // it back to 5 for 10 gold.
             EXPECT_EQ(PacketArenaAdd::getInstance()->challenges, 5);
             EXPECT_EQ(PacketInfoChange::getInstance()->gold, gold - 10);
         }},
    };
    walk(road);
}

TEST_F(DemoArenaBoss, TheBossRankingAttacksAndRankReward) {
    const S_Step road[] = {
        {"the ranking of the alliances and three attacks", 23101, {}, {43101}, [] {
             const auto* rank = PacketBossWorldRank::getInstance();
             // This counter is followed down the road: 3 now, 2 after the attack, and 3 again once
             // one is bought.
             EXPECT_EQ(rank->attackCount, 3);
             EXPECT_EQ(rank->attackTotal, 5);
             ASSERT_EQ(rank->rows.size(), 3u);
             EXPECT_EQ(rank->rows[0].leagueName, "演示联盟1");
             EXPECT_EQ(rank->rows[2].health, 82);
         }},
        {"an attack: its figures and the battle record", 23103, {}, {43103, 40401}, nullptr},
        {"one attack fewer", 23101, {}, {43101}, [] { EXPECT_EQ(PacketBossWorldRank::getInstance()->attackCount, 2); }},
        {"a bought attack", 23105, {}, {43105, 40003}, nullptr},
        {"the rank reward", 23104, {}, {43104, 40602}, nullptr},
        {"taken once", 23104, {}, {49991}, [] { EXPECT_EQ(PacketError::getInstance()->failedRequestId, 23104); }},
        {"the ranking shows it taken and the attacks", 23101, {}, {43101}, [] {
             // The flag is 0 once the rank reward has been claimed, and the refused second claim
             // leaves it so.
             EXPECT_EQ(PacketBossWorldRank::getInstance()->rewardFlag, 0);
             EXPECT_EQ(PacketBossWorldRank::getInstance()->attackCount, 3);
         }},
    };
    walk(road);
}

TEST_F(DemoArenaBoss, NoChallengesLeftNoChallenge) {
    // Only the first reply id is compared here, since the first road already checks the whole list
    // for a challenge. The ASSERT stops the test if one of the five is refused early.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(ask(23003, {}).front(), 40501);
    // The sixth request must bring the refusal alone, with no battle record ahead of it.
    EXPECT_EQ(ask(23003, {}), std::vector<uint16_t>{49991});
    EXPECT_EQ(PacketError::getInstance()->failedRequestId, 23003);
}

}  // namespace
