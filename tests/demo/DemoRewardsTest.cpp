// Gifts and welfare on the demo account, read back through the client's own reader: roads of
// requests in order (bytes in -> reply ids and the fields the gift and welfare panels show).
#include <gtest/gtest.h>

#include "DemoStepTable.h"
#include "Protocol/Gift/GiftMessages.h"
#include "Protocol/Player/PlayerMessages.h"
#include "Protocol/Session/SessionMessages.h"
#include "Protocol/Welfare/WelfareMessages.h"

namespace {

using demotest::ints;
using demotest::S_Step;

// Looks only at the latest gift check, so the result depends on what that check asked for: the
// request {1, -1} brings four states, {0, 2} just the one of kind 2. Null when the kind is not
// among them.
const S_GiftState* giftOfKind(int32_t kind) {
    for (const S_GiftState& g : PacketGiftCheck::getInstance()->states)
        if (g.kind == kind) return &g;
    return nullptr;
}

class DemoRewards : public demotest::DemoStepTest {};

// Each step builds on the gifts taken before it, so moving one changes the replies that follow. A
// refusal is reply 49991 in place of the gift's own reply.
TEST_F(DemoRewards, TheGiftsAreTakenStepByStepAndTheRechargeGiftsRefused) {
    const S_Step road[] = {
        {"four gifts", 21601, ints({1, -1}), {41601}, [] {
             ASSERT_EQ(PacketGiftCheck::getInstance()->states.size(), 4u);
             ASSERT_NE(giftOfKind(2), nullptr);
             // For the online gift, 0 means there is no wait left: the next request takes it.
             // Afterwards the value is above 0 and a second request is refused.
             EXPECT_EQ(giftOfKind(2)->value, 0);
             // The order is the step to be taken next. Here it is 2, so the login gift's day 2 is
             // granted further down and day 3 refused; the online gift likewise moves to order 2
             // once its first step is taken.
             EXPECT_EQ(giftOfKind(4)->order, 2);
             EXPECT_EQ(giftOfKind(4)->extra, 3);
         }},
        {"the online gift's first step", 21602, ints({2}), {41602, 40003}, nullptr},
        {"the next one waits", 21602, ints({2}), {49991}, nullptr},
        {"the check shows the wait", 21601, ints({0, 2}), {41601}, [] {
             ASSERT_EQ(PacketGiftCheck::getInstance()->states.size(), 1u);
             EXPECT_EQ(giftOfKind(2)->order, 2);
             EXPECT_GT(giftOfKind(2)->value, 0);
         }},
        {"the login gift's day 2, an item into the package", 21602, ints({4}), {41602, 40602, 40003}, nullptr},
        {"day 3 waits for tomorrow", 21602, ints({4}), {49991}, nullptr},
        {"no first-recharge gift without a recharge", 21602, ints({1}), {49991}, [] {
             // The refusal's text is kept in the shared error object, which shows that this gift
             // is refused for want of recharging and not because of a wait.
             EXPECT_EQ(PacketError::getInstance()->errorText, "演示服务器不支持充值");
         }},
    };
    walk(road);
}

// One account goes through all the welfare panels in turn. Most panels are read first, then one
// reward is granted and another request refused, so both outcomes are checked against the figures
// just read.
TEST_F(DemoRewards, WelfareRowsAreTakenOnceAndTheSignInOpensItsTier) {
    const S_Step road[] = {
        {"three welfare entries", 23510, {}, {43510}, [] {
             const auto& e = PacketWelfareInfo::getInstance()->entries;
             ASSERT_EQ(e.size(), 3u);
             EXPECT_EQ(e[0].itemId, 100001);
             // State 1 can be taken, 2 has been taken and 0 is not reached yet. Requests count
             // entries from 1 while the vector counts from 0: request {1} takes entries[0], which
             // then reads 2, and request {3} is refused because entries[2] is 0.
             EXPECT_EQ(e[0].state, 1);
             EXPECT_EQ(e[2].state, 0);
         }},
        {"entry 1 taken", 23511, ints({1}), {43511, 40602}, nullptr},
        {"not twice", 23511, ints({1}), {49991}, nullptr},
        {"entry 3 not reached", 23511, ints({3}), {49991}, nullptr},
        {"the list shows entry 1 taken", 23510, {}, {43510}, [] {
             EXPECT_EQ(PacketWelfareInfo::getInstance()->entries[0].state, 2);
         }},
        {"the login days", 23520, {}, {43520}, [] {
             const auto& days = PacketLoginGift::getInstance()->days;
             ASSERT_EQ(days.size(), 3u);
             EXPECT_EQ(days[1].value, 1);
             EXPECT_EQ(days[1].title, "第2天");
         }},
        {"day 2 taken", 23521, ints({2, 1}), {43521, 40602}, nullptr},
        {"three days signed, the sign-in open", 23530, {}, {43530}, [] {
             const auto* info = PacketRegisterInfo::getInstance();
             // Signing today raises the count from 3 to 4 and closes the sign-in. The tier
             // requests name the threshold, not a position: 3 is within 4 and is granted, 7 is
             // above it and is refused.
             EXPECT_EQ(info->signedCount, 3);
             EXPECT_EQ(info->canSign, 1);
             ASSERT_EQ(info->tiers.size(), 3u);
             EXPECT_EQ(info->tiers[0].threshold, 3);
         }},
        {"signed today", 23531, {}, {43531}, nullptr},
        {"not twice", 23531, {}, {49991}, nullptr},
        {"four days signed", 23530, {}, {43530}, [] {
             EXPECT_EQ(PacketRegisterInfo::getInstance()->signedCount, 4);
             EXPECT_EQ(PacketRegisterInfo::getInstance()->canSign, 0);
         }},
        {"the 3-day tier", 23532, ints({3}), {43532, 40602}, nullptr},
        {"the 7-day tier is not reached", 23532, ints({7}), {49991}, nullptr},
        {"the power tiers", 23540, {}, {43540}, [] {
             // The power of 5200 lies between two tiers, which decides the next two steps: 3000 is
             // granted and 6000 refused. As with the sign-in tiers, the request carries the
             // threshold itself.
             EXPECT_EQ(PacketGiftPowerInfo::getInstance()->power, 5200);
             EXPECT_EQ(PacketGiftPowerInfo::getInstance()->tiers.size(), 3u);
         }},
        {"the 3000 tier", 23541, ints({3000}), {43541, 40602}, nullptr},
        {"the 6000 tier is not reached", 23541, ints({6000}), {49991}, nullptr},
        {"four daily rewards", 23550, {}, {43550}, [] { EXPECT_EQ(PacketDailyRewardInfo::getInstance()->rows.size(), 4u); }},
        {"the second taken", 23552, {}, {43552, 40602}, nullptr},
        {"the third was taken before", 23553, {}, {49991}, nullptr},
        {"the month card", 23560, {}, {43560}, [] { EXPECT_EQ(PacketMouthCardInfo::getInstance()->first, "月卡"); }},
        {"not bought: nothing to take", 23561, {}, {49991}, nullptr},
    };
    walk(road);
}

// Several activity kinds are walked in one go, each with its own list request and claim request.
// Claims here name an activity or tier by its number, counted from 1, unlike the power tiers,
// which are named by their threshold.
TEST_F(DemoRewards, ActivityRewardsAreTakenOnceAndRechargeOnesRefused) {
    const S_Step road[] = {
        {"two notices, the first with its reward waiting", 20009, ints({0}), {40013}, [] {
             const auto& notices = PacketActivityList::getInstance()->notices;
             ASSERT_EQ(notices.size(), 2u);
             EXPECT_EQ(notices[0].firstText, "开服活动");
             // A notice's flag is 1 while its reward waits and 0 after it is taken, unlike the
             // welfare entries, whose state goes on to 2.
             EXPECT_EQ(notices[0].claimable, 1);
             EXPECT_EQ(notices[0].rewards[0].id, 100001);
         }},
        {"taken", 20010, ints({1}), {40014, 40602}, nullptr},
        {"once", 20010, ints({1}), {49991}, nullptr},
        {"the notice shows it", 20009, ints({0}), {40013}, [] {
             EXPECT_EQ(PacketActivityList::getInstance()->notices[0].claimable, 0);
         }},
        {"the spending activity: 120 gold spent, the 100 tier reached", 23507, {}, {43507}, [] {
             const auto* info = PacketGiftConsumeInfo::getInstance();
             // With 120 spent, tier 1 at 100 is within reach and tier 2 at 500 is not, so request
             // {1} is granted and {2} refused.
             EXPECT_EQ(info->amount, 120);
             EXPECT_EQ(info->tiers.size(), 2u);
             // One record exists before the claim; taking the 100 tier adds another, so the
             // claim's own reply lists two.
             EXPECT_EQ(info->recordCount, 1);
         }},
        {"the 100 tier taken, the record list grows", 23508, ints({1}), {43508, 40602}, [] {
             EXPECT_EQ(PacketGiftConsume::getInstance()->records.size(), 2u);
         }},
        {"the 500 tier is not reached", 23508, ints({2}), {49991}, nullptr},
        {"the wonderful activities", 23502, {}, {43502}, [] {
             EXPECT_EQ(PacketActivityWonderfulInfo::getInstance()->activities.size(), 2u);
         }},
        {"the first taken", 23506, ints({1}), {43506, 40602}, nullptr},
        {"the recharge activities", 23501, {}, {43501}, [] {
             const auto& list = PacketActivityRechargeInfo::getInstance()->activities;
             ASSERT_EQ(list.size(), 2u);
             EXPECT_EQ(list[1].threshold, 200);
         }},
        {"are not reached without a recharge", 23505, ints({1}), {49991}, nullptr},
        {"two announcements", 23504, {}, {43504}, [] {
             EXPECT_EQ(PacketAnnouncementInfo::getInstance()->announcements.size(), 2u);
         }},
    };
    walk(road);
}

}  // namespace
