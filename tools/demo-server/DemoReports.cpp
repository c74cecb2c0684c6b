// The battle reports of attacks on the player: the list (seeing it leaves no report unseen), the count
// of unseen ones, deleting one, and revenge, which answers where to strike back (the mine the attacker
// took, else the attacker's city) and counts the report avenged; and the playback of a stored battle,
// answered with its battle record.
#include <algorithm>

#include "DemoMenuRequests.h"
#include "DemoProtocol.h"
#include "DemoServerBattle.h"
#include "Protocol/Mail/MailMessages.h"

namespace demo {
namespace {

// A report's battle record id; the playback asks for it.
constexpr int32_t kReportRecordBase = 5000;
constexpr int32_t kAttackerHero = 10004;
constexpr int32_t kRevengeAtOnce = 1;

S_DemoReport* report(S_DemoAccount& account, int32_t reportId) {
    return findBy(account.menu.reports, &S_DemoReport::id, reportId);
}

}  // namespace

void answerReports(DemoCall& call) {
    auto& menu = call.account.menu;
    DeclaredBody b;
    b.count(menu.reports.size());
    for (const S_DemoReport& r : menu.reports) {
        S_PVPEmailInfo row;
        row.reportId = r.id;
        row.attackerName = r.attackerName;
        row.heroes[4] = kAttackerHero;
        row.kind = r.kind;
        row.attackCount = r.attackCount;
        row.revengeCount = r.revengeCount;
        row.time = r.time;
        row.result = r.result;
        row.silver = r.silver;
        row.recordId = kReportRecordBase + r.id;
        b.put<mailwire::Report>(row);
    }
    menu.unseenReports = 0;
    call.reply(42301, b.bytes());
}

void answerRevenge(DemoCall& call) {
    S_DemoReport* r = report(call.account, call.intAt(0));
    if (!r) return call.refuse(kErrorBadParameter, "战报不存在");
    if (r->kind == 4 || r->revengeCount > 0) return call.refuse(kErrorBadParameter, "已经复仇过了");
    const S_DemoMine* mine = call.account.menu.mine(r->mineId);
    PacketRevenge revenge;
    revenge.init();
    revenge.mode = kRevengeAtOnce;
    revenge.mineId = mine && mine->occupantId == r->attackerId ? mine->placeId : 0;
    revenge.targetId = r->attackerId;
    ++r->revengeCount;
    call.reply(42302, replyBody(revenge));
}

void answerReportCount(DemoCall& call) {
    PacketPVPEmailCount count;
    count.init();
    count.unread = call.account.menu.unseenReports;
    call.reply(42303, replyBody(count));
}

void answerReportDelete(DemoCall& call) {
    auto& reports = call.account.menu.reports;
    const int32_t reportId = call.intAt(0);
    if (!report(call.account, reportId)) return call.refuse(kErrorBadParameter, "战报不存在");
    std::erase_if(reports, [&](const S_DemoReport& r) { return r.id == reportId; });
    call.reply(42304, BodyWriter());
}

void answerBattleReplay(DemoCall& call) {
    PacketWarEamil asked;
    if (!readRequest(call, asked) || asked.recordId <= 0) return call.refuse(kErrorBadParameter, "战报不存在");
    BodyWriter record;
    writeSampleBattleRecord(record, call.account.roleId, call.account.roleName.c_str());
    call.reply(41305, record);
}

}  // namespace demo
