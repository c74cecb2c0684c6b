// The alliance war on the demo account, read back through the client's own reader: a road of
// requests in order (bytes in -> reply ids and the fields the war screens show).
#include <gtest/gtest.h>

#include "DemoStepTable.h"
#include "Protocol/LeagueWar/LeagueWarMessages.h"
#include "Protocol/Player/PlayerMessages.h"

namespace {

using demotest::ints;
using demotest::S_Step;

// Each test row gives a step name, a request id, its body, the reply ids expected back and an
// optional check. The rows run against one demo account, so a later row relies on what earlier
// ones changed: joining alliance 2 is what lets the same move request succeed. The checks take no
// arguments and read the client's message singletons, which hold the values parsed from the latest
// reply of that kind. The reply id 49991 marks a refusal.
class DemoAllianceWar : public demotest::DemoStepTest {};

// The first rows only look and succeed with no alliance. The move to mine 4 is then sent twice,
// refused before joining and accepted after it. Moving, summoning and claiming all depend on that
// join, so rows cannot be reordered freely.
TEST_F(DemoAllianceWar, LookingOnNeedsNoAllianceTakingPartDoes) {
    const S_Step road[] = {
        {"nine mines, the player nowhere", 22602, {}, {42602}, [] {
             const auto* war = PacketLWMines::getInstance();
             EXPECT_EQ(war->warLeagueId, 0);
             EXPECT_EQ(war->currentMine, 0);
             // The mines are keyed from 1, so `at(9)` is the last of nine. A failed ASSERT leaves
             // only this lambda, before the lookups below could throw on a missing mine.
             ASSERT_EQ(war->mines.size(), 9u);
             EXPECT_EQ(war->mines.at(1).ownerName, "演示联盟1");
             EXPECT_EQ(war->mines.at(9).silverMax, 5000);
         }},
        {"the rules' three mine sizes", 22614, {}, {42614}, [] {
             EXPECT_EQ(PacketLeagueWarHelpInfo::getInstance()->midSilver, 3000);
         }},
        {"the war ranking", 22608, ints({1, 10}), {42608}, [] {
             EXPECT_EQ(PacketLeagueWarRank::getInstance()->ranking.at(1).name, "演示联盟1");
         }},
        {"a mine's battles", 22606, ints({1, 1, 20}), {42606}, [] {
             const auto* check = PacketLWCheck::getInstance();
             EXPECT_EQ(check->battleTotal, 2);
             EXPECT_EQ(check->battles.at(0).leftText1, "赵云");
         }},
        {"no move without an alliance", 22605, ints({4}), {49991}, nullptr},
        {"joining one", 21704, ints({2}), {41704, 41717}, nullptr},
        {"a move to mine 4 costs stamina", 22605, ints({4}), {42605, 40003}, [] {
             EXPECT_EQ(PacketLWMove::getInstance()->mineAfter, 4);
             // This is an absolute figure, not a difference, so a row added above that spends
             // stamina would change it.
             EXPECT_EQ(PacketInfoChange::getInstance()->stamina, 78);
         }},
        {"the map shows the player there", 22602, {}, {42602}, [] {
             // The two fields that were 0 in the first row now hold alliance 2 and mine 4, taken
             // from the join and move requests.
             EXPECT_EQ(PacketLWMines::getInstance()->warLeagueId, 2);
             EXPECT_EQ(PacketLWMines::getInstance()->currentMine, 4);
             EXPECT_EQ(PacketLWMines::getInstance()->orderRight, 0);
         }},
        {"troops summoned there for gold", 22612, ints({4, 10}), {42612, 40003}, [] {
             // Ten troops were asked for, and the reply gives 20 as its gold figure.
             EXPECT_EQ(PacketLWSummu::getInstance()->gold, 20);
         }},
        {"not onto another mine", 22612, ints({5, 10}), {49991}, nullptr},
        {"the mine's armies list them", 22607, ints({4, 1, 20}), {42607}, [] {
             const auto* army = PacketLWArmy::getInstance();
             // The count equals the ten troops summoned above; changing the amount in that request
             // changes this number too.
             EXPECT_EQ(army->armyCount, 10);
             EXPECT_EQ(army->armies.at(1).name, "演示玩家");
         }},
        {"a guard gives no orders", 22613, ints({7}), {49991}, nullptr},
        {"the mine's silver", 22611, {}, {42611, 40003}, [] { EXPECT_EQ(PacketLeagueWarGetSilver::getInstance()->silver, 500); }},
        {"once", 22611, {}, {49991}, nullptr},
        {"two props wait", 22603, {}, {42603}, [] { EXPECT_EQ(PacketLeagueWarINReward::getInstance()->props, 2); }},
        {"one taken", 22604, {}, {42604, 40602}, [] { EXPECT_EQ(PacketLeagueWarGetINReward::getInstance()->propsLeft, 1); }},
        {"the other", 22604, {}, {42604, 40602}, nullptr},
        {"none left", 22604, {}, {49991}, nullptr},
        {"the ranking reward", 22610, {}, {42610, 40602}, nullptr},
        {"once", 22610, {}, {49991}, nullptr},
        {"the war-wins board offers its reward", 22609, ints({1, 3}), {42609}, [] {
             const auto* rank = PacketLeagueWarWinCountRank::getInstance();
             EXPECT_EQ(rank->ownPlace, 2);
             EXPECT_GT(rank->honourReward, 0);
             EXPECT_EQ(rank->rows.at(1).name, "赵云");
         }},
        {"taken", 22615, {}, {42615, 40003}, nullptr},
        {"and gone from the board", 22609, ints({1, 3}), {42609}, [] {
             // The same board request showed a reward above 0 before the claim, so the 0 here
             // proves that the claim cleared it.
             EXPECT_EQ(PacketLeagueWarWinCountRank::getInstance()->honourReward, 0);
         }},
    };
    walk(road);
}

}  // namespace
