// The alliance replies and pushes: what they write into the alliance model and the player's alliance
// id, and what the open alliance panel does with them.
#include "Network/AppClientLeague.h"
#include "Network/AppServerLeague.h"
#include "Network/ResponseHelpers.h"
#include "Network/ResponseTable.h"
#include "Platform/FloatingTip.h"
#include "Protocol/League/LeagueMessages.h"
#include "System/League/LeagueLayer.h"
#include "System/League/LeagueModels.h"
#include "System/Player/Player.h"
#include "engine/Scene.h"

namespace {

const engine::Color3B kGreen{0, 255, 0};

// Both look for the same tag and differ only in the lookup. Either may give null, which means that
// no panel is open, so callers test the result before using it.
LeagueLayer* directPanel() { return response::direct<LeagueLayer>(kTagLeagueLayer); }
LeagueLayer* searchedPanel() { return response::searched<LeagueLayer>(kTagLeagueLayer); }

// A null node drops the text, so a lookup's result can be passed in untested, as
// onLeagueTechDefaultResponse does.
void tip(engine::Node* node, const std::string& text) {
    if (node) FloatingTip::flyTip(node, text, kGreen, 20.f);
}

// Both the player's and the model's alliance id.
void setOwnLeague(int32_t id) {
    // The two ids are written together so that they cannot drift apart; 0 stands for no alliance.
    Player::getInstance()->allianceId = id;
    LeagueInfo::getInstance()->ownLeagueId = id;
}

}  // namespace

// Each row names the packet type its handler takes, so the type here and the parameter in
// LeagueResponses must change together.
void registerLeagueResponses(ResponseTable& t) {
    t.add<PacketLeagueList, 41701, &LeagueResponses::onLeagueListResponse>();
    t.add<PacketLeagueCheck, 41702, &LeagueResponses::onLeagueCheckResponse>();
    t.add<PacketLeagueCreate, 41703, &LeagueResponses::onLeagueCreateResponse>();
    t.add<PacketLeagueJoin, 41704, &LeagueResponses::onLeagueJoinResponse>();
    t.add<PacketLeagueApply, 41705, &LeagueResponses::onLeagueApplyListResponse>();
    t.add<PacketLeagueAgree, 41706, &LeagueResponses::onLeagueAgreeResponse>();
    t.add<PacketLeagueIconUp, 41707, &LeagueResponses::onLeagueIconUpResponse>();
    t.add<PacketLeagueLeave, 41708, &LeagueResponses::onLeagueLeaveResponse>();
    t.add<PacketLeagueRemove, 41709, &LeagueResponses::onLeagueRemoveResponse>();
    t.add<PacketLeagueMember, 41710, &LeagueResponses::onLeagueMembersResponse>();
    t.add<PacketLeagueIconChange, 41711, &LeagueResponses::onLeagueIconChangeResponse>();
    t.add<PacketLeagueDesChange, 41712, &LeagueResponses::onLeagueDesChangeResponse>();
    t.add<PacketLeagueTechList, 41713, &LeagueResponses::onLeagueTechListResponse>();
    t.add<PacketLeagueTechInfo, 41714, &LeagueResponses::onLeagueTechInfoResponse>();
    t.add<PacketLeagueTechDonate, 41715, &LeagueResponses::onLeagueTechDonateResponse>();
    t.add<PacketLeagueTechDefault, 41716, &LeagueResponses::onLeagueTechDefaultResponse>();
    t.add<PacketLeaguePassed, 41717, &LeagueResponses::onLeaguePassedResponse>();
    t.add<PacketLeagueKicked, 41718, &LeagueResponses::onLeagueKickedResponse>();
    t.add<PacketLeagueOwner, 41719, &LeagueResponses::onLeagueOwnerIdResponse>();
    t.add<PacketLeagueStrength, 41720, &LeagueResponses::onLeagueStrengthResponse>();
    t.add<PacketLeagueMakeJob, 41722, &LeagueResponses::onLeagueMakeJobResponse>();
}

// Fills the model, then refreshes the open panel or, if there is none, opens one. This reply is
// thus also what brings the alliance panel up.
void LeagueResponses::onLeagueListResponse(PacketLeagueList* m) {
    LeagueInfo* li = LeagueInfo::getInstance();
    li->leagueTotal = m->leagueTotal;
    li->listPage = m->replyPage;
    // Counts the entries in this page, while leagueTotal is the server's figure: with a total of
    // 45 and 10 entries received, listCount is 10.
    li->listCount = static_cast<int32_t>(m->entries.size());
    li->leagues = m->entries;
    LeagueLayer* panel = directPanel();
    if (panel) {
        panel->loadSvJoin();
        // The page has arrived and is loaded, so another may be asked for.
        panel->pagingBusy = false;
        panel->tabAnswered();
    } else {
        engine::Node* layer = response::runningLayer();
        // Without a running layer no panel is created, as it would have no parent. The tag it is
        // added under is the one directPanel looks for, so the next list reply refreshes this
        // panel instead of adding a second.
        panel = layer ? LeagueLayer::layer() : nullptr;
        if (!panel) return;
        layer->addChild(panel, 11, kTagLeagueLayer);
        panel->display(true);
    }
    // Runs for a refreshed and for a new panel alike.
    panel->updateLeague(0);
}

// Copies the whole answer into the model before the panel is looked for, so the data is current
// even if the panel is closed.
void LeagueResponses::onLeagueCheckResponse(PacketLeagueCheck* m) {
    LeagueInfo* li = LeagueInfo::getInstance();
    li->checkKind = m->relation;
    li->checkedLeagueId = m->leagueId;
    li->memberCap = m->memberCap;
    li->memberCount = m->memberCount;
    li->badgeText = m->badgeText;
    li->leagueName = m->leagueName;
    li->level = m->level;
    li->description = m->description;
    li->checkKeptText = m->keptText;
    li->leaderName = m->leaderName;
    li->checkKeptValue = m->keptValue;
    li->badgeLevel = m->badgeLevel;
    li->createTime = m->createTime;
    // Relation 0 marks the player's own alliance. For any other value the checked alliance is
    // merely being looked at, and the own id must not change.
    if (m->relation == 0) li->ownLeagueId = m->leagueId;
    LeagueLayer* panel = searchedPanel();
    if (!panel) return;
    if (m->relation == 0) panel->setIsMemberData(m->leagueId);
    // Comes after the membership is set, so the view switches with the new membership in place.
    panel->switchUpdateInfo();
    // The state tab waits on this reply: answered, its time-out must not warn.
    if (panel->currentTab == kLeaguePanelState) panel->tabAnswered();
}

// The new id, name and description are kept even when the panel was closed meanwhile; only the tip
// and the panel's change of view need it open.
void LeagueResponses::onLeagueCreateResponse(PacketLeagueCreate* m) {
    setOwnLeague(m->newId);
    LeagueInfo* li = LeagueInfo::getInstance();
    li->leagueName = m->name;
    li->description = m->description;
    LeagueLayer* panel = searchedPanel();
    if (!panel) return;
    tip(panel, "联盟已创建！");
    panel->createSuccessed();
    panel->setIsMemberData(m->newId);
}

// Joining is only an application: no alliance id is written here. Membership begins when
// onLeaguePassedResponse brings the leader's answer.
void LeagueResponses::onLeagueJoinResponse(PacketLeagueJoin*) {
    LeagueLayer* panel = searchedPanel();
    if (!panel) return;
    tip(panel, "已发送申请!");
    LeagueRequests::get()->sendLeagueCheck(0);
    panel->onTipCancel();
}

// The applicants are replaced as a whole, never merged, so the last reply decides what the panel
// loads.
void LeagueResponses::onLeagueApplyListResponse(PacketLeagueApply* m) {
    LeagueInfo* li = LeagueInfo::getInstance();
    li->applicantTotal = m->count;
    li->applicants = m->applicants;
    if (LeagueLayer* panel = directPanel()) {
        panel->loadSvApply();
        panel->tabAnswered();
    }
}

void LeagueResponses::onLeagueAgreeResponse(PacketLeagueAgree* m) {
    LeagueLayer* panel = directPanel();
    if (!panel) return;
    // A decision of 0 means accepted; any other value means refused, so 1 shows the refusal text.
    tip(panel, m->decision != 0 ? "你已拒绝该玩家的加入请求！" : "你已同意该玩家的加入请求！");
    panel->onHideApplyTip();
    // The handled applicant is not taken out locally. A fresh list is requested, and
    // onLeagueApplyListResponse redraws it.
    LeagueRequests::get()->sendLeagueApplyList();
}

void LeagueResponses::onLeagueIconUpResponse(PacketLeagueIconUp*) {
    LeagueLayer* panel = directPanel();
    if (!panel) return;
    panel->iconUpgradeSuccessed();
    tip(panel, "升级成功！");
}

void LeagueResponses::onLeagueLeaveResponse(PacketLeagueLeave*) {
    // Done before the panel test, so the player's id is cleared even when the panel is closed.
    Player::getInstance()->allianceId = 0;
    LeagueLayer* panel = directPanel();
    if (!panel) return;
    panel->resetInfo();
    tip(panel, "已退出联盟！");
}

void LeagueResponses::onLeagueRemoveResponse(PacketLeagueRemove*) {
    LeagueLayer* panel = directPanel();
    if (!panel) return;
    // The member list is fetched anew instead of being edited here; the answer goes through
    // onLeagueMembersResponse.
    LeagueRequests::get()->sendLeagueMembers();
    panel->onTipInfoCancel();
    tip(panel, "踢出成功！");
}

// Members and job groups are replaced together, which keeps the groups in step with the list they
// came with. The panel is told afterwards that its tab has been answered.
void LeagueResponses::onLeagueMembersResponse(PacketLeagueMember* m) {
    LeagueInfo* li = LeagueInfo::getInstance();
    li->memberTotal = m->count;
    li->members = m->members;
    li->jobGroups = m->jobGroups;
    if (LeagueLayer* panel = searchedPanel()) {
        panel->switchUpdateInfo();
        panel->tabAnswered();
    }
}

// The packet is not read: its arrival alone is the success, and the panel does the rest. The
// description change below works alike.
void LeagueResponses::onLeagueIconChangeResponse(PacketLeagueIconChange*) {
    LeagueLayer* panel = searchedPanel();
    if (!panel) return;
    panel->iconChangeSuccessed();
    tip(panel, "修改成功！");
}

void LeagueResponses::onLeagueDesChangeResponse(PacketLeagueDesChange*) {
    LeagueLayer* panel = searchedPanel();
    if (!panel) return;
    panel->DesChangeSuccessed();
    tip(panel, "修改成功！");
}

// The default technology's id comes with the list and is stored before the panel loads it.
void LeagueResponses::onLeagueTechListResponse(PacketLeagueTechList* m) {
    LeagueInfo* li = LeagueInfo::getInstance();
    li->techTotal = m->count;
    li->defaultTechId = m->defaultTechId;
    li->techs = m->techs;
    if (LeagueLayer* panel = directPanel()) {
        panel->loadSvTech();
        panel->tabAnswered();
    }
}

// Writes the one technology in focus, not its entry in the list that onLeagueTechListResponse
// stored.
void LeagueResponses::onLeagueTechInfoResponse(PacketLeagueTechInfo* m) {
    LeagueInfo* li = LeagueInfo::getInstance();
    li->techId = m->techId;
    li->techLevel = m->level;
    li->techProgress = m->progress;
    if (LeagueLayer* panel = directPanel()) panel->updateTechInfo();
}

// Writes the same three fields as the info reply above, so a donation shows its new level and
// progress without a further request.
void LeagueResponses::onLeagueTechDonateResponse(PacketLeagueTechDonate* m) {
    LeagueInfo* li = LeagueInfo::getInstance();
    li->techId = m->techId;
    li->techLevel = m->level;
    li->techProgress = m->progress;
    LeagueLayer* panel = directPanel();
    if (!panel) return;
    tip(panel, "捐献成功！");
    panel->updateTechInfo();
}

void LeagueResponses::onLeagueTechDefaultResponse(PacketLeagueTechDefault*) { tip(searchedPanel(), "设置成功!"); }

// The alliance's name comes from the peer: it is an argument of the text, never its format.
void LeagueResponses::onLeaguePassedResponse(PacketLeaguePassed* m) {
    // Carries both outcomes: an id above 0 is an acceptance, anything else a refusal. The id is
    // stored before that test, so a refusal with id 0 leaves the player without an alliance.
    setOwnLeague(m->leagueId);
    // The tip goes to the top layer, because the answer can come while the player is on a screen
    // without the alliance panel.
    engine::Node* top = response::topLayer(false);
    if (m->leagueId > 0) {
        tip(top, "申请通过！您已加入联盟:" + m->leagueName);
        // Only an open panel needs the follow-up: its answer reaches onLeagueOwnerIdResponse,
        // which hands the id to the panel.
        if (directPanel())
            LeagueRequests::get()->sendLeagueOwnerId();
    } else {
        tip(top, "联盟:" + m->leagueName + " 拒绝了你的加入申请！");
    }
}

void LeagueResponses::onLeagueKickedResponse(PacketLeagueKicked* m) {
    // Cleared before any panel is looked for, so the removal counts on every screen.
    setOwnLeague(0);
    tip(response::topLayer(false), "您已被踢出当前联盟:" + m->leagueName);
    LeagueLayer* panel = directPanel();
    if (!panel) return;
    // An open panel must leave the member view: it goes to the join view, then learns that there
    // is no alliance, id 0.
    panel->onJoin();
    panel->setIsMemberData(0);
}

// Brings the player, the model and an open panel to the same alliance id.
void LeagueResponses::onLeagueOwnerIdResponse(PacketLeagueOwner* m) {
    setOwnLeague(m->leagueId);
    if (LeagueLayer* panel = searchedPanel()) panel->setIsMemberData(m->leagueId);
}

void LeagueResponses::onLeagueStrengthResponse(PacketLeagueStrength* m) {
    // One slot for whichever member was asked about last; the next reply overwrites it. It is
    // filled before the panel is told which member to show.
    LeagueInfo::getInstance()->memberStrength = m->strength;
    if (LeagueLayer* panel = directPanel()) panel->setPlayerInfo(m->memberId);
}

void LeagueResponses::onLeagueMakeJobResponse(PacketLeagueMakeJob*) {
    LeagueLayer* panel = directPanel();
    if (!panel) return;
    tip(panel, "任命成功！");
    panel->onTipInfoCancel();
    // The jobs have changed on the server, so the members and their job groups are requested
    // again.
    LeagueRequests::get()->sendLeagueMembers();
}
