// The arena and the world boss: the arena's figures, the day's challenges (a challenge spends one, a
// bought one costs gold), the daily reward taken once, the reward tiers; the boss ranking of the
// alliances, attacks (spent, bought) and the rank reward.
#include "DemoArena.h"
#include "DemoEliteArena.h"
#include "DemoMenuRequests.h"
#include "DemoProtocol.h"
#include "DemoServerBattle.h"
#include "Protocol/Arena/ArenaMessages.h"

namespace demo {
namespace {

constexpr int32_t kChallengeGold = 10;
constexpr int32_t kBossAttackGold = 20;
constexpr int32_t kRewardSeconds = 3600;
constexpr S_ArenaPair kDailyReward[] = {{100001, 2}, {100002, 1}};
constexpr int32_t kBossRewardItem = 100003;

// On false the refusal has already gone out, so callers just return. A balance equal to the price
// is enough: 10 gold buys a 10-gold challenge and leaves 0.
bool spendGold(DemoCall& call, int32_t gold) {
    if (call.account.gold < gold) {
        call.refuse(kErrorNotEnoughGold);
        return false;
    }
    call.account.gold -= gold;
    return true;
}

}  // namespace

void answerArenaInfo(DemoCall& call) {
    const S_DemoArena& a = call.account.menu.arena;
    PacketArenaInfo info;
    info.init();
    info.groupId = kDemoArenaGroup;
    info.score = a.score;
    info.wins = a.wins;
    info.rank = a.rank;
    info.amount = 40;
    info.challenges = a.challenges;
    info.addCost = kChallengeGold;
    info.rewardSeconds = kRewardSeconds;
    info.rewardState = a.rewardState;
    info.pairCount = 0;
    // pairCount is both the write index and the count sent, so it must start at 0; the two daily
    // items leave it at 2.
    for (const S_ArenaPair& p : kDailyReward) info.pairs[static_cast<size_t>(info.pairCount++)] = p;
    call.reply(43001, replyBody(info));
}

void answerArenaChallenge(DemoCall& call) {
    S_DemoArena& a = call.account.menu.arena;
    // Checked before the decrement so the count cannot drop below 0. Each accepted challenge then
    // counts as a win worth 10 points, whatever the battle answer below contains.
    if (a.challenges <= 0) return call.refuse(kErrorBadParameter, "今日挑战次数已用完");
    --a.challenges;
    ++a.wins;
    a.score += 10;
    answerEliteArena(call.id, call.body, call.account.roleId, call.account.roleName.c_str(), replier(call));
}

void answerArenaTakeReward(DemoCall& call) {
    S_DemoArena& a = call.account.menu.arena;
    // Only state 1 can be taken, and 2 marks it as taken, so a repeated request is refused.
    if (a.rewardState != 1) return call.refuse(kErrorBadParameter, "奖励已领取");
    // Both items are checked before anything changes, so a refusal for a full bag leaves the
    // reward available for a later try.
    for (const S_ArenaPair& p : kDailyReward)
        if (!bagHasRoomFor(call.account, p.id)) return call.refuse(kErrorBadParameter, "背包已满");
    a.rewardState = 2;
    call.reply(43004, BodyWriter());
    for (const S_ArenaPair& p : kDailyReward) grantItem(call, p.id, p.count);
}

void answerArenaTiers(DemoCall& call) {
    PacketArenaReward tiers;
    tiers.init();
    // The tiers cover ranks 1 to 100 without a gap: 1, then 2 to 10, then 11 to 100. Just the
    // first item's count varies: 5, 3 and 1.
    auto tier = [&](int32_t first, int32_t last, int32_t count) {
        S_ArenaReward t;
        t.firstRank = first;
        t.lastRank = last;
        t.count = 2;
        t.pairs[0] = {100001, count};
        t.pairs[1] = {100002, 1};
        tiers.tiers.push_back(t);
    };
    tier(1, 1, 5);
    tier(2, 10, 3);
    tier(11, 100, 1);
    call.reply(43002, replyBody(tiers));
}

void answerArenaAdd(DemoCall& call) {
    if (!spendGold(call, kChallengeGold)) return;
    PacketArenaAdd added;
    added.init();
    // The increment comes first so the reply carries the new total: with 0 challenges left, a
    // purchase answers 1.
    added.challenges = ++call.account.menu.arena.challenges;
    call.reply(43005, replyBody(added));
    call.pushFigures();
}

void answerBossRanking(DemoCall& call) {
    const S_DemoArena& a = call.account.menu.arena;
    PacketBossWorldRank rank;
    rank.init();
    rank.attackCount = a.bossAttacks;
    rank.attackTotal = a.bossAttackTotal;
    rank.rewardFlag = a.bossRewardFlag;
    rank.rewardSeconds = 7200;
    rank.rows = {{1, 11, "演示联盟1", 12, 980000, 35}, {2, 12, "演示联盟2", 9, 720000, 60}, {3, 13, "演示联盟3", 5, 310000, 82}};
    call.reply(43101, replyBody(rank));
}

void answerBossLeague(DemoCall& call) {
    PacketBossLeague league;
    league.init();
    // The first three figures are fixed and repeated in the attack reply; change both together so
    // the two answers agree. The fourth is the attacks left.
    league.kept = {1, 12, 35, call.account.menu.arena.bossAttacks};
    call.reply(43102, replyBody(league));
}

void answerBossAttack(DemoCall& call) {
    S_DemoArena& a = call.account.menu.arena;
    if (a.bossAttacks <= 0) return call.refuse(kErrorBadParameter, "今日攻击次数已用完");
    // Taken off before the reply is built, so attacking with 3 left reports 2.
    --a.bossAttacks;
    PacketAttactBoss attack;
    attack.init();
    attack.kept = {1, 12, 35, a.bossAttacks};
    call.reply(43103, replyBody(attack));
    BodyWriter record;
    writeSampleBattleRecord(record, call.account.roleId, call.account.roleName.c_str());
    call.reply(40401, record);
}

void answerBossRankReward(DemoCall& call) {
    S_DemoArena& a = call.account.menu.arena;
    // Here 0 means taken, unlike the daily reward, and other values allow it once.
    if (a.bossRewardFlag == 0) return call.refuse(kErrorBadParameter, "奖励已领取");
    if (!bagHasRoomFor(call.account, kBossRewardItem)) return call.refuse(kErrorBadParameter, "背包已满");
    a.bossRewardFlag = 0;
    call.reply(43104, BodyWriter());
    grantItem(call, kBossRewardItem, 1);
}

void answerBossBuyAttack(DemoCall& call) {
    if (!spendGold(call, kBossAttackGold)) return;
    PacketBuyBossAttackRes bought;
    bought.init();
    bought.value = ++call.account.menu.arena.bossAttacks;
    call.reply(43105, replyBody(bought));
    call.pushFigures();
}

}  // namespace demo
