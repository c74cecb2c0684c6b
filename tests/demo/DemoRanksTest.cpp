// Ranks and leaderboards on the demo account, read back through the client's own reader: a road of
// requests in order (bytes in -> reply ids and the fields the rank ladder and the boards show).
#include <gtest/gtest.h>

#include "DemoStepTable.h"
#include "Protocol/Adventure/AdventureMessages.h"
#include "Protocol/Player/PlayerMessages.h"
#include "Protocol/Ranking/RankingMessages.h"

namespace {

using demotest::ints;
using demotest::S_Step;

class DemoRanks : public demotest::DemoStepTest {};

TEST_F(DemoRanks, TheRankRewardAndEachBoardsRewardAreTakenOnce) {
    const S_Step road[] = {
        {"the rank reward waits", 21102, {}, {41102}, [] {
             EXPECT_NE(PacketRankState::getInstance()->claimable, 0);
             EXPECT_EQ(PacketRankState::getInstance()->seconds, 0);
         }},
        // The rank the account holds is above the first, whose card has no salary to claim.
        {"taken: silver", 21101, {}, {41101, 40003}, [] { EXPECT_GE(PacketInfoChange::getInstance()->militaryRank, 2); }},
        {"not twice", 21101, {}, {49991}, nullptr},
        {"now a cool-down", 21102, {}, {41102}, [] {
             EXPECT_EQ(PacketRankState::getInstance()->claimable, 0);
             EXPECT_GT(PacketRankState::getInstance()->seconds, 0);
         }},
        {"the hero board: three rows, the player third, last week's reward waiting", 21901, ints({1, 0, 20}),
         {41901, 41903}, [] {
             const auto& board = PacketResWarriorRanking::getInstance()->board;
             EXPECT_EQ(board.header.ownPlace, 3);
             ASSERT_EQ(board.rows.size(), 3u);
             EXPECT_EQ(board.rows.at(1).playerName, "诸葛亮");
             EXPECT_EQ(board.rows.at(3).playerName, "演示玩家");
             EXPECT_EQ(PacketResLastWeekRanking::getInstance()->state, 1);
         }},
        {"the stage board", 21901, ints({2, 0, 20}), {41902, 41903}, [] {
             EXPECT_EQ(PacketResBattleRanking::getInstance()->board.rows.at(3).stageId, 102);
         }},
        {"the battle-power board", 21901, ints({3, 0, 20}), {41905, 41903}, [] {
             EXPECT_EQ(PacketStrengthRanking::getInstance()->board.rows.at(2).secondText, "演示联盟2");
         }},
        {"no fourth board here", 21901, ints({9, 0, 20}), {49991}, nullptr},
        {"the hero board's reward", 21902, ints({1}), {41904, 40003}, [] {
             EXPECT_EQ(PacketGetRankingGift::getInstance()->amount, 50);
         }},
        {"not twice", 21902, ints({1}), {49991}, nullptr},
        {"the board shows it taken, the others not", 21901, ints({1, 0, 20}), {41901, 41903}, [] {
             EXPECT_EQ(PacketResLastWeekRanking::getInstance()->state, 2);
         }},
        {"the stage board's still waits", 21902, ints({2}), {41904, 40003}, nullptr},
    };
    walk(road);
}

}  // namespace
