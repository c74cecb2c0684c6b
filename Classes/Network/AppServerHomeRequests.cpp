// Request senders of other features that the home city's map and screen call.
#include "Network/AppServerHomeRequests.h"
#include "Network/Outgoing.h"
#include "Protocol/Adventure/AdventureMessages.h"
#include "Protocol/Arena/ArenaMessages.h"
#include "Protocol/Embattle/EmbattleMessages.h"
#include "Protocol/Gift/GiftMessages.h"
#include "Protocol/LeagueWar/LeagueWarMessages.h"
#include "Protocol/MagicStone/MagicStoneMessages.h"
#include "Protocol/Package/PackageMessages.h"
#include "Protocol/Warrior/WarriorMessages.h"
#include "Protocol/WorldMap/WorldMapMessages.h"

int HomeRequests::sendViewWariorList() { return Outgoing<PacketViewWariorList, 20208>().send(); }
int HomeRequests::sendEmbattleList() { return Outgoing<PacketEmbattleList, 20301>().send(); }
int HomeRequests::sendReceieTip() { return Outgoing<PacketReceiveTip, 20515>().send(); }
int HomeRequests::sendGetSmeltList() { return Outgoing<PacketSmeltList, 20612>().send(); }

int HomeRequests::sendGiftCheck(int refreshFlag, int kind) {
    Outgoing<PacketGiftCheck, 21601> message;
    if (!message) return 0;
    message->refreshFlag = refreshFlag;
    message->kind = kind;
    return message.send();
}

int HomeRequests::sendLeagueWarInfo() { return Outgoing<PacketLeagueWarInfo, 22601>().send(); }

int HomeRequests::sendLeagueWarRank(int page, int pageSize) {
    Outgoing<PacketLeagueWarRank, 22608> message;
    if (!message) return 0;
    message->page = page;
    message->pageSize = pageSize;
    return message.send();
}

int HomeRequests::sendGetGemPack() { return Outgoing<PacketGetGemPack, 22901>().send(); }
int HomeRequests::sendArenaInfo() { return Outgoing<PacketArenaInfo, 23001>().send(); }
int HomeRequests::sendGetWorldBoss() { return Outgoing<PacketBossWorldRank, 23101>().send(); }
int HomeRequests::sendUgCityInfo() { return Outgoing<PacketUgCityInfo, 23301>().send(); }
