// Replies and pushes of the team and elite dungeons: they drive the dungeon list, the lobby, the
// hero pick and the team formation, and fill the elite progress of the campaign model.
#include <string>

#include "Common/MainUINewLayer.h"
#include "Common/TipsSmall.h"
#include "Config/CampaignTables.h"
#include "Network/AppClientDungeon.h"
#include "Network/AppServerBattle.h"
#include "Network/AppServerDungeon.h"
#include "Network/AppServerMail.h"
#include "Network/ResponseHelpers.h"
#include "Network/ResponseTable.h"
#include "Platform/FloatingTip.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformLayer.h"
#include "Platform/TouchSwitch.h"
#include "Protocol/Dungeon/DungeonMessages.h"
#include "System/Battle/Battle.h"
#include "System/Campaign/Campaign.h"
#include "System/Campaign/MFBDetail.h"
#include "System/Campaign/MFBEmbattle.h"
#include "System/Campaign/MFBList.h"
#include "System/Campaign/MFBScene.h"
#include "System/Campaign/MFBSet.h"
#include "System/Campaign/SFBDetailLayer.h"
#include "System/Campaign/SFBListLayer.h"
#include "System/Campaign/SFBScene.h"
#include "System/Chat/ChatLayer.h"
#include "System/Hometown/HomeUINewLayer.h"
#include "System/Hometown/HometownScene.h"
#include "System/League/LeagueLayer.h"
#include "System/Mail/EmailLayer.h"
#include "System/Player/Player.h"
#include "engine/Director.h"

// Each row ties a message class and a message number to the handler that receives it. The class in
// the row has to match the handler's parameter type, so change both together.
void registerDungeonResponses(ResponseTable& t) {
    t.add<PacketMFBList, 42001, &DungeonResponses::onMFBListResponse>();
    t.add<PacketMFBDetail, 42002, &DungeonResponses::onMFBDetailResponse>();
    t.add<PacketMFBCreate, 42003, &DungeonResponses::onMFBCreateResponse>();
    t.add<PacketMFBMemer, 42004, &DungeonResponses::onMFBMemberResponse>();
    t.add<PacketMFBTeam, 42005, &DungeonResponses::onMFBTeamResponse>();
    t.add<PacketMFBQuit, 42006, &DungeonResponses::onMFBQuitResponse>();
    // Two message numbers share this class and handler, so both end in the same tip and lobby
    // reload.
    t.add<PacketMFBKicked, 42007, &DungeonResponses::onMFBKickedResponse>();
    t.add<PacketMFBKicked, 42008, &DungeonResponses::onMFBKickedResponse>();
    t.add<PacketMFBDissolution, 42009, &DungeonResponses::onMFBDissolutionResponse>();
    t.add<PacketMFBView, 42010, &DungeonResponses::onMFBViewEmbattleResponse>();
    t.add<PacketMFBActiveEb, 42011, &DungeonResponses::onMFBActiveEmbattleResponse>();
    t.add<PacketMFBEmbattle, 42012, &DungeonResponses::onMFBEmbattleResponse>();
    t.add<PacketMFBInvite, 42014, &DungeonResponses::onMFBInviteResponse>();
    t.add<PacketMFBRefuse, 42017, &DungeonResponses::onMFBInviteRefuseResponse>();
    t.add<Packet, 42018, &DungeonResponses::onMFBUpdateResponse>();
    t.add<PacketMFBJoin, 42019, &DungeonResponses::onMFBJoinResponse>();
    t.add<PacketMFBAccept, 42020, &DungeonResponses::onMFBInviteAcceptResponse>();
    t.add<PacketMFBStart, 42021, &DungeonResponses::onMFBStartResponse>();
    t.add<PacketSFBCamp, 42201, &DungeonResponses::onSFBCampResponse>();
    t.add<PacketSFBList, 42202, &DungeonResponses::onSFBListResponse>();
    t.add<PacketSFBDetail, 42204, &DungeonResponses::onSFBDetailResponse>();
    t.add<PacketSFBUnlock, 42205, &DungeonResponses::onSFBUnlockResponse>();
    t.add<PacketSFBAll, 42206, &DungeonResponses::onSFBAllResponse>();
}

namespace {

constexpr float kLoadingTimeout = 10.f;
const engine::Color3B kRed{255, 0, 0};

// The game state, not the class of the running scene, decides which replies apply.
bool inState(E_GameState state) { return Player::getInstance()->gameState == state; }
bool inMFB() { return inState(kGameStateMFB); }
// Loading counts as battle, so an invitation or a start notice cannot interrupt a battle that is
// still being prepared.
bool inBattle() { return inState(kGameStateBattleLoading) || inState(kGameStateBattle); }

void tipOnScreen(const std::string& text, float size) {
    if (engine::Node* layer = response::runningLayer()) FloatingTip::flyTip(layer, text, kRed, size);
}

// The dungeon list under the running layer, in the team-dungeon scene only.
MFBList* dungeonList() {
    // Outside the team-dungeon state the search is skipped and the result is null, so callers need
    // only one null check for both the wrong scene and a missing list.
    if (!inMFB()) return nullptr;
    return response::searched<MFBList>(kTagMFBList);
}

// The lobby under the dungeon list.
MFBDetail* lobby() {
    // Null when the state is wrong, when the list is missing or when the list has no lobby open.
    MFBList* list = dungeonList();
    return list ? list->getDetail() : nullptr;
}

// The running layer's notice that the feature is not open: tip, busy mark cleared, spinner
// hidden, touch back on.
void notOpen(const std::string& text) {
    engine::Node* layer = response::runningLayer();
    if (!layer) return;
    FloatingTip::flyTip(layer, text, kRed, 20.f);
    // The busy mark exists only on the home scene; on another layer the cast gives null and the
    // remaining steps still run.
    if (auto* home = dynamic_cast<HometownScene*>(layer)) home->awaitingReply = false;
    response::hideLoading(layer, 0);
    TouchSwitch::setAcceptTouch(layer, true, true);
}

// Touch handlers are dropped before the switch, so the outgoing scene's registered handlers get no
// more touches from the dispatcher.
void openScene(engine::Scene* scene) {
    engine::Director::getInstance()->getTouchDispatcher()->removeAllHandlers();
    response::replaceScene(scene);
}

// The team battle's set-up: music and background from the dungeon's row, then the record.
void startTeamBattle(int dungeonId, int mailId) {
    // Passes 0 as the second argument, where accepting an invitation passes the dungeon's id.
    Campaign::getInstance()->storeCampLevel(-1, 0, false, false);
    Battle* battle = Battle::getInstance();
    battle->battleType = kBattleTypeMFB;
    ConfigMFB* table = ConfigMFB::getInstance();
    // With no table or no matching row, the music and background fields keep their earlier values
    // and the record is still requested.
    if (const MFBItem* row = table ? table->getItem(dungeonId) : nullptr) {
        battle->battleMusic = row->battle_sound;
        battle->background = row->scene;
        battle->backgroundSheet = row->plistBg;
    }
    // The request goes out last, so the battle type, music and background are already set when its
    // answer arrives.
    MailRequests::get()->sendWarEmail(mailId, 0);
}

// The confirm dialog of the invitation and the battle start: none while one is open; the HUDs stop
// taking touches, or the scene's layer when the top layer is a HUD.
void presentConfirm(bool recursiveTop, const std::function<void(TipsSmall*)>& choose) {
    // The shared tag means that an open dialog of this class blocks a new one, whatever its type;
    // the later notice is dropped, not queued.
    if (response::findSearched(kTagTipsSmall)) return;
    engine::Node* top = response::topLayer(recursiveTop);
    engine::Node* screen = response::runningLayer();
    if (!top || !screen) return;
    // When a HUD is on top, the running layer is switched off as a whole. Otherwise the two HUDs
    // are looked up and switched off one by one, and either may be absent.
    if (dynamic_cast<HomeUINewLayer*>(top) || dynamic_cast<MainUINewLayer*>(top)) {
        TouchSwitch::setAcceptTouch(screen, false, true);
    } else {
        if (engine::Node* home = screen->getChildByTag(kTagHomeUINewLayer)) TouchSwitch::setAcceptTouch(home, false, true);
        if (engine::Node* menu = NodeHelpers::getChildByTag(screen, kTagMainUINewLayer, true))
            TouchSwitch::setAcceptTouch(menu, false, true);
    }
    TipsSmall* dialog = TipsSmall::layer();
    if (!dialog) return;
    // The callback runs at once, before this function returns, which is why callers may capture
    // their locals by reference. It fills the dialog before it is attached.
    choose(dialog);
    // The switch also reaches children, so the dialog is added only afterwards; attached earlier,
    // it would stop taking touches along with its host.
    TouchSwitch::setAcceptTouch(top, false, true);
    top->addChild(dialog, 0, kTagTipsSmall);
}

}  // namespace

// ---- team dungeons

void DungeonResponses::onMFBListResponse(PacketMFBList* m) {
    // An empty list means the feature is closed: the player stays on the current screen and gets
    // it back usable.
    if (m->count <= 0) {
        notOpen("多人副本未开启");
        return;
    }
    // Already in the scene, so the list is refilled in place instead of building a second scene.
    if (inMFB()) {
        if (MFBList* list = dungeonList()) list->initWithData(m->values[0], m->values[1], m->count, m->entries.data());
        return;
    }
    engine::Director::getInstance()->getTouchDispatcher()->removeAllHandlers();
    engine::Scene* scene = MFBScene::scene();
    // The new scene is not running yet, so dungeonList() could not find its list; it is reached
    // through the scene's first child. The count check guards childAt(0) on an empty scene.
    if (auto* content = scene->childrenCount() ? dynamic_cast<MFBScene*>(scene->childAt(0)) : nullptr)
        if (MFBList* list = content->getList()) list->initWithData(m->values[0], m->values[1], m->count, m->entries.data());
    response::replaceScene(scene);
}

void DungeonResponses::onMFBDetailResponse(PacketMFBDetail* m) {
    // The player has left the scene while the reply was on its way. The server is asked to remove
    // them from the lobby, and neither the lobby state nor a screen is touched. The member and
    // team replies do the same.
    if (!inMFB()) {
        DungeonRequests::get()->sendMFBRemove();
        return;
    }
    // This reply resets the lobby state, including the creating or joining value set by a member
    // reply. It is stored even if no lobby is open to draw.
    Player::getInstance()->mfbLobbyState = m->inTeam ? kMFBLobbyOwnTeam : kMFBLobbyNone;
    if (MFBDetail* detail = lobby())
        detail->initWithLevel(m->dungeonId, m->open ? 1 : 0, 0, m->maxMembers, m->rewardCount, m->rewards.data());
}

void DungeonResponses::onMFBMemberResponse(PacketMFBMemer* m) {
    if (!inMFB()) {
        DungeonRequests::get()->sendMFBRemove();
        return;
    }
    Player* player = Player::getInstance();
    // The leader's id tells the two roles apart: with leaderId 7, player 7 gets the creating state
    // and player 9 the joining state.
    player->mfbLobbyState = m->leaderId == player->playerId ? kMFBLobbyCreating : kMFBLobbyJoining;
    if (MFBDetail* detail = lobby()) detail->updateMembers(m->count, m->members.data(), m->seconds);
}

void DungeonResponses::onMFBTeamResponse(PacketMFBTeam* m) {
    if (!inMFB()) {
        DungeonRequests::get()->sendMFBRemove();
        return;
    }
    MFBDetail* detail = lobby();
    if (!detail) return;
    // The teams belong to a dungeon other than the one on display, so they are not drawn and the
    // server is asked to remove the player. With no lobby open, the message is simply dropped.
    if (detail->dungeonId != m->dungeonId) {
        DungeonRequests::get()->sendMFBRemove();
        return;
    }
    detail->updateTeams(m->count, m->teams.data());
}

// Only closes the hero pick, if one is open; the message's content is not read. The members are
// drawn by onMFBMemberResponse.
void DungeonResponses::onMFBCreateResponse(PacketMFBCreate*) {
    if (MFBDetail* detail = lobby())
        if (MFBSet* pick = detail->getPick()) pick->onClose(nullptr, 0);
}

// Ends like the create reply: joining also goes through the hero pick, which has done its work.
void DungeonResponses::onMFBJoinResponse(PacketMFBJoin*) {
    if (MFBDetail* detail = lobby())
        if (MFBSet* pick = detail->getPick()) pick->onClose(nullptr, 0);
}

namespace {
// Brings the lobby back to its state without a team: hides nodeQBoard, restores touch and asks for
// the detail again. The detail reply then resets the stored lobby state and redraws.
void reloadLobby() {
    MFBDetail* detail = lobby();
    if (!detail) return;
    if (detail->nodeQBoard) detail->nodeQBoard->setVisible(false);
    TouchSwitch::setAcceptTouch(detail, true, true);
    DungeonRequests::get()->sendMFBDetail(detail->dungeonId);
}
}  // namespace

void DungeonResponses::onMFBQuitResponse(PacketMFBQuit*) { reloadLobby(); }

void DungeonResponses::onMFBDissolutionResponse(PacketMFBDissolution*) {
    // The tip needs only a running layer, so it appears even when no lobby is open and the reload
    // does nothing.
    tipOnScreen("多人副本战队已解散", 12.f);
    reloadLobby();
}

// Asks for the detail as reloadLobby() does, but leaves nodeQBoard and the touch state as they
// are.
void DungeonResponses::onMFBKickedResponse(PacketMFBKicked*) {
    tipOnScreen("你被踢出多人副本战队", 12.f);
    if (MFBDetail* detail = lobby()) DungeonRequests::get()->sendMFBDetail(detail->dungeonId);
}

void DungeonResponses::onMFBViewEmbattleResponse(PacketMFBView* m) {
    MFBDetail* detail = lobby();
    if (!detail) return;
    // An open panel is reused and refilled, so a repeated reply does not stack a second one under
    // the same tag.
    auto* panel = dynamic_cast<MFBEmbattle*>(detail->getChildByTag(kTagMFBEmbattle));
    const bool created = panel == nullptr;
    if (created) panel = MFBEmbattle::layer();
    if (!panel) return;
    panel->embattleCount = m->count;
    panel->activeId = m->activeId;
    // The selection starts on the active formation, also in a reused panel where another one was
    // selected.
    panel->selectedId = m->activeId;
    panel->setEmbattle(m->embattles);
    // Runs after the count, ids and formations are in place, since the view is built from them.
    panel->setupView();
    TouchSwitch::setAcceptTouch(detail, false, true);
    // A panel already in the lobby went off with it.
    TouchSwitch::setAcceptTouch(panel, true, true);
    // True for every lobby state except kMFBLobbyOwnTeam, which the detail reply sets for a player
    // already in a team.
    panel->setViewType(Player::getInstance()->mfbLobbyState != kMFBLobbyOwnTeam);
    // Only a new panel is attached; adding a reused one again would give it a second parent link.
    if (created) detail->addChild(panel, 0, kTagMFBEmbattle);
}

void DungeonResponses::onMFBActiveEmbattleResponse(PacketMFBActiveEb* m) {
    MFBDetail* detail = lobby();
    auto* panel = detail ? dynamic_cast<MFBEmbattle*>(detail->getChildByTag(kTagMFBEmbattle)) : nullptr;
    if (!panel) return;
    panel->activeId = m->embattleId;
    // Selecting the current row again refreshes the panel for the new active id without moving the
    // selection.
    panel->setCurrSelect(panel->selectedRow);
}

void DungeonResponses::onMFBEmbattleResponse(PacketMFBEmbattle* m) {
    MFBDetail* detail = lobby();
    auto* panel = detail ? dynamic_cast<MFBEmbattle*>(detail->getChildByTag(kTagMFBEmbattle)) : nullptr;
    // The formation comes from the open panel, not from the player model, so without a panel the
    // change is dropped.
    Embattle* embattle = panel ? panel->getEmbattle(m->embattleId) : nullptr;
    if (!embattle) return;
    // One message carries up to two seat changes, which lets a swap arrive as a single update.
    for (const PacketMFBEmbattle::S_Seat* seat : {&m->first, &m->second}) {
        // A slot outside 0 to kSeats - 1 is skipped on its own: with slots -1 and 0, only slot 0
        // is written. The power and the redraw follow either way.
        if (seat->slot < 0 || seat->slot >= Embattle::kSeats) continue;
        embattle->setWarrior(seat->slot, seat->heroId);
        embattle->setMember(seat->slot, seat->memberId, seat->memberName);
    }
    embattle->setPower(m->power);
    panel->updateCurrEmbattle();
}

void DungeonResponses::onMFBInviteResponse(PacketMFBInvite* m) {
    // Invitations are dropped during a battle and while the player is already in the team-dungeon
    // scene.
    if (inBattle() || inMFB()) return;
    engine::Node* top = response::popupHost();
    // An open confirm dialog or hero pick on top also turns the invitation away, even if the host
    // would admit a popup.
    if (!response::admitsPopup(top) || dynamic_cast<TipsSmall*>(top) || dynamic_cast<MFBSet*>(top)) return;
    const int dungeon = m->dungeonId;
    const int team = m->teamId;
    const std::string inviter = m->inviter;
    const std::string name = m->dungeonName;
    presentConfirm(false, [&](TipsSmall* dialog) {
        dialog->tipArg1 = dungeon;
        dialog->tipArg2 = team;
        dialog->inviteLine1 = inviter;
        dialog->inviteLine2 = name;
        // The type is set last, once the ids and both text lines are filled in.
        dialog->setTipType(kTipSmallMFBInvite);
    });
}

void DungeonResponses::onMFBInviteAcceptResponse(PacketMFBAccept* m) {
    Campaign* model = Campaign::getInstance();
    if (!inMFB()) {
        // Outside the scene the dungeon's id is kept in the campaign model and the list is
        // requested; onMFBListResponse then opens the scene. The loading indicator covers the
        // wait.
        model->storeCampLevel(-1, m->dungeonId, false, false);
        BattleRequests::get()->sendMFBList();
        if (auto* layer = response::running<PlatformLayer>()) layer->displayLoading(kLoadingTimeout, true, engine::Point());
        return;
    }
    MFBList* list = dungeonList();
    if (!list) return;
    // Any lobby still open is closed first, because the accepted dungeon may be a different one.
    if (MFBDetail* detail = list->getDetail()) detail->onClose(nullptr, 0);
    if (engine::Node* screen = response::runningLayer()) TouchSwitch::setAcceptTouch(screen, false, true);
    // A visible list at the origin is ready for use, so the detail can be requested directly.
    // Otherwise the list is closed, the id stored and the list requested afresh.
    if (list->isVisible() && list->getPosition() == engine::Point(0, 0)) {
        DungeonRequests::get()->sendMFBDetail(m->dungeonId);
        return;
    }
    list->onClose(nullptr, 0);
    model->storeCampLevel(-1, m->dungeonId, false, false);
    BattleRequests::get()->sendMFBList();
}

void DungeonResponses::onMFBStartResponse(PacketMFBStart* m) {
    if (inBattle()) return;
    // In the scene the battle starts without asking; anywhere else outside battle the player
    // confirms first.
    if (inMFB()) {
        startTeamBattle(m->dungeonId, m->mailId);
        return;
    }
    const int dungeon = m->dungeonId;
    const int mail = m->mailId;
    presentConfirm(true, [&](TipsSmall* dialog) {
        // The fields depend on the dialog type: here tipArg1 is the mail id and tipValue the
        // dungeon, while an invitation puts the dungeon in tipArg1.
        dialog->tipArg1 = mail;
        dialog->tipValue = dungeon;
        dialog->setTipType(kTipSmallMFBStart);
    });
}

void DungeonResponses::onMFBInviteRefuseResponse(PacketMFBRefuse*) {}
// The answer to leaving the lobby on the server has no class of its own.
void DungeonResponses::onMFBUpdateResponse(Packet*) {}

// ---- elite dungeon

void DungeonResponses::onSFBCampResponse(PacketSFBCamp* m) {
    if (m->count < 1) {
        notOpen("精英副本未开启");
        return;
    }
    // The count doubles as the stored figure and is set before the scene is created, so it can be
    // read while building.
    Player::getInstance()->eliteDungeonFigure = m->count;
    openScene(SFBScene::scene());
}

void DungeonResponses::onSFBAllResponse(PacketSFBAll* m) {
    // The model is filled before the scene is built, so the scene does not start from old
    // progress.
    Campaign::getInstance()->setSFBData(m->campaigns, m->highest);
    openScene(SFBScene::scene());
}

void DungeonResponses::onSFBListResponse(PacketSFBList* m) {
    // A late reply is ignored once the player has left the elite scene.
    if (!inState(kGameStateSFB)) return;
    if (SFBListLayer* list = response::searched<SFBListLayer>(kTagStageList))
        list->initWithCampaign(m->campaignId, m->flag, m->count, m->entries.data());
}

void DungeonResponses::onSFBDetailResponse(PacketSFBDetail* m) {
    if (!inState(kGameStateSFB)) return;
    SFBListLayer* list = response::searched<SFBListLayer>(kTagStageList);
    // The detail is searched for recursively below the list, so it need not be a direct child. A
    // missing list or detail drops the reply.
    auto* detail = list ? dynamic_cast<SFBDetailLayer*>(NodeHelpers::getChildByTag(list, kTagStageDetail, true)) : nullptr;
    if (!detail) return;
    // Set ahead of initWithLevel() so the cost is already there when the view is initialised.
    detail->staminaCost = m->stamina;
    detail->initWithLevel(m->stageId, 0, m->fifth, m->sixth, 0, m->rewardCount, m->rewards.data(), m->cleared);
}

void DungeonResponses::onSFBUnlockResponse(PacketSFBUnlock* m) {
    // Only the model changes: no state check is needed and no open screen is redrawn here.
    Campaign::getInstance()->updateSFBLevel(m->campaignId, m->stageId, 1);
}
