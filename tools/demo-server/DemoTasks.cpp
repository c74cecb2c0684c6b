// Tasks: the main tasks (a done one's claim pays and the next task is taken on) and the dailies (a
// done one claimed, an unfinished one finished at once for gold, the day's bonus after enough).
#include <algorithm>

#include "DemoMenuRequests.h"
#include "DemoProtocol.h"
#include "Protocol/Vip/VipMessages.h"

namespace demo {
namespace {

constexpr int32_t kLastMainTask = 2;  // task 3 of the table is not open
// Id of the bonus row, which sits among the dailies and is claimed through the same request, but
// pays its own silver and does not count as a completion.
constexpr int32_t kDailyBonus = -1;
constexpr int32_t kDailySilver = 300;
constexpr int32_t kBonusSilver = 1000;
constexpr int32_t kFinishNowGold = 10;

int32_t mainTaskSilver(int32_t id) { return id == 1 ? 500 : 1000; }

// Returns a pointer into the vector, or null for an unknown id; erasing or adding tasks can leave
// it dangling.
S_DemoTask* taskIn(std::vector<S_DemoTask>& tasks, int32_t id) {
    for (S_DemoTask& t : tasks)
        if (t.id == id) return &t;
    return nullptr;
}

}  // namespace

void answerTaskList(DemoCall& call) {
    PacketMissionCheck list;
    list.init();
    for (const S_DemoTask& t : call.account.menu.tasks) list.entries.push_back({t.id, t.progress});
    call.reply(41503, replyBody(list));
}

void answerTaskClaim(DemoCall& call) {
    auto& tasks = call.account.menu.tasks;
    const S_DemoTask* t = taskIn(tasks, call.intAt(0));
    if (!t) return call.refuse(kErrorBadParameter);
    if (t->progress < t->target) return call.refuse(kErrorBadParameter, "任务尚未完成");
    // Copied out because the erase below invalidates t.
    const int32_t id = t->id;
    std::erase_if(tasks, [&](const S_DemoTask& x) { return x.id == id; });
    call.account.silver += mainTaskSilver(id);
    PacketMissionReward claimed;
    claimed.init();
    claimed.taskId = id;
    call.reply(41504, replyBody(claimed));
    // Claiming task 1 pays 500 silver and takes on task 2 at progress 0 of 1; claiming task 2 pays
    // 1000 and adds nothing.
    if (id < kLastMainTask) {
        tasks.push_back({id + 1, 0, 1});
        PacketTaskAccept accepted;
        accepted.init();
        accepted.taskId = id + 1;
        call.reply(41501, replyBody(accepted));
    }
    call.pushFigures();
}

void answerDailyList(DemoCall& call) {
    PacketDaylyMission list;
    list.init();
    list.completions = call.account.menu.dailyCompletions;
    for (const S_DemoTask& t : call.account.menu.dailies) list.entries.push_back({t.id, t.progress, t.target});
    call.reply(41505, replyBody(list));
}

void answerDailyClaim(DemoCall& call) {
    auto& menu = call.account.menu;
    S_DemoTask* t = taskIn(menu.dailies, call.intAt(0));
    const bool finishNow = call.intAt(4) == 1;
    if (!t) return call.refuse(kErrorBadParameter);
    // A finished daily costs no gold, even when the request asks to finish at once. The refusals
    // come before the gold is taken, so a refused request changes nothing.
    if (t->progress < t->target) {
        // The bonus cannot be bought with gold; its progress has to reach the target.
        if (!finishNow || t->id == kDailyBonus) return call.refuse(kErrorBadParameter, "任务尚未完成");
        if (call.account.gold < kFinishNowGold) return call.refuse(kErrorNotEnoughGold);
        call.account.gold -= kFinishNowGold;
    }
    const int32_t id = t->id;
    std::erase_if(menu.dailies, [&](const S_DemoTask& x) { return x.id == id; });
    if (id == kDailyBonus) {
        call.account.silver += kBonusSilver;
    } else {
        call.account.silver += kDailySilver;
        ++menu.dailyCompletions;
        // The bonus row's progress follows the completion count. It is looked up after the erase,
        // and is null once the bonus has been claimed.
        if (S_DemoTask* bonus = taskIn(menu.dailies, kDailyBonus)) bonus->progress = menu.dailyCompletions;
    }
    call.reply(41506, BodyWriter());
    call.pushFigures();
}

}  // namespace demo
