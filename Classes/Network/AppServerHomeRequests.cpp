// Request senders of other features that the home city's map and screen call.
#include "Network/AppServer.h"
#include "Protocol/Adventure/AdventureMessages.h"
#include "Protocol/Arena/ArenaMessages.h"
#include "Protocol/Embattle/EmbattleMessages.h"
#include "Protocol/Gift/GiftMessages.h"
#include "Protocol/LeagueWar/LeagueWarMessages.h"
#include "Protocol/MagicStone/MagicStoneMessages.h"
#include "Protocol/Package/PackageMessages.h"
#include "Protocol/Warrior/WarriorMessages.h"
#include "Protocol/WorldMap/WorldMapMessages.h"

namespace {

// The requests whose body is the header alone.
template <class M, uint16_t Id>
int sendBare(AppServer& server) {
    Outgoing<M, Id> message;
    return message ? message.send(server) : 0;
}

}  // namespace

int AppServer::sendViewWariorList() { return sendBare<PacketViewWariorList, 20208>(*this); }
int AppServer::sendEmbattleList() { return sendBare<PacketEmbattleList, 20301>(*this); }
int AppServer::sendReceieTip() { return sendBare<PacketReceiveTip, 20515>(*this); }
int AppServer::sendGetSmeltList() { return sendBare<PacketSmeltList, 20612>(*this); }

int AppServer::sendGiftCheck(int refreshFlag, int kind) {
    Outgoing<PacketGiftCheck, 21601> message;
    if (!message) return 0;
    message->refreshFlag = refreshFlag;
    message->kind = kind;
    return message.send(*this);
}

int AppServer::sendLeagueWarInfo() { return sendBare<PacketLeagueWarInfo, 22601>(*this); }

int AppServer::sendLeagueWarRank(int page, int pageSize) {
    Outgoing<PacketLeagueWarRank, 22608> message;
    if (!message) return 0;
    message->page = page;
    message->pageSize = pageSize;
    return message.send(*this);
}

int AppServer::sendGetGemPack() { return sendBare<PacketGetGemPack, 22901>(*this); }
int AppServer::sendArenaInfo() { return sendBare<PacketArenaInfo, 23001>(*this); }
int AppServer::sendGetWorldBoss() { return sendBare<PacketBossWorldRank, 23101>(*this); }
int AppServer::sendUgCityInfo() { return sendBare<PacketUgCityInfo, 23301>(*this); }
