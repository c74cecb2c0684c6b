// The elite and team dungeons: the elite campaigns and their stages from the account's progress (a
// won elite battle clears its stage and unlocks the next campaign's), and a team dungeon's lobby with
// its teams, which the player creates, joins, leaves, dissolves and starts; an invitation to a team,
// refused or accepted; a member kicked from the player's own team; the team's formations, one made
// active and its figures moved from cell to cell.
#include <algorithm>

#include "DemoEliteArena.h"
#include "DemoMenuRequests.h"
#include "DemoProtocol.h"
#include "Protocol/Dungeon/DungeonMessages.h"

namespace demo {
namespace {

// Stamina price of one elite battle. The stage detail (42204) shows it and answerEliteBattle
// charges it, so both follow this one value.
constexpr int32_t kEliteStamina = 10;
// The most members a team can hold: joinTeam refuses once the count has reached this.
constexpr int32_t kTeamRoom = 3;
// One fixed id is enough for the player's own team: creating is refused while they are in a team,
// and leaveTeam removes the old one before another can be made.
constexpr int32_t kOwnTeamId = 900;
constexpr int32_t kStartSeconds = 30;
constexpr int32_t kTeamBattleRecord = 7101;

bool dungeonOpen(const S_DemoAccount& account, int32_t dungeonId) {
    const auto& open = account.menu.openDungeons;
    return std::find(open.begin(), open.end(), dungeonId) != open.end();
}

// The team list of a dungeon's lobby (42005).
void replyTeams(DemoCall& call, int32_t dungeonId) {
    BodyWriter b;
    const auto& teams = call.account.menu.teams;
    // The row count goes out before the rows, so this filter has to match the one in the loop
    // below.
    b.i32(dungeonId).i32(static_cast<int32_t>(std::count_if(
        teams.begin(), teams.end(), [&](const S_DemoTeam& t) { return t.dungeonId == dungeonId; })));
    for (const S_DemoTeam& t : teams) {
        if (t.dungeonId != dungeonId) continue;
        // Members, room, the leader's level and power, then the condition.
        b.i32(t.id).str(t.leaderName + "的战队").i32(t.members).i32(kTeamRoom).i32(20).i32(3000).i32(0).str("");
    }
    call.reply(42005, b);
}

// The member list of the player's team (42004): the leader, then the player when it is not theirs.
void replyMembers(DemoCall& call, const S_DemoTeam& team) {
    const bool own = team.leaderId == call.account.roleId;
    BodyWriter b;
    // The last int is the number of member rows that follow: one in the player's own team, two in
    // somebody else's. Change it together with the rows below.
    b.i32(0).i32(0).i32(team.leaderId).i32(own ? 0 : kStartSeconds).i32(own ? 1 : 2);
    b.i32(team.leaderId).str(team.leaderName).i32(0).i32(0).i32(1).i32(0);
    if (!own) b.i32(call.account.roleId).str(call.account.roleName).i32(0).i32(0).i32(1).i32(0);
    call.reply(42004, b);
}

// Callers read null as "in no team"; leaveTeam sets the stored id to 0.
S_DemoTeam* ownTeam(DemoCall& call) { return call.account.menu.team(call.account.menu.ownTeam); }

// Null for an id that no formation has; the callers refuse the request then.
S_DemoTeamFormation* teamFormation(DemoCall& call, int32_t id) {
    return findBy(call.account.menu.teamFormations, &S_DemoTeamFormation::id, id);
}

// The seat of a formation's cell (1..9), or null for an empty one.
S_DemoTeamSeat* seatAt(S_DemoTeamFormation& f, int32_t slot) { return findBy(f.seats, &S_DemoTeamSeat::slot, slot); }

// A cell as the move reply tells it (0-based in the record, empty: no member).
PacketMFBEmbattle::S_Seat seatReply(S_DemoTeamFormation& f, int32_t slot) {
    const S_DemoTeamSeat* s = seatAt(f, slot);
    return s ? PacketMFBEmbattle::S_Seat{slot - 1, s->memberId, s->heroId, s->memberName}
             : PacketMFBEmbattle::S_Seat{slot - 1, 0, 0, ""};
}

// Joining a waiting team (22004, 22013): refused when the player is in one, the team is gone or full.
S_DemoTeam* joinTeam(DemoCall& call) {
    // The body holds the dungeon id at 0 and the team id at 4, and the team must belong to that
    // dungeon. On null the refusal has already gone out, so the callers send nothing more.
    S_DemoTeam* team = call.account.menu.team(call.intAt(4));
    if (ownTeam(call) || !team || team->dungeonId != call.intAt(0) || team->members >= kTeamRoom) {
        call.refuse(kErrorBadParameter, "无法加入该战队");
        return nullptr;
    }
    // The count and the player's team id change together; leaveTeam undoes both.
    ++team->members;
    call.account.menu.ownTeam = team->id;
    return team;
}

// Leaving the team; the player's own team is gone with them.
void leaveTeam(DemoCall& call, S_DemoTeam& team) {
    call.account.menu.ownTeam = 0;
    if (team.leaderId == call.account.roleId) {
        std::erase_if(call.account.menu.teams, [&](const S_DemoTeam& t) { return t.id == team.id; });
    } else {
        --team.members;
    }
}

}  // namespace

void answerEliteCampaigns(DemoCall& call) {
    BodyWriter b;
    const auto& elites = call.account.menu.elites;
    b.i32(static_cast<int32_t>(elites.size()));
    for (const S_DemoElite& e : elites) b.i32(e.id).i32(e.openState);
    call.reply(42201, b);
}

// Each campaign record carries a single stage, whose id comes from stageId(). An unknown campaign
// is refused.
void answerEliteStages(DemoCall& call) {
    const S_DemoElite* e = call.account.menu.elite(call.intAt(0));
    if (!e) return call.refuse(kErrorBadParameter);
    BodyWriter b;
    // The campaign's own flag has two values, 2 once its stage is cleared and 1 before, while the
    // stage state at the end is sent as stored.
    b.i32(e->id).i32(e->stageState >= 2 ? 2 : 1).i32(1).i32(e->stageId()).i32(e->stageState);
    call.reply(42202, b);
}

// Gives the stage data of all campaigns in one reply, including those that are not open yet.
void answerEliteAll(DemoCall& call) {
    BodyWriter b;
    const auto& elites = call.account.menu.elites;
    b.i32(static_cast<int32_t>(elites.size()));
    for (const S_DemoElite& e : elites) b.i32(e.id).i32(e.openState).i32(1).i32(e.stageId()).i32(e.stageState);
    call.reply(42206, b);
}

void answerEliteDetail(DemoCall& call) {
    const S_DemoElite* e = call.account.menu.elite(call.intAt(0));
    // The campaign id at 0 and the stage id at 4 must agree, so a stage of another campaign is
    // refused.
    if (!e || e->stageId() != call.intAt(4)) return call.refuse(kErrorBadParameter);
    BodyWriter b;
    b.i32(e->id).i32(e->stageId()).i32(kEliteStamina).i32(e->stageState >= 2 ? 2 : 1).i32(0).i32(0);
    b.i32(1).i32(100001).i32(1);
    call.reply(42204, b);
}

void answerEliteBattle(DemoCall& call) {
    auto& elites = call.account.menu.elites;
    S_DemoElite* e = call.account.menu.elite(call.intAt(0));
    // Both the campaign and its stage must be open. A cleared stage (state 2) passes too, so it
    // can be fought again for the same stamina.
    if (!e || e->stageId() != call.intAt(4) || e->openState <= 0 || e->stageState <= 0)
        return call.refuse(kErrorBadParameter, "关卡尚未开启");
    if (call.account.stamina < kEliteStamina) return call.refuse(kErrorNotEnoughStamina);
    // Charged only after every check has passed, so a refused battle costs nothing.
    call.account.stamina -= kEliteStamina;
    // Sends the battle record and then its results through the replier. The request's id and body
    // go along unchanged because answerEliteArena picks the battle by that id.
    answerEliteArena(call.id, call.body, call.account.roleId, call.account.roleName.c_str(), replier(call));
    // Only the first win gets in here: state 1 becomes 2, and a repeat finds 2 already and unlocks
    // nothing. The battle has no losing outcome.
    if (e->stageState < 2) {
        e->stageState = 2;
        // The pointer difference gives the campaign's index, which relies on e pointing into this
        // same vector. For the last campaign, next equals the size and nothing is unlocked.
        const size_t next = static_cast<size_t>(e - elites.data()) + 1;
        // Only a locked campaign is opened, so one already open or cleared keeps its progress.
        if (next < elites.size() && elites[next].stageState <= 0) {
            elites[next].openState = 1;
            elites[next].stageState = 1;
            PacketSFBUnlock unlock;
            unlock.init();
            unlock.campaignId = elites[next].id;
            unlock.stageId = elites[next].stageId();
            call.reply(42205, replyBody(unlock));
        }
    }
    // Comes last, after the stamina charge and any unlock.
    call.pushFigures();
}

void answerTeamDetail(DemoCall& call) {
    const int32_t dungeonId = call.intAt(0);
    const S_DemoTeam* own = ownTeam(call);
    // A player in a team of another dungeon counts as being in no team here and gets no member
    // list.
    const bool inTeam = own && own->dungeonId == dungeonId;
    BodyWriter b;
    b.i32(dungeonId).i32(dungeonOpen(call.account, dungeonId) ? 1 : 0).i32(0).i32(0).i32(kTeamRoom).i32(0).i32(0);
    b.i32(inTeam ? 1 : 0).i32(2).i32(100001).i32(2).i32(100003).i32(1);
    call.reply(42002, b);
    // The lobby needs up to three replies in this order: the dungeon (42002), its teams (42005)
    // and, for a member, the player's team (42004).
    replyTeams(call, dungeonId);
    if (inTeam) replyMembers(call, *own);
}

void answerTeamCreate(DemoCall& call) {
    const int32_t dungeonId = call.intAt(0);
    if (!dungeonOpen(call.account, dungeonId)) return call.refuse(kErrorBadParameter, "副本尚未开启");
    if (ownTeam(call)) return call.refuse(kErrorBadParameter, "你已在战队中");
    // The team starts with one member, its leader. The leader id is the player's role id, which is
    // how later requests tell an own team from a joined one.
    call.account.menu.teams.push_back({kOwnTeamId, dungeonId, call.account.roleId, call.account.roleName, 1});
    call.account.menu.ownTeam = kOwnTeamId;
    call.reply(42003, BodyWriter());
    // back() is the team added just above, so nothing may be added to the list in between.
    replyMembers(call, call.account.menu.teams.back());
}

void answerTeamJoin(DemoCall& call) {
    if (S_DemoTeam* team = joinTeam(call)) {
        call.reply(42019, BodyWriter());
        replyMembers(call, *team);
    }
}

void answerTeamAccept(DemoCall& call) {
    if (S_DemoTeam* team = joinTeam(call)) {
        // With the invitation cleared, a later refusal of it is answered as expired.
        call.account.menu.invitedTeam = 0;
        PacketMFBAccept accepted;
        accepted.init();
        accepted.dungeonId = team->dungeonId;
        call.reply(42020, replyBody(accepted));
        replyMembers(call, *team);
    }
}

// Open to any member. When the leader quits, leaveTeam removes the whole team, just as dissolving
// does.
void answerTeamQuit(DemoCall& call) {
    S_DemoTeam* team = ownTeam(call);
    if (!team) return call.refuse(kErrorBadParameter, "你不在战队中");
    leaveTeam(call, *team);
    call.reply(42006, BodyWriter());
}

void answerTeamDissolve(DemoCall& call) {
    S_DemoTeam* team = ownTeam(call);
    if (!team || team->leaderId != call.account.roleId) return call.refuse(kErrorBadParameter, "只有队长可以解散战队");
    // The check above made sure the player leads the team, so this takes the branch that removes
    // it.
    leaveTeam(call, *team);
    call.reply(42009, BodyWriter());
}

void answerTeamStart(DemoCall& call) {
    S_DemoTeam* team = ownTeam(call);
    if (!team) return call.refuse(kErrorBadParameter, "你不在战队中");
    PacketMFBStart start;
    start.init();
    start.mailId = kTeamBattleRecord;
    // Everything needed from the team is copied before leaveTeam, which may erase the record this
    // pointer refers to.
    start.dungeonId = team->dungeonId;
    leaveTeam(call, *team);
    call.reply(42021, replyBody(start));
}

// Any member may invite, not just the leader. No state changes: the reply only describes the team
// and names the player as inviter.
void answerTeamInvite(DemoCall& call) {
    const S_DemoTeam* team = ownTeam(call);
    if (!team) return call.refuse(kErrorBadParameter, "你不在战队中");
    PacketMFBInvite invite;
    invite.init();
    invite.dungeonId = team->dungeonId;
    invite.teamId = team->id;
    invite.inviter = call.account.roleName;
    call.reply(42014, replyBody(invite));
}

void answerTeamRefuse(DemoCall& call) {
    auto& menu = call.account.menu;
    PacketMFBRefuse refused;
    // Team and dungeon must both match the pending invitation. The separate test for 0 keeps a
    // request with team id 0 from matching when no invitation is pending.
    if (!readRequest(call, refused) || menu.invitedTeam == 0 || refused.teamId != menu.invitedTeam ||
        refused.dungeonId != menu.invitedDungeon)
        return call.refuse(kErrorBadParameter, "邀请已失效");
    menu.invitedTeam = 0;
    menu.invitedDungeon = 0;
    call.reply(42017, BodyWriter());
}

void answerTeamKick(DemoCall& call) {
    S_DemoTeam* team = ownTeam(call);
    if (!team || team->leaderId != call.account.roleId) return call.refuse(kErrorBadParameter, "只有队长可以踢人");
    // A count of 1 means only the leader is left, so the count cannot drop below 1 here, and
    // leaders cannot kick themselves.
    if (team->members <= 1 || call.intAt(0) == call.account.roleId)
        return call.refuse(kErrorBadParameter, "队伍中没有该成员");
    --team->members;
    replyMembers(call, *team);
}

// Nothing is stored about being in the lobby, so leaving it is only acknowledged.
void answerTeamLobbyLeft(DemoCall& call) { call.reply(42018, BodyWriter()); }

void answerTeamFormations(DemoCall& call) {
    const auto& menu = call.account.menu;
    BodyWriter b;
    b.i32(static_cast<int32_t>(menu.teamFormations.size()));
    for (const S_DemoTeamFormation& f : menu.teamFormations) {
        b.i32(f.id).i32(f.level).i32(f.id == menu.activeTeamFormation ? 1 : 0).i32(f.power);
        b.i32(static_cast<int32_t>(f.seats.size()));
        // Slots go out as stored, 1 to 9, unlike in the move reply, where seatReply counts from 0.
        for (const S_DemoTeamSeat& s : f.seats) b.i32(s.slot).i32(s.memberId).i32(s.heroId).str(s.memberName);
    }
    call.reply(42010, b);
}

void answerTeamFormationActive(DemoCall& call) {
    PacketMFBActiveEb active;
    // The id must name an existing formation before it is stored, since the formation list marks
    // the active one by comparing ids.
    if (!readRequest(call, active) || !teamFormation(call, active.embattleId)) return call.refuse(kErrorBadParameter);
    call.account.menu.activeTeamFormation = active.embattleId;
    call.reply(42011, replyBody(active));
}

void answerTeamFormationMove(DemoCall& call) {
    // One packet serves both ways: the request fills the formation id and the two slots, and the
    // lines at the end add the seats and the power for the reply.
    PacketMFBEmbattle move;
    if (!readRequest(call, move)) return call.refuse(kErrorBadParameter);
    S_DemoTeamFormation* f = teamFormation(call, move.embattleId);
    const auto inGrid = [](int32_t slot) { return slot >= 1 && slot <= 9; };
    // Dropping a figure on its own cell is refused along with slots outside 1 to 9.
    if (!f || !inGrid(move.fromSlot) || !inGrid(move.toSlot) || move.fromSlot == move.toSlot)
        return call.refuse(kErrorBadParameter);
    S_DemoTeamSeat* from = seatAt(*f, move.fromSlot);
    if (!from) return call.refuse(kErrorBadParameter, "该位置没有武将");
    // The figure goes to the cell dropped on; one standing there takes its old cell.
    if (S_DemoTeamSeat* to = seatAt(*f, move.toSlot)) to->slot = move.fromSlot;
    // Both seats were looked up before this line. Setting this slot first would leave two figures
    // on the target cell, and the lookup could return the wrong one. Example: moving 2 to 5 with a
    // figure on 5 sends that one to 2, then this one to 5.
    from->slot = move.toSlot;
    // Read after the swap, so first is the cell that was left (now empty or holding the other
    // figure) and second is the target cell. For a move from 2 to 5 they are sent as cells 1 and
    // 4.
    move.first = seatReply(*f, move.fromSlot);
    move.second = seatReply(*f, move.toSlot);
    move.power = f->power;
    call.reply(42012, replyBody(move));
}

}  // namespace demo
