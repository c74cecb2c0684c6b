// The alliance: joining a sample alliance (the demo accepts at once) or founding one, its details,
// members, applicants (accepted into the member list or refused), jobs, badge, description,
// technologies (silver donated raises them) and a mail to every member; leaving ends it all.
#include <algorithm>

#include "DemoLeague.h"
#include "DemoMenuRequests.h"
#include "DemoProtocol.h"
#include "Protocol/League/LeagueMessages.h"
#include "Protocol/Mail/MailContent.h"

namespace demo {
namespace {

constexpr int32_t kFoundedLeague = 100;
constexpr int32_t kFoundingSilver = 10000;
constexpr int32_t kBadgeGold = 100;
constexpr int32_t kMemberCap = 20;
constexpr int32_t kTechLevelSilver = 1000;  // donated silver per technology level
constexpr int32_t kTechs = 9;
constexpr int32_t kFounded = 1767225600;

// The alliance state the player starts with in an alliance: a leader (or the player as founder), the
// player, two applicants and the nine technologies.
void enter(DemoCall& call, int32_t id, const std::string& name, bool founder) {
    // A nonzero menu.league is what the other handlers take as membership, so it is set together
    // with the alliance state and the two must stay in agreement.
    auto& menu = call.account.menu;
    menu.league = id;
    S_DemoLeague& a = menu.alliance;
    // Starting from a fresh value drops members, technologies and badge levels left from an
    // earlier alliance.
    a = S_DemoLeague{};
    a.id = id;
    a.name = name;
    a.description = "欢迎加入" + name;
    // Three bytes hold one Chinese character in UTF-8, so the badge shows the first character of
    // such a name.
    a.badgeText = name.substr(0, std::min<size_t>(name.size(), 3));
    // The creator goes in first, because answerLeagueCheck reads the leader's name from the front
    // of the list. When joining alliance 3 that is member 90103 and the player follows as a guard;
    // when founding, the player is the creator and the only member.
    if (!founder) a.members.push_back({90100 + id, kLeagueJobCreator, "盟主" + std::to_string(id), 10007, 30, 1});
    a.members.push_back({call.account.roleId, founder ? kLeagueJobCreator : kLeagueJobGuard, call.account.roleName,
                         10003, call.account.level, 1});
    a.applicants = {{90013, "黄忠", 10007}, {90015, "张飞", 10004}};
    for (int32_t t = 1; t <= kTechs; ++t) a.techs.push_back({t, 1, 0});
}

// The pointer leads into the members vector, so it must not be used after a member has been added
// or removed.
S_LeagueMember* memberOf(S_DemoLeague& a, int32_t id) {
    for (S_LeagueMember& m : a.members)
        if (m.id == id) return &m;
    return nullptr;
}

// The player's alliance, or null (refused) when they are in none.
S_DemoLeague* ownLeague(DemoCall& call) {
    // The refusal is made here, so a caller that gets null simply returns and must not refuse
    // again.
    if (call.account.menu.league == 0) {
        call.refuse(kErrorBadParameter, "你还没有加入联盟");
        return nullptr;
    }
    return &call.account.menu.alliance;
}

// The player's alliance when they lead it (founder or leader), else null (refused).
S_DemoLeague* ledLeague(DemoCall& call) {
    S_DemoLeague* a = ownLeague(call);
    if (!a) return nullptr;
    const S_LeagueMember* me = memberOf(*a, call.account.roleId);
    // Job numbers fall as rank rises: anything above kLeagueJobLeader lacks the right. A player
    // absent from the member list is refused as well.
    if (!me || me->job > kLeagueJobLeader) {
        call.refuse(kErrorBadParameter, "权限不足");
        return nullptr;
    }
    return a;
}

S_LeagueTechInfo* techOf(S_DemoLeague& a, int32_t id) {
    for (S_LeagueTechInfo& t : a.techs)
        if (t.id == id) return &t;
    return nullptr;
}

}  // namespace

// Outside an alliance this sends id 0 rather than a refusal.
void answerLeagueOwner(DemoCall& call) {
    PacketLeagueOwner owner;
    owner.init();
    owner.leagueId = call.account.menu.league;
    call.reply(41719, replyBody(owner));
}

void answerLeagueCheck(DemoCall& call) {
    const int32_t asked = call.intAt(0);
    auto& menu = call.account.menu;
    // Only the player's own alliance is answered from the live state; anything else goes to the
    // sample answer. For a player in alliance 3, asking for 0 or 3 shows the own one and asking
    // for 5 shows a sample. With no alliance, even 0 goes to the sample answer.
    if (menu.league == 0 || (asked != 0 && asked != menu.league)) {
        answerLeague(call.id, call.body, replier(call));
        return;
    }
    const S_DemoLeague& a = menu.alliance;
    PacketLeagueCheck check;
    check.init();
    check.relation = 0;
    check.leagueId = a.id;
    check.memberCap = kMemberCap;
    check.memberCount = static_cast<int32_t>(a.members.size());
    check.badgeText = a.badgeText;
    check.leagueName = a.name;
    check.level = a.level;
    check.description = a.description;
    // front() needs a member to exist: enter adds at least one, and answerLeagueRemove refuses
    // both the creator and the player.
    check.leaderName = a.members.front().name;
    check.badgeLevel = a.badgeLevel;
    check.createTime = kFounded;
    call.reply(41702, replyBody(check));
}

void answerLeagueCreate(DemoCall& call) {
    PacketLeagueCreate asked;
    // All refusals come before the silver is taken, so a failed founding costs nothing.
    if (!readRequest(call, asked) || asked.name.empty()) return call.refuse(kErrorBadParameter, "请输入联盟名称");
    if (call.account.menu.league != 0) return call.refuse(kErrorBadParameter, "你已经加入了联盟");
    if (call.account.silver < kFoundingSilver) return call.refuse(kErrorNotEnoughSilver);
    call.account.silver -= kFoundingSilver;
    enter(call, kFoundedLeague, asked.name, true);
    // Must follow enter, which resets the alliance and writes a default description; an empty
    // request keeps that default.
    if (!asked.description.empty()) call.account.menu.alliance.description = asked.description;
    PacketLeagueCreate founded;
    founded.init();
    founded.newId = kFoundedLeague;
    call.reply(41703, replyBody(founded));
    // The purse has changed, so the figures are pushed after the answer; the badge and donation
    // handlers do the same.
    call.pushFigures();
}

void answerLeagueJoin(DemoCall& call) {
    const int32_t id = call.intAt(0);
    if (call.account.menu.league != 0) return call.refuse(kErrorBadParameter, "你已经加入了联盟");
    if (id < 1 || id > kDemoLeagueTotal) return call.refuse(kErrorBadParameter, "找不到该联盟");
    // Two answers go out: this one acknowledges the application, and 41717 below reports the
    // admission once the state has been entered.
    call.reply(41704, BodyWriter());
    // The demo's alliances take every applicant at once.
    enter(call, id, demoLeagueName(id), false);
    PacketLeaguePassed passed;
    passed.init();
    passed.leagueId = id;
    passed.leagueName = demoLeagueName(id);
    call.reply(41717, replyBody(passed));
}

void answerLeagueApplicants(DemoCall& call) {
    S_DemoLeague* a = ledLeague(call);
    if (!a) return;
    PacketLeagueApply list;
    list.init();
    list.entries = a->applicants;
    call.reply(41705, replyBody(list));
}

// The request holds the applicant's id at offset 0 and the decision at offset 4, where 0 accepts
// and any other value turns the applicant down.
void answerLeagueAgree(DemoCall& call) {
    S_DemoLeague* a = ledLeague(call);
    if (!a) return;
    const int32_t id = call.intAt(0);
    const auto it = std::find_if(a->applicants.begin(), a->applicants.end(), [&](const S_LeagueApplyer& p) { return p.id == id; });
    if (it == a->applicants.end()) return call.refuse(kErrorBadParameter, "申请已失效");
    if (call.intAt(4) == 0) {
        // Checked before the applicant is erased, so with a full alliance the application stays
        // and can be accepted later.
        if (static_cast<int32_t>(a->members.size()) >= kMemberCap) return call.refuse(kErrorBadParameter, "联盟成员已满");
        a->members.push_back({it->id, kLeagueJobGuard, it->name, it->heroId, 20, 1});
    }
    // Reached for both decisions. The new member was copied from it before this point, since
    // erasing invalidates the iterator.
    a->applicants.erase(it);
    call.reply(41706, BodyWriter());
}

void answerLeagueBadgeUp(DemoCall& call) {
    S_DemoLeague* a = ledLeague(call);
    if (!a) return;
    // Each step costs the same 100 gold whatever the level, and the level stops at 5.
    if (a->badgeLevel >= 5) return call.refuse(kErrorBadParameter, "徽章已是最高等级");
    if (call.account.gold < kBadgeGold) return call.refuse(kErrorNotEnoughGold);
    call.account.gold -= kBadgeGold;
    ++a->badgeLevel;
    call.reply(41707, BodyWriter());
    call.pushFigures();
}

void answerLeagueLeave(DemoCall& call) {
    if (!ownLeague(call)) return;
    // Clearing the id is what makes ownLeague refuse from now on and lets the player join or found
    // again.
    call.account.menu.league = 0;
    call.account.menu.alliance = S_DemoLeague{};
    call.reply(41708, BodyWriter());
}

void answerLeagueRemove(DemoCall& call) {
    S_DemoLeague* a = ledLeague(call);
    if (!a) return;
    const int32_t id = call.intAt(0);
    const S_LeagueMember* m = memberOf(*a, id);
    // The player cannot remove themselves, which is what leaving is for, and the creator stays so
    // that the front of the list remains the leader.
    if (!m || id == call.account.roleId || m->job == kLeagueJobCreator) return call.refuse(kErrorBadParameter, "无法移除该成员");
    // Compares with the id from the request, not through m, which points into the vector being
    // changed.
    std::erase_if(a->members, [&](const S_LeagueMember& x) { return x.id == id; });
    call.reply(41709, BodyWriter());
}

void answerLeagueMembers(DemoCall& call) {
    S_DemoLeague* a = ownLeague(call);
    if (!a) return;
    PacketLeagueMember list;
    list.init();
    list.entries = a->members;
    call.reply(41710, replyBody(list));
}

void answerLeagueBadgeText(DemoCall& call) {
    S_DemoLeague* a = ledLeague(call);
    if (!a) return;
    PacketLeagueIconChange asked;
    if (!readRequest(call, asked) || asked.name.empty()) return call.refuse(kErrorBadParameter);
    a->badgeText = asked.name;
    call.reply(41711, BodyWriter());
}

void answerLeagueDescription(DemoCall& call) {
    S_DemoLeague* a = ledLeague(call);
    if (!a) return;
    PacketLeagueDesChange asked;
    // Unlike the badge text, an empty description is accepted and clears the old one.
    if (!readRequest(call, asked)) return call.refuse(kErrorBadParameter);
    a->description = asked.description;
    call.reply(41712, BodyWriter());
}

void answerLeagueTechs(DemoCall& call) {
    S_DemoLeague* a = ownLeague(call);
    if (!a) return;
    PacketLeagueTechList list;
    list.init();
    // The count in the head has to equal the number of technology records written after it, so
    // both come from the same vector.
    list.count = static_cast<int32_t>(a->techs.size());
    list.defaultTechId = a->defaultTech;
    DeclaredBody b;
    b.put<PacketLeagueTechList::Head>(list);
    for (const S_LeagueTechInfo& t : a->techs) b.put<leaguewire::Tech>(t);
    call.reply(41713, b.bytes());
}

// Reading a technology, like donating to it, takes membership but not leadership.
void answerLeagueTech(DemoCall& call) {
    S_DemoLeague* a = ownLeague(call);
    if (!a) return;
    const S_LeagueTechInfo* t = techOf(*a, call.intAt(0));
    if (!t) return call.refuse(kErrorBadParameter);
    PacketLeagueTechInfo info;
    info.init();
    info.techId = t->id;
    info.level = t->level;
    info.progress = t->progress;
    call.reply(41714, replyBody(info));
}

void answerLeagueDonate(DemoCall& call) {
    S_DemoLeague* a = ownLeague(call);
    if (!a) return;
    S_LeagueTechInfo* t = techOf(*a, call.intAt(0));
    const int32_t silver = call.intAt(4);
    // A donation of zero or less is refused; a negative one would add silver to the purse when
    // subtracted.
    if (!t || silver <= 0) return call.refuse(kErrorBadParameter);
    if (call.account.silver < silver) return call.refuse(kErrorNotEnoughSilver);
    call.account.silver -= silver;
    // Level n costs 1000 * n silver and the rest carries over, so one donation can raise several
    // levels. From level 1 with no progress, 3500 silver pays 1000 for level 2 and 2000 for level
    // 3, leaving 500 of the 3000 needed next. The subtraction uses the level before its increment.
    t->progress += silver;
    while (t->progress >= kTechLevelSilver * t->level) t->progress -= kTechLevelSilver * t->level++;
    PacketLeagueTechDonate donated;
    donated.init();
    donated.techId = t->id;
    donated.level = t->level;
    donated.progress = t->progress;
    call.reply(41715, replyBody(donated));
    call.pushFigures();
}

void answerLeagueDefaultTech(DemoCall& call) {
    S_DemoLeague* a = ledLeague(call);
    if (!a) return;
    // Only a technology the alliance has may become the default, which answerLeagueTechs reports
    // with the list.
    if (!techOf(*a, call.intAt(0))) return call.refuse(kErrorBadParameter);
    a->defaultTech = call.intAt(0);
    call.reply(41716, BodyWriter());
}

void answerLeagueStrength(DemoCall& call) {
    S_DemoLeague* a = ownLeague(call);
    if (!a) return;
    const S_LeagueMember* m = memberOf(*a, call.intAt(0));
    if (!m) return call.refuse(kErrorBadParameter);
    PacketLeagueStrength strength;
    strength.init();
    strength.memberId = m->id;
    // Derived from the level alone: a member of level 20 has strength 20000.
    strength.strength = 1000 * m->level;
    call.reply(41720, replyBody(strength));
}

void answerLeagueMail(DemoCall& call) {
    S_DemoLeague* a = ledLeague(call);
    if (!a) return;
    PacketLeagueEmail asked;
    // Only the title is required; a mail with empty content is delivered.
    if (!readRequest(call, asked) || asked.title.empty()) return call.refuse(kErrorBadParameter, "邮件标题不能为空");
    call.reply(41721, BodyWriter());
    // The player is a member too: the mail lands in the own box.
    deliverMail(call.account, kEmailSystem, call.account.roleId, a->name, asked.title, asked.content);
}

void answerLeagueMakeJob(DemoCall& call) {
    S_DemoLeague* a = ledLeague(call);
    if (!a) return;
    S_LeagueMember* m = memberOf(*a, call.intAt(0));
    // Members already at leader or creator rank cannot rise further. This also covers the player,
    // who must hold one of these ranks to get here.
    if (!m || m->job <= kLeagueJobLeader) return call.refuse(kErrorBadParameter, "无法任命该成员");
    m->job = std::max<int32_t>(kLeagueJobLeader, m->job - 1);  // one job up
    PacketLeagueMakeJob made;
    made.init();
    // The reply carries the member's id and the job after the promotion, in that order.
    made.keptFirst = m->id;
    made.keptSecond = m->job;
    call.reply(41722, replyBody(made));
}

}  // namespace demo
