// Campaign progress on the demo account, read back through the client's own reader: one road of
// requests in order (bytes in -> reply ids and the fields the campaign screens show), each step
// building on the state the ones before it left.
#include <gtest/gtest.h>

#include "DemoStepTable.h"
#include "Protocol/Campaign/CampaignMessages.h"
#include "Protocol/Player/PlayerMessages.h"
#include "Protocol/Session/SessionMessages.h"

namespace {

using demotest::ints;
using demotest::S_Step;

// The tests drive the campaign requests and check the state through small helpers that read the
// client's message singletons. Stage states are 0 for locked, 1 for open and 2 for cleared, and
// -99 stands for a stage absent from the reply, so it cannot be mistaken for a real state. The
// helpers see only what the latest 21008 reply held, so a step must request that list again before
// checking a change. Captured locals carry the purse from an early step to later ones.
int32_t stageState(int campaignIndex, int32_t stage) {
    const auto& stages = PacketCampAll::getInstance()->records[static_cast<size_t>(campaignIndex)].stages;
    const auto it = stages.find(stage);
    return it == stages.end() ? -99 : it->second;
}
// The index counts from 0 while campaign ids count from 1, so `campaign(0)` is campaign 1. The
// reference points into the singleton's records, so use it at once instead of keeping it across
// another request.
const S_CampData& campaign(int index) { return PacketCampAll::getInstance()->records[static_cast<size_t>(index)]; }
// Gives the request id named by the latest error, so it is meaningful only right after a step
// answered with 49991.
int lastError() { return PacketError::getInstance()->failedRequestId; }

class DemoCampaignProgress : public demotest::DemoStepTest {};

TEST_F(DemoCampaignProgress, StagesClearInOrderAndTheRewardIsTakenOnce) {
    // The battle record comes first, then three result messages, one 41009 for stage 102 cleared
    // and one for 103 opened, and last the purse. Replaying a cleared stage lacks both 41009
    // frames.
    const std::vector<uint16_t> battle = {40401, 41003, 41006, 41013, 41009, 41009, 40003};
    int32_t stamina = 0;
    int32_t silver = 0;
    const S_Step road[] = {
        {"the seed: campaign 1 open, 101 cleared, 102 open, 103 locked; campaign 2 locked", 21008, {}, {41010},
         [&] {
             // The records are indexed below, so the count has to be confirmed first.
             ASSERT_EQ(PacketCampAll::getInstance()->count, 2);
             EXPECT_EQ(campaign(0).openState, 1);
             // The reward state is -1 while stages remain, 0 when the reward waits and 1 once it
             // is taken.
             EXPECT_EQ(campaign(0).rewardState, -1);
             EXPECT_EQ(stageState(0, 101), 2);
             EXPECT_EQ(stageState(0, 102), 1);
             EXPECT_EQ(stageState(0, 103), 0);
             EXPECT_EQ(campaign(1).openState, 0);
         }},
        {"the purse before", 20013, {}, {40001}, [&] {
             // Both baselines are taken before any battle; the refused requests that follow must
             // leave them unchanged for the later differences to hold.
             stamina = PacketPlayerInfo::getInstance()->stamina;
             silver = PacketPlayerInfo::getInstance()->silver;
         }},
        {"the older list names both campaigns with their open state", 21001, {}, {41001}, [] {
             const auto& e = PacketCampList::getInstance()->entries;
             ASSERT_EQ(e.size(), 2u);
             EXPECT_EQ(e[0].first, 1);
             EXPECT_EQ(e[0].second, 1);
             EXPECT_EQ(e[1].second, 0);
         }},
        {"the stage list of campaign 1", 21002, ints({1}), {41002}, [] {
             const auto* list = PacketLevelList::getInstance();
             EXPECT_EQ(list->campaignId, 1);
             // The first number of each pair agrees with the stage state in the full list: 2 for
             // stage 101, 1 for stage 102.
             EXPECT_EQ(list->stages.at(101), "{2,3}");
             EXPECT_EQ(list->stages.at(102), "{1,0}");
             EXPECT_EQ(list->third, 3);
         }},
        {"a locked stage cannot be fought", 21003, ints({1, 103, 0, 0}), {49991}, [] { EXPECT_EQ(lastError(), 21003); }},
        {"a stage of a locked campaign neither", 21003, ints({2, 201, 0, 0}), {49991}, nullptr},
        {"a stage the campaign lacks is refused", 21005, ints({1, 999}), {49991}, nullptr},
        {"stage 102 won: 102 cleared, 103 opened, stamina spent", 21003, ints({1, 102, 0, 0}), battle, [&] {
             // One battle costs 5 stamina, measured from the purse read earlier.
             EXPECT_EQ(PacketInfoChange::getInstance()->stamina, stamina - 5);
         }},
        {"the detail shows 103 open", 21005, ints({1, 103}), {41005}, [] {
             EXPECT_EQ(PacketLevelDetail::getInstance()->values[5], 1);
         }},
        {"the reward waits for stage 103", 21004, ints({1}), {49991}, [] { EXPECT_EQ(lastError(), 21004); }},
        {"stage 103 won: the reward waits, campaign 2 and its first stage open", 21003, ints({1, 103, 0, 0}),
         {40401, 41003, 41006, 41013, 41009, 41011, 41011, 41009, 40003}, nullptr},
        {"the list follows", 21008, {}, {41010}, [] {
             EXPECT_EQ(stageState(0, 103), 2);
             EXPECT_EQ(campaign(0).rewardState, 0);
             // Winning the last stage of campaign 1 opens campaign 2 but only its first stage: 201
             // is open and 202 still locked.
             EXPECT_EQ(campaign(1).openState, 1);
             EXPECT_EQ(stageState(1, 201), 1);
             EXPECT_EQ(stageState(1, 202), 0);
         }},
        {"a cleared stage may be fought again and changes nothing more", 21003, ints({1, 101, 0, 0}),
         {40401, 41003, 41006, 41013, 40003}, nullptr},
        {"the reward: silver and an item into the bag", 21004, ints({1}), {41004, 40602, 40003}, [&] {
             EXPECT_EQ(PacketLevelClear::getInstance()->result.silver, 1000);
             EXPECT_EQ(PacketLevelClear::getInstance()->result.items[0][0], 100003);
             // The purse push holds the new total, not the gain. It equals the baseline plus 1000
             // only because the battles fought since then paid no silver.
             EXPECT_EQ(PacketInfoChange::getInstance()->silver, silver + 1000);
         }},
        {"taken once only", 21004, ints({1}), {49991}, nullptr},
        {"the campaign is marked taken", 21008, {}, {41010}, [] {
             EXPECT_EQ(campaign(0).openState, 2);
             EXPECT_EQ(campaign(0).rewardState, 1);
         }},
    };
    walk(road);
}

TEST_F(DemoCampaignProgress, NoStaminaNoBattle) {
    // The requests are sent by the loop condition itself. Each battle spends stamina until one is
    // refused; the limit of 100 keeps the test from hanging if that never happens.
    for (int i = 0; i < 100 && ask(21003, ints({1, 101, 0, 0})).front() != 49991; ++i) {}
    EXPECT_EQ(PacketError::getInstance()->errorCode, 4);
    ASSERT_EQ(ask(20013, {}), std::vector<uint16_t>{40001});
    // What remains must be less than the price of one battle, which shows that the refusal did not
    // come too early.
    EXPECT_LT(PacketPlayerInfo::getInstance()->stamina, 5);
}

TEST_F(DemoCampaignProgress, AMopUpRunsOnItsStageUntilItIsCancelled) {
    // Pairs the runs left with their time figure from the last stage detail. It reads the
    // singleton at each call, so a 21005 request must come first.
    const auto running = [] {
        const auto& v = PacketLevelDetail::getInstance()->values;
        return std::make_pair(v[3], v[4]);
    };
    const S_Step road[] = {
        {"no mop-up of a stage not yet cleared", 21006, ints({1, 102, 3}), {49991}, nullptr},
        {"nothing to cancel", 21007, ints({1, 101}), {49991}, nullptr},
        {"three runs of stage 101: their results", 21006, ints({1, 101, 3}), {41012}, [] {
             EXPECT_EQ(PacketMopupReward::getInstance()->number, 3);
         }},
        {"the detail shows it running", 21005, ints({1, 101}), {41005}, [&] {
             // Three runs were ordered, and the time figure is 360, which is 120 for each.
             EXPECT_EQ(running(), std::make_pair(3, 360));
         }},
        {"another stage's cancel is refused", 21007, ints({1, 102}), {49991}, nullptr},
        {"cancelled: no run left to list", 21007, ints({1, 101}), {41012}, [] {
             // A cancel answers with the same message id as an order, so the number 0 is what
             // tells them apart.
             EXPECT_EQ(PacketMopupReward::getInstance()->number, 0);
         }},
        {"the detail shows none", 21005, ints({1, 101}), {41005}, [&] { EXPECT_EQ(running(), std::make_pair(0, 0)); }},
        {"nor a second cancel", 21007, ints({1, 101}), {49991}, nullptr},
    };
    walk(road);
}

}  // namespace
