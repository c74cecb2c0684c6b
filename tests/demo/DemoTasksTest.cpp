// Tasks on the demo account, read back through the client's own reader: a road of requests in order
// (bytes in -> reply ids and the fields the task panel shows).
#include <gtest/gtest.h>

#include "DemoStepTable.h"
#include "Protocol/Player/PlayerMessages.h"
#include "Protocol/Vip/VipMessages.h"

namespace {

using demotest::ints;
using demotest::S_Step;

class DemoTasks : public demotest::DemoStepTest {};

TEST_F(DemoTasks, ADoneTaskIsClaimedOnceAndTheNextTakenOn) {
    // The reward is checked against this starting amount, so the test does not depend on what the
    // purse holds at first.
    int32_t silver = 0;
    const S_Step road[] = {
        {"the purse", 20013, {}, {40001}, [&] { silver = PacketPlayerInfo::getInstance()->silver; }},
        {"task 1 done", 21501, {}, {41503}, [] {
             const auto& tasks = PacketMissionCheck::getInstance()->tasks;
             // Tasks are keyed by task id, not by position: with a single task listed the key is 1
             // here and 2 after the claim.
             ASSERT_EQ(tasks.size(), 1u);
             EXPECT_EQ(tasks.at(1).progress, 1);
         }},
        {"claimed: paid, task 2 taken on", 21502, ints({1}), {41504, 41501, 40003}, [&] {
             // Task 1 pays 500 silver, seen in the purse push that comes last of the three
             // replies.
             EXPECT_EQ(PacketInfoChange::getInstance()->silver, silver + 500);
         }},
        {"not twice", 21502, ints({1}), {49991}, nullptr},
        {"task 2 listed, not done", 21501, {}, {41503}, [] {
             const auto& tasks = PacketMissionCheck::getInstance()->tasks;
             // Still one task: the claimed one has left the list and task 2 stands in its place,
             // with progress 0, which is why claiming it is refused next.
             ASSERT_EQ(tasks.size(), 1u);
             EXPECT_EQ(tasks.at(2).progress, 0);
         }},
        {"an unfinished task is not claimed", 21502, ints({2}), {49991}, nullptr},
    };
    walk(road);
}

// A claim's body holds the daily's id and then a flag, where 1 finishes an undone daily for gold.
// The bonus is listed like a daily under id -1 and opens only after dailies 1 and 2 are claimed.
TEST_F(DemoTasks, DailiesAreClaimedFinishedForGoldAndEarnTheBonus) {
    const S_Step road[] = {
        {"three dailies with the bonus", 21503, {}, {41505}, [] {
             const auto* list = PacketDaylyMission::getInstance();
             EXPECT_EQ(list->completions, 0);
             // The three entries are dailies 1 and 2 and the bonus under -1.
             ASSERT_EQ(list->daylies.size(), 3u);
             EXPECT_EQ(list->daylies.at(1).progress, 5);
             EXPECT_EQ(list->daylies.at(2).target, 3);
         }},
        {"the bonus waits", 21504, ints({-1, 0}), {49991}, nullptr},
        {"daily 2 is not done", 21504, ints({2, 0}), {49991}, nullptr},
        {"daily 1 claimed", 21504, ints({1, 0}), {41506, 40003}, nullptr},
        {"daily 2 finished now for gold", 21504, ints({2, 1}), {41506, 40003}, [] {
             // Finishing daily 2 costs 10 gold. Since the balance is measured from 5000, it also
             // shows that claiming daily 1 cost none.
             EXPECT_EQ(PacketInfoChange::getInstance()->gold, 5000 - 10);
         }},
        {"two done, the bonus open", 21503, {}, {41505}, [] {
             const auto* list = PacketDaylyMission::getInstance();
             EXPECT_EQ(list->completions, 2);
             // Claimed dailies drop out of the list, so only the bonus remains, and its progress
             // of 2 matches the two completions.
             ASSERT_EQ(list->daylies.size(), 1u);
             EXPECT_EQ(list->daylies.at(-1).progress, 2);
         }},
        {"the bonus claimed", 21504, ints({-1, 0}), {41506, 40003}, nullptr},
        {"not twice", 21504, ints({-1, 0}), {49991}, nullptr},
    };
    walk(road);
}

}  // namespace
