// Gifts, welfare and activities: the home screen's gifts (the online gift's steps and the login gift's days taken
// in turn; the recharge gifts are not reached, as the demo takes no payment), the welfare entries,
// the login days, the month's sign-in and its tiers, the combat-power tiers, the daily rewards and
// the month card (not bought); the activity notices, the spending activity, the wonderful and the
// recharge activities (not reached) and the announcements. A reward is taken once and its items go
// into the package.
#include <algorithm>

#include "DemoMenuRequests.h"
#include "DemoProtocol.h"
#include "Protocol/Gift/GiftMessages.h"
#include "Protocol/Player/PlayerMessages.h"
#include "Protocol/Welfare/WelfareMessages.h"

namespace demo {
namespace {

constexpr int32_t kOnlineSteps = 3;
constexpr int32_t kOnlineWait = 600;
constexpr int32_t kOnlineSilver = 1000;
constexpr int32_t kLoginGiftItem = 100001;
constexpr int32_t kMonth = 1;
constexpr int32_t kToday = 4;
constexpr int32_t kDemoPower = 5200;
constexpr const char* kNoPayment = "演示服务器不支持充值";
// Matched to the account's spend tiers by position, not by key, so there must be at least as many
// thresholds here as tiers.
constexpr int32_t kSpendThresholds[] = {100, 500};
constexpr int32_t kGoldSpent = 120;
constexpr int32_t kActivitySeconds = 3 * 24 * 3600;

// The pointer leads into the account's own row, so a state set through it lasts beyond the
// request. takeReward accepts a null and refuses it.
S_DemoReward* rewardIn(std::vector<S_DemoReward>& rows, int32_t key) { return findBy(rows, &S_DemoReward::key, key); }

// Takes a claimable row: refused when it is not (or the package is full), else marked claimed, the
// reply sent and its items granted.
void takeReward(DemoCall& call, S_DemoReward* row, uint16_t replyId) {
    if (!row) return call.refuse(kErrorBadParameter);
    // State 0 is not reached yet, 1 is claimable and 2 is claimed; the last two decide which
    // refusal text the player sees.
    if (row->state != 1) return call.refuse(kErrorBadParameter, row->state == 2 ? "奖励已领取" : "尚未达到领取条件");
    // Checked before anything changes, so a full package leaves the row claimable for a later try.
    if (!bagHasRoomForAll(call.account, row->items)) return call.refuse(kErrorBadParameter, "背包已满");
    row->state = 2;
    call.reply(replyId, BodyWriter());
    // Granting comes after the reply, so the claim's own answer is queued ahead of any frame the
    // granting adds.
    grantAll(call, row->items);
}

// An activity row: its id, state and items (threshold and texts by the caller).
S_Activity activityRow(const S_DemoReward& r) {
    S_Activity a;
    a.id = r.key;
    a.state = r.state;
    fillPairs(a.items, a.itemCount, r.items);
    return a;
}

// The row as the panels read it: threshold (or key), state, items.
S_GiftState giftRow(const S_DemoReward& r) {
    S_GiftState g;
    g.threshold = r.key;
    g.order = r.key;
    g.value = r.state;
    fillPairs(g.items, g.itemCount, r.items);
    return g;
}

S_DemoGift* giftOf(DemoCall& call, int32_t kind) { return findBy(call.account.menu.gifts, &S_DemoGift::kind, kind); }

}  // namespace

void answerGiftCheck(DemoCall& call) {
    PacketGiftCheck check;
    if (!readRequest(call, check)) return call.refuse(kErrorBadParameter);
    // The same message serves as request and reply: the kind that was read stays in it, and the
    // states are filled in anew from the account.
    check.states.clear();
    // A negative kind asks for all gifts, any other for the gifts of that kind. The fourth value
    // is true once a gift's order is below 0, which marks it as used up.
    for (const S_DemoGift& g : call.account.menu.gifts)
        if (check.kind < 0 || check.kind == g.kind) check.states.emplace_back(g.kind, g.order, g.value, g.order < 0, g.extra);
    call.reply(41601, replyBody(check));
}

// Takes the current step of one gift and moves it on to the next. Kinds 1 and 3 need a payment and
// are refused, kind 2 pays silver, and kind 4 gives an item.
void answerGiftGet(DemoCall& call) {
    S_DemoGift* g = giftOf(call, call.intAt(0));
    if (!g) return call.refuse(kErrorBadParameter);
    if (g->kind == 1 || g->kind == 3) return call.refuse(kErrorBadParameter, kNoPayment);
    // A negative order means no step is left, and a value other than 0 means the current step is
    // still waiting.
    if (g->order < 0 || g->value != 0) return call.refuse(kErrorBadParameter, "尚未达到领取条件");
    // Kind 4 is the one that puts an item into the package, so the room is checked for it alone,
    // before its order moves.
    if (g->kind == 4 && !bagHasRoomFor(call.account, kLoginGiftItem)) return call.refuse(kErrorBadParameter, "背包已满");
    if (g->kind == 2) {
        call.account.silver += kOnlineSilver;
        // With three steps the order goes 1, 2, 3 and then -1. While a step is left the value
        // becomes the wait of 600, which the check above refuses; after the last it is 0.
        g->order = g->order < kOnlineSteps ? g->order + 1 : -1;
        g->value = g->order < 0 ? 0 : kOnlineWait;
    } else {
        g->order += 1;
        g->value = 1;  // the next day's gift waits for tomorrow
    }
    PacketGiftGet got;
    got.init();
    // The reply describes the gift after the change, so it carries the next step and its wait, not
    // the step just taken.
    got.kind = g->kind;
    got.order = g->order;
    got.value = g->value;
    call.reply(41602, replyBody(got));
    if (g->kind == 4) grantItem(call, kLoginGiftItem, 1);
    // Sent last, so that it shows the silver added above.
    call.pushFigures();
}

void answerWelfareInfo(DemoCall& call) {
    PacketWelfareInfo info;
    info.init();
    info.text = "每日福利，登录即可领取";
    // Each entry shows the first item of its reward, so a welfare row must hold at least one item.
    for (const S_DemoReward& r : call.account.menu.welfare)
        info.entries.push_back({r.key, r.items.front().first, r.items.front().second, r.state});
    call.reply(43510, replyBody(info));
}

void answerWelfareReward(DemoCall& call) { takeReward(call, rewardIn(call.account.menu.welfare, call.intAt(0)), 43511); }

void answerLoginDays(DemoCall& call) {
    PacketLoginGift days;
    days.init();
    for (const S_DemoReward& r : call.account.menu.loginDays) {
        S_GiftState g = giftRow(r);
        g.title = "第" + std::to_string(r.key) + "天";
        days.days.push_back(g);
    }
    call.reply(43520, replyBody(days));
}

void answerLoginDayGet(DemoCall& call) { takeReward(call, rewardIn(call.account.menu.loginDays, call.intAt(0)), 43521); }

void answerSignInInfo(DemoCall& call) {
    const auto& menu = call.account.menu;
    PacketRegisterInfo info;
    info.init();
    info.month = kMonth;
    info.canSign = menu.signedToday ? 0 : 1;
    // The message holds a fixed array of days; signed days beyond kMaxDays are left out of the
    // reply but stay in the account.
    for (int32_t day : menu.signedDays)
        if (info.signedCount < PacketRegisterInfo::kMaxDays) info.signedDays[static_cast<size_t>(info.signedCount++)] = day;
    for (const S_DemoReward& r : menu.signTiers) info.tiers.push_back(giftRow(r));
    call.reply(43530, replyBody(info));
}

void answerSignIn(DemoCall& call) {
    auto& menu = call.account.menu;
    if (menu.signedToday) return call.refuse(kErrorBadParameter, "今日已签到");
    menu.signedToday = true;
    // Added before the tiers are looked at, so today's sign-in counts towards them.
    menu.signedDays.push_back(kToday);
    // A tier's key is the number of signed days it needs: with two earlier days, today makes three
    // and opens a tier with key 3. Testing for state 0 keeps a claimed tier from opening again.
    for (S_DemoReward& tier : menu.signTiers)
        if (tier.state == 0 && static_cast<int32_t>(menu.signedDays.size()) >= tier.key) tier.state = 1;
    call.reply(43531, BodyWriter());
}

void answerSignInReward(DemoCall& call) { takeReward(call, rewardIn(call.account.menu.signTiers, call.intAt(0)), 43532); }

void answerPowerGiftInfo(DemoCall& call) {
    PacketGiftPowerInfo info;
    info.init();
    info.heroId = 10003;
    info.power = kDemoPower;
    for (const S_DemoReward& r : call.account.menu.powerTiers) info.tiers.push_back(giftRow(r));
    call.reply(43540, replyBody(info));
}

void answerPowerGift(DemoCall& call) { takeReward(call, rewardIn(call.account.menu.powerTiers, call.intAt(0)), 43541); }

void answerDailyRewardInfo(DemoCall& call) {
    PacketDailyRewardInfo info;
    info.init();
    for (const S_DemoReward& r : call.account.menu.dailyRewards) {
        S_GiftState g = giftRow(r);
        // The keys of these rows start at 0, the titles at 1.
        g.title = "每日奖励" + std::to_string(r.key + 1);
        g.text = "每天可领取一次";
        info.rows.push_back(g);
    }
    call.reply(43550, replyBody(info));
}

void answerDailyReward(DemoCall& call) {
    // 23551 to 23554 claim the rows 0 to 3.
    const int32_t index = call.id - 23551;
    takeReward(call, rewardIn(call.account.menu.dailyRewards, index), static_cast<uint16_t>(43551 + index));
}

void answerMonthCardInfo(DemoCall& call) {
    PacketMouthCardInfo card;
    card.init();
    card.first = "月卡";
    card.second = "30天";
    card.description = "购买后每日可领取金币";
    card.purchaseText = kNoPayment;
    card.items = {{100001, 1}};
    call.reply(43560, replyBody(card));
}

void answerMonthCardGet(DemoCall& call) { call.refuse(kErrorBadParameter, "请先购买月卡（" + std::string(kNoPayment) + "）"); }

void answerNotices(DemoCall& call) {
    PacketActivityList list;
    if (!readRequest(call, list)) return call.refuse(kErrorBadParameter);
    // Echoes the notice id the request asked with, while the list below holds all the account's
    // notices.
    list.noticeId = list.requestNoticeId;
    list.notices.clear();
    for (const S_DemoReward& r : call.account.menu.notices) {
        S_Notice n;
        n.noticeId = r.key;
        n.firstText = r.key == 1 ? "开服活动" : "周末活动";
        n.bodyText = r.key == 1 ? "开服期间登录即可领取奖励" : "周末敬请期待";
        n.secondText = "2026-01-01";
        n.fourthText = "2026-01-31";
        // Rewards beyond the message's fixed array are left out of the notice, though claiming it
        // grants the row's full list.
        for (const auto& [itemId, count] : r.items)
            if (n.rewardCount < S_Notice::kMaxRewards) n.rewards[static_cast<size_t>(n.rewardCount++)] = {1, itemId, count};
        // Claimed and not yet reached both read as 0 here, unlike the rows that send their state
        // as it is.
        n.claimable = r.state == 1 ? 1 : 0;
        list.notices.push_back(n);
    }
    call.reply(40013, replyBody(list));
}

void answerNoticeReward(DemoCall& call) { takeReward(call, rewardIn(call.account.menu.notices, call.intAt(0)), 40014); }

void answerRechargeActivities(DemoCall& call) {
    PacketActivityRechargeInfo info;
    info.init();
    // These rows are made up here and not kept in the account: ids 1 and 2 with thresholds 100 and
    // 200, both in state 0.
    for (int32_t id = 1; id <= 2; ++id) {
        S_Activity a = activityRow({id, 0, {{100003, id}}});
        a.threshold = 100 * id;
        info.activities.push_back(a);
    }
    call.reply(43501, replyBody(info));
}

void answerRechargeActivity(DemoCall& call) { call.refuse(kErrorBadParameter, kNoPayment); }

void answerWonderfulActivities(DemoCall& call) {
    PacketActivityWonderfulInfo info;
    info.init();
    for (const S_DemoReward& r : call.account.menu.wonderful) {
        S_Activity a = activityRow(r);
        a.title = r.key == 1 ? "精彩活动：登录有礼" : "精彩活动：冲级有礼";
        a.text = r.key == 1 ? "活动期间登录即可领取" : "主城达到20级可领取";
        info.activities.push_back(a);
    }
    call.reply(43502, replyBody(info));
}

void answerWonderfulActivity(DemoCall& call) {
    takeReward(call, rewardIn(call.account.menu.wonderful, call.intAt(0)), 43506);
}

void answerAnnouncements(DemoCall& call) {
    PacketAnnouncementInfo info;
    info.init();
    info.announcements = {{"欢迎来到演示服务器", "这里的一切都在本机运行。", ""}, {"更新公告", "新增联盟战与地下城。", ""}};
    call.reply(43504, replyBody(info));
}

// The body is written in pieces because the tiers lie between the head and the records. The pieces
// must go out in this order, and the head's tierCount must match the number of tiers written after
// it.
void answerSpendActivity(DemoCall& call) {
    const auto& menu = call.account.menu;
    PacketGiftConsumeInfo info;
    info.init();
    info.tierCount = static_cast<int32_t>(menu.spendTiers.size());
    info.secondsLeft = kActivitySeconds;
    // A fixed figure: it doesn't follow what the account spends.
    info.amount = kGoldSpent;
    DeclaredBody b;
    b.put<PacketGiftConsumeInfo::Head>(info);
    for (size_t i = 0; i < menu.spendTiers.size(); ++i) {
        S_Activity a = activityRow(menu.spendTiers[i]);
        a.threshold = kSpendThresholds[i];
        a.text = "消费" + std::to_string(a.threshold) + "金币";
        b.put<PacketGiftConsumeInfo::TierDesc>(a);
    }
    info.records = menu.spendRecords;
    b.put<PacketGiftConsumeInfo::Records>(info);
    call.reply(43507, b.bytes());
}

// Claims like takeReward, but also notes the claim in the spending records and sends those back,
// which takeReward's empty reply can't do.
void answerSpendTier(DemoCall& call) {
    auto& menu = call.account.menu;
    S_DemoReward* tier = rewardIn(menu.spendTiers, call.intAt(0));
    // takeReward gets just the rows it will refuse here, a missing one or one not claimable, so
    // the refusals stay the same as elsewhere and nothing is granted on this path.
    if (!tier || tier->state != 1) return takeReward(call, tier, 43508);
    if (!bagHasRoomForAll(call.account, tier->items)) return call.refuse(kErrorBadParameter, "背包已满");
    tier->state = 2;
    // Noted before the reply is built, so the list sent back already includes this claim.
    menu.spendRecords.push_back(call.account.roleName + " 领取了消费礼包");
    PacketGiftConsume taken;
    taken.init();
    taken.records = menu.spendRecords;
    call.reply(43508, replyBody(taken));
    grantAll(call, tier->items);
}

}  // namespace demo
