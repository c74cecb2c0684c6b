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

namespace {

// The requests whose body is the header alone.
template <class M, uint16_t Id>
int sendBare() {
    // M and Id are both template arguments, so each pair used below makes its own Outgoing type.
    // Id is a uint16_t, which limits ids to 65535.
    Outgoing<M, Id> message;
    // Testing first keeps send() from being called on a message that tests false; the caller then
    // gets 0.
    return message ? message.send() : 0;
}

}  // namespace

int HomeRequests::sendViewWariorList() { return sendBare<PacketViewWariorList, 20208>(); }
int HomeRequests::sendEmbattleList() { return sendBare<PacketEmbattleList, 20301>(); }
int HomeRequests::sendReceieTip() { return sendBare<PacketReceiveTip, 20515>(); }
int HomeRequests::sendGetSmeltList() { return sendBare<PacketSmeltList, 20612>(); }

// The refresh flag comes before the kind, and both are ints, so exchanged arguments would compile.
int HomeRequests::sendGiftCheck(int refreshFlag, int kind) {
    Outgoing<PacketGiftCheck, 21601> message;
    if (!message) return 0;
    message->refreshFlag = refreshFlag;
    message->kind = kind;
    return message.send();
}

int HomeRequests::sendLeagueWarInfo() { return sendBare<PacketLeagueWarInfo, 22601>(); }

// Page and size go out unchanged, whereas HudRequests::sendLeagueWarWinCountRank adds 1 to its
// page. Page 1 here is sent as 1, there as 2, so a page counter cannot be shared between the two
// without converting it.
int HomeRequests::sendLeagueWarRank(int page, int pageSize) {
    Outgoing<PacketLeagueWarRank, 22608> message;
    if (!message) return 0;
    message->page = page;
    message->pageSize = pageSize;
    return message.send();
}

int HomeRequests::sendGetGemPack() { return sendBare<PacketGetGemPack, 22901>(); }
int HomeRequests::sendArenaInfo() { return sendBare<PacketArenaInfo, 23001>(); }
// The packet behind this request is PacketBossWorldRank, so search for Rank when following it.
int HomeRequests::sendGetWorldBoss() { return sendBare<PacketBossWorldRank, 23101>(); }
int HomeRequests::sendUgCityInfo() { return sendBare<PacketUgCityInfo, 23301>(); }
