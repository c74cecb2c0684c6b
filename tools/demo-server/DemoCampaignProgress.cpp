// Campaign progress: the campaign and stage lists read the account's progress; a won stage battle
// clears the stage, opens the next one (and the next campaign after the last stage) and pushes each
// change; the campaign reward is granted once every stage is cleared, and only once. A mop-up lists its
// runs' results at once and stays running on its stage (the stage detail shows it) until cancelled.
#include "DemoMenuRequests.h"
#include "DemoProtocol.h"
#include "DemoServerCampaign.h"
#include "Protocol/Campaign/CampaignMessages.h"

namespace demo {
namespace {

constexpr int32_t kStageStamina = 5;
constexpr int32_t kStageCleared = 2;
constexpr int32_t kRewardSilver = 1000;
constexpr int32_t kRewardReputation = 10;
constexpr int32_t kRewardItem = 100003;
constexpr int32_t kMopupSecondsPerRun = 120;
constexpr int32_t kMopupDefaultRuns = 5;
constexpr int32_t kMopupSlots = 150;

void pushCampaign(DemoCall& call, const S_DemoCampaign& c) {
    PacketUpdateCamp update;
    update.init();
    update.campaignId = c.id;
    update.openState = c.openState;
    update.rewardState = c.rewardState;
    call.reply(41011, replyBody(update));
}

void pushStage(DemoCall& call, int32_t campaignId, const S_DemoStage& s) {
    PacketUpdateCampLevel update;
    update.init();
    update.campaignId = campaignId;
    update.stageId = s.id;
    update.state = s.state;
    call.reply(41009, replyBody(update));
}

// Opens a campaign and its first stage, pushing both.
void openCampaign(DemoCall& call, S_DemoCampaign& c) {
    if (c.openState > 0) return;
    c.openState = 1;
    pushCampaign(call, c);
    if (!c.stages.empty() && c.stages.front().state <= 0) {
        c.stages.front().state = 1;
        pushStage(call, c.id, c.stages.front());
    }
}

// After stage `at` of campaign `c` was cleared: the next stage opens, or the campaign's reward waits
// and the next campaign opens.
void advance(DemoCall& call, S_DemoCampaign& c, size_t at) {
    if (at + 1 < c.stages.size()) {
        S_DemoStage& next = c.stages[at + 1];
        if (next.state <= 0) {
            next.state = 1;
            pushStage(call, c.id, next);
        }
        return;
    }
    if (c.rewardState < 0) {
        c.rewardState = 0;
        pushCampaign(call, c);
    }
    auto& all = call.account.menu.campaigns;
    const size_t index = static_cast<size_t>(&c - all.data());
    if (index + 1 < all.size()) openCampaign(call, all[index + 1]);
}

}  // namespace

void answerCampaignAll(DemoCall& call) {
    BodyWriter b;
    const auto& all = call.account.menu.campaigns;
    b.i32(static_cast<int32_t>(all.size()));
    for (const S_DemoCampaign& c : all) {
        b.i32(c.id).i32(c.openState).i32(c.rewardState).i32(static_cast<int32_t>(c.stages.size()));
        for (const S_DemoStage& s : c.stages) b.i32(s.id).i32(s.state);
    }
    call.reply(41010, b);
}

void answerCampaignList(DemoCall& call) {
    PacketCampList list;
    list.init();
    for (const S_DemoCampaign& c : call.account.menu.campaigns) list.entries.push_back({c.id, c.openState});
    call.reply(41001, replyBody(list));
}

void answerStageList(DemoCall& call) {
    const S_DemoCampaign* c = call.account.menu.campaign(call.intAt(0));
    if (!c) return call.refuse(kErrorBadParameter);
    int32_t stars = 0;
    for (const S_DemoStage& s : c->stages) stars += s.state >= kStageCleared ? 3 : 0;
    BodyWriter b;
    b.i32(c->id).i32(0).i32(stars).i32(c->openState > 0 ? 1 : 0).i32(static_cast<int32_t>(c->stages.size()));
    for (const S_DemoStage& s : c->stages) b.i32(s.id).i32(s.state).i32(s.state >= kStageCleared ? 3 : 0);
    call.reply(41002, b);
}

void answerStageDetail(DemoCall& call) {
    const int32_t campaign = call.intAt(0);
    const S_DemoStage* s = call.account.menu.stage(campaign, call.intAt(4));
    if (!s) return call.refuse(kErrorBadParameter);
    // Campaign, stage, stamina cost, the mop-up running here (runs, seconds), the stage state, the
    // power, two possible rewards.
    const auto& mopup = call.account.menu.mopup;
    const int32_t runs = mopup.campaignId == campaign && mopup.stageId == s->id ? mopup.runs : 0;
    BodyWriter b;
    b.i32(campaign).i32(s->id).i32(kStageStamina).i32(runs).i32(runs * kMopupSecondsPerRun).i32(s->state);
    b.i32(0).i32(0).i32(800).i32(0).i32(0).i32(0).i32(0);
    b.i32(2).i32(100001).i32(1).i32(100002).i32(2);
    call.reply(41005, b);
}

void answerStageBattle(DemoCall& call) {
    S_DemoCampaign* c = call.account.menu.campaign(call.intAt(0));
    S_DemoStage* s = call.account.menu.stage(call.intAt(0), call.intAt(4));
    if (!c || !s || c->openState <= 0 || s->state <= 0) return call.refuse(kErrorBadParameter, "关卡尚未开启");
    if (call.account.stamina < kStageStamina) return call.refuse(kErrorNotEnoughStamina);
    call.account.stamina -= kStageStamina;
    // The record and the results first: the battle scene starts on the record.
    answerCampaign(call.id, call.body, call.account.roleId, call.account.roleName, replier(call));
    if (s->state < kStageCleared) {
        s->state = kStageCleared;
        pushStage(call, c->id, *s);
        advance(call, *c, static_cast<size_t>(s - c->stages.data()));
    }
    call.pushFigures();
}

void answerCampaignReward(DemoCall& call) {
    S_DemoCampaign* c = call.account.menu.campaign(call.intAt(0));
    if (!c) return call.refuse(kErrorBadParameter);
    if (c->rewardState != 0) return call.refuse(kErrorBadParameter, c->rewardState > 0 ? "奖励已领取" : "关卡尚未全部通关");
    if (!bagHasRoomFor(call.account, kRewardItem)) return call.refuse(kErrorBadParameter, "背包已满");
    c->rewardState = 1;
    c->openState = 2;
    call.account.silver += kRewardSilver;
    call.account.prestige += kRewardReputation;
    // Campaign, experience, silver, reputation, merit, then the items.
    BodyWriter b;
    b.i32(c->id).i32(0).i32(kRewardSilver).i32(kRewardReputation).i32(0).i32(1).i32(kRewardItem).i32(1);
    call.reply(41004, b);
    grantItem(call, kRewardItem, 1);
    call.pushFigures();
}

void answerMopup(DemoCall& call) {
    PacketMopup asked;
    const S_DemoStage* s = readRequest(call, asked) ? call.account.menu.stage(asked.campaignId, asked.stageId) : nullptr;
    if (!s || s->state < kStageCleared) return call.refuse(kErrorBadParameter, "通关后才能扫荡");
    answerCampaign(call.id, call.body, call.account.roleId, call.account.roleName, replier(call));
    const int32_t runs = asked.rounds > 0 && asked.rounds <= kMopupSlots ? asked.rounds : kMopupDefaultRuns;
    call.account.menu.mopup = {asked.campaignId, asked.stageId, runs};
}

void answerMopupCancel(DemoCall& call) {
    PacketMopupCancel asked;
    auto& mopup = call.account.menu.mopup;
    if (!readRequest(call, asked) || mopup.runs == 0 || mopup.campaignId != asked.campaignId ||
        mopup.stageId != asked.stageId)
        return call.refuse(kErrorBadParameter, "没有正在进行的扫荡");
    mopup = {};
    // No run is left to list.
    call.reply(41012, BodyWriter().i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0));
}

}  // namespace demo
