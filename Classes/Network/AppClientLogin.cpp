// The login road: account login, zone list, role query and creation, game-server address, game entry.
#include "Network/AppClientLogin.h"
#include "Network/AppServerLogin.h"
#include "Network/ClientSession.h"
#include "Network/ResponseHelpers.h"
#include "Network/ResponseTable.h"
#include "Process/LoginScene.h"
#include "Process/NewName.h"
#include "Process/NewWarrior.h"
#include "Protocol/Adventure/AdventureMessages.h"
#include "Protocol/Login/LoginMessages.h"
#include "Protocol/Player/PlayerMessages.h"
#include "System/Player/Player.h"
#include "System/Player/User.h"

namespace {

// Shared wait before the step that follows a zone or server reply. That step runs from a timer and
// not inside the handler, so it is not issued in the same call that has just asked for a
// reconnect.
constexpr float kStepDelay = 1.0f;

// A zone the client may connect to: listed with a name and not closed.
bool usable(const S_GameZone* zone) {
    // The null test comes first, so the result of currentZone() can be passed in unchecked.
    return zone && zone->state != S_GameZone::kStateClosed && !zone->zoneName.empty();
}

// Registering and logging in end in the same state: the account id and name on the shared User are
// overwritten, and no scene changes here.
void storeAccount(ClientSession& client, const char* what, int32_t accountId, const std::string& accountText) {
    client.logLine(std::string(what) + " >>> " + std::to_string(accountId) + ":" + accountText);
    User* user = User::getInstance();
    user->accountId = accountId;
    user->accountName = accountText;
}

}  // namespace

// Ties each reply number to its packet type and handler. 50005 and 50006 share one handler, as do
// 50101 and 50105, so a change to either handler affects both numbers.
void registerLoginResponses(ResponseTable& t) {
    t.add<PacketRegist, 50001, &LoginResponses::onRegistResponse>();
    t.add<PacketLogin, 50002, &LoginResponses::onLoginResponse>();
    t.add<PacketGZoneList, 50004, &LoginResponses::onGZoneListResponse>();
    t.add<PacketLastGZone, 50005, &LoginResponses::onLastGZoneResponse>();
    t.add<PacketLastGZone, 50006, &LoginResponses::onLastGZoneResponse>();
    t.add<PacketGetPlayer, 50101, &LoginResponses::onGetPlayerResponse>();
    t.add<PacketGetPlayer, 50105, &LoginResponses::onGetPlayerResponse>();
    t.add<PacketCreatePlayer, 50102, &LoginResponses::onCreatePlayerResponse>();
    t.add<PacketGSInfo, 50103, &LoginResponses::onGSInfoResponse>();
    t.add<PacketEnterGame, 40002, &LoginResponses::onEnterGameResponse>();
    t.add<PacketPlayerInfo, 40001, &LoginResponses::onPlayerInfoResponse>();
    t.add<PacketTipAdventure, 41806, &LoginResponses::onTipAdventureResponse>();
}

void LoginResponses::onRegistResponse(PacketRegist* m) { storeAccount(sessionOf(*this), "Regist", m->accountId, m->accountText); }

void LoginResponses::onLoginResponse(PacketLogin* m) { storeAccount(sessionOf(*this), "Login", m->accountId, m->accountText); }

void LoginResponses::onGZoneListResponse(PacketGZoneList* m) {
    User* user = User::getInstance();
    // Stored before currentZone() is read below, so the choice is made with the new list in place.
    user->setGameZones(m->zones, m->zoneCount());
    LoginScene* login = response::running<LoginScene>();
    if (login) login->saveUser();
    // False both when no login scene is running and when that scene is registering a new account;
    // either way the player goes on to NewName.
    const bool loginState = login && login->loginState() != kLoginStateRegist;
    const S_GameZone* zone = user->currentZone();
    if (loginState && usable(zone)) {
        user->currentZoneId = zone->zoneId;
        sessionOf(*this).reconnect(zone->host, zone->port, false);
        // login cannot be null here, because loginState is true only when the scene was found.
        login->scheduleOnce(&LoginScene::checkPlayer, kStepDelay);
        return;
    }
    response::replaceScene(NewName::scene());
}

// Zero counts as a real zone id. With an id of 0 or more the zone is looked up in the stored list
// and connected to; an unknown or closed one changes nothing. A negative id connects nowhere and
// just records the zone the message carries, if it has one.
void LoginResponses::onLastGZoneResponse(PacketLastGZone* m) {
    User* user = User::getInstance();
    if (m->zoneId >= 0) {
        const S_GameZone* found = nullptr;
        for (const S_GameZone& z : user->zones())
            if (z.zoneId == m->zoneId) {
                found = &z;
                break;
            }
        if (!found || found->state == S_GameZone::kStateClosed) return;
        // A copy, so the host, port and address used below do not depend on the user's list
        // staying unchanged during these calls.
        const S_GameZone zone = *found;
        sessionOf(*this).reconnect(zone.host, zone.port, false);
        user->setLastGZone(&zone);
        if (NewName* naming = response::running<NewName>()) naming->scheduleOnce(&NewName::createConfirm, kStepDelay);
        return;
    }
    if (m->zone) user->setLastGZone(&*m->zone);
}

void LoginResponses::onGetPlayerResponse(PacketGetPlayer* m) {
    Player* player = Player::getInstance();
    // Without a role the id becomes 0 and the name empty, so values of an earlier role do not
    // linger. The running scene then decides: LoginScene goes on to the server address or to
    // NewName, while NewName shows the roles found.
    player->hasRole = m->result == PacketGetPlayer::kHasRole ? 1 : 0;
    player->playerId = player->hasRole ? m->roleId : 0;
    player->name = player->hasRole ? m->roleName : std::string();
    if (response::running<LoginScene>()) {
        if (player->hasRole)
            LoginRequests::get()->sendGSInfo();
        else
            response::replaceScene(NewName::scene());
        return;
    }
    if (NewName* naming = response::running<NewName>()) naming->showPlayerInfo(m->roleCount, m->roleName, m->roles);
}

void LoginResponses::onCreatePlayerResponse(PacketCreatePlayer* m) {
    Player* player = Player::getInstance();
    player->playerId = m->roleId;
    // The reply's text is not the name: the role keeps the name the request carried.
    player->name = m->roleName;
    // hasRole is left as it was. If onGetPlayerResponse set it to 0, the address reply takes the
    // createNewPlayer branch and not enterGame.
    LoginRequests::get()->sendGSInfo();
}

void LoginResponses::onGSInfoResponse(PacketGSInfo* m) {
    // The first server listed is used. An empty list keeps the present connection, and the next
    // step is scheduled all the same.
    if (!m->servers.empty()) sessionOf(*this).reconnect(m->servers.front().host, m->servers.front().port, false);
    if (Player::getInstance()->hasRole) {
        response::scheduleOnRunningLayer("enterGame", kStepDelay, [] { enterGameStep(); });
    } else {
        response::scheduleOnRunningLayer("createNewPlayer", kStepDelay, [] {
            // The player is read when the timer fires, so the request carries the id and name held
            // at that moment.
            const Player* player = Player::getInstance();
            LoginRequests::get()->sendNewPName(player->playerId, player->name);
        });
    }
}

void LoginResponses::onEnterGameResponse(PacketEnterGame*) {
    Player* player = Player::getInstance();
    // Set before the game data is requested; a player info reply that comes later then asks for
    // game data too, and does not open NewWarrior.
    player->hasRole = 1;
    player->getGameInfo();
}

void LoginResponses::onPlayerInfoResponse(PacketPlayerInfo* m) {
    Player* p = Player::getInstance();
    p->playerId = m->playerId;
    p->name = m->roleName;
    p->figureA = m->figureA;
    p->countryId = m->countryId;
    p->worldMapId = m->worldMapId;
    p->figureB = m->figureB;
    p->figureC = m->figureC;
    p->level = m->level;
    p->militaryRank = m->militaryRank;
    p->stamina = m->stamina;
    response::takePurses(p, m);
    p->vip = m->vip;
    p->avoidWarState = m->avoidWarState;
    p->avoidWarSeconds = m->avoidWarSeconds;
    p->staminaCap = m->staminaCap;
    p->headHeroId = m->headHeroId;
    p->rechargedTotal = m->rechargedTotal;
    p->allianceId = m->allianceId;
    p->force = m->force;
    p->honor = m->honor;
    if (p->hasRole)
        p->getGameInfo();
    else
        response::replaceScene(NewWarrior::scene());
    // Comes after the profile is stored, and applies on both branches, with or without a role.
    sessionOf(*this).online = 1;
}

void LoginResponses::onTipAdventureResponse(PacketTipAdventure* m) {
    Player* player = Player::getInstance();
    // The flag is in place before enterGame() runs.
    player->adventureTipFlag = m->tipFlag;
    player->enterGame();
}
