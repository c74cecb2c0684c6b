// Request senders of the arena, the world boss, the leaderboards and another player's hero.
#include "Network/AppServerArena.h"
#include "Network/Outgoing.h"
#include "Protocol/Arena/ArenaMessages.h"
#include "Protocol/LeagueWar/LeagueWarMessages.h"
#include "Protocol/Package/PackageMessages.h"
#include "Protocol/Ranking/RankingMessages.h"
#include "Protocol/Warrior/WarriorMessages.h"

namespace {

// Sends a request for which the caller has no fields to fill. M fixes the message class and Id the
// number it goes out under, both at compile time; an id above 65535 does not compile. Gives 0 when
// there is no message to send.
template <class M, uint16_t Id>
int sendEmpty() {
    Outgoing<M, Id> message;
    return message ? message.send() : 0;
}

}  // namespace

int ArenaRequests::sendArenaRanking(int group) {
    Outgoing<PacketArenaRanking, 23002> message;
    if (!message) return 0;
    // The group goes out as given, with no range check here.
    message->group = group;
    return message.send();
}

// The match has no message class of its own: the header alone.
int ArenaRequests::sendArenaMatch() { return Outgoing<Packet, 23003>().send(); }
// Class and id must be changed together in these one-line senders, since nothing here checks that
// they belong to each other.
int ArenaRequests::sendArenaGetReward() { return sendEmpty<PacketArenaGetReward, 23004>(); }
int ArenaRequests::sendArenaViewReward() { return sendEmpty<PacketArenaReward, 23005>(); }
int ArenaRequests::sendArenaAdd() { return sendEmpty<PacketArenaAdd, 23006>(); }
int ArenaRequests::sendShowBossLeagueInfo() { return sendEmpty<PacketBossLeague, 23102>(); }
int ArenaRequests::sendAttactLeagueBoss() { return sendEmpty<PacketAttactBoss, 23103>(); }
int ArenaRequests::sendGetBossRankReward() { return sendEmpty<PacketGetBossRankReward, 23104>(); }
int ArenaRequests::sendBuyBossAttackRes() { return sendEmpty<PacketBuyBossAttackRes, 23105>(); }

// Board, page and page size are copied unchanged, so the caller has to keep to the numbering the
// server expects.
int ArenaRequests::sendRankingInfo(int board, int page, int pageSize) {
    Outgoing<PacketRankingInfo, 21901> message;
    if (!message) return 0;
    message->board = board;
    message->page = page;
    message->pageSize = pageSize;
    return message.send();
}

int ArenaRequests::sendGetRankingGift(int board) {
    Outgoing<PacketGetRankingGift, 21902> message;
    if (!message) return 0;
    message->board = board;
    return message.send();
}

int ArenaRequests::sendLeaguewarWCRewardGet() { return sendEmpty<PacketLeagueWarWCRewardGet, 22615>(); }

// Takes the same two ids as sendPlayerWarriorEqui but goes out as 20212 instead of 20609. Both
// arguments are plain ints, so swapping player and hero compiles without complaint.
int ArenaRequests::sendPlayerWarriorInfo(int playerId, int heroId) {
    Outgoing<PacketPlayerWarriorInfo, 20212> message;
    if (!message) return 0;
    message->playerId = playerId;
    message->heroId = heroId;
    return message.send();
}

int ArenaRequests::sendPlayerWarriorEqui(int playerId, int heroId) {
    Outgoing<PacketPlayerWarriorEqui, 20609> message;
    if (!message) return 0;
    message->playerId = playerId;
    message->heroId = heroId;
    return message.send();
}
