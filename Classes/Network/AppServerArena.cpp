// Request senders of the arena, the world boss, the leaderboards and another player's hero.
#include "Network/AppServer.h"
#include "Protocol/Arena/ArenaMessages.h"
#include "Protocol/LeagueWar/LeagueWarMessages.h"
#include "Protocol/Package/PackageMessages.h"
#include "Protocol/Ranking/RankingMessages.h"
#include "Protocol/Warrior/WarriorMessages.h"

namespace {

template <class M, uint16_t Id>
int sendEmpty(AppServer& server) {
    Outgoing<M, Id> message;
    return message ? message.send(server) : 0;
}

}  // namespace

int AppServer::sendArenaRanking(int group) {
    Outgoing<PacketArenaRanking, 23002> message;
    if (!message) return 0;
    message->group = group;
    return message.send(*this);
}

// The match has no message class of its own: the header alone.
int AppServer::sendArenaMatch() { return Outgoing<Packet, 23003>().send(*this); }
int AppServer::sendArenaGetReward() { return sendEmpty<PacketArenaGetReward, 23004>(*this); }
int AppServer::sendArenaViewReward() { return sendEmpty<PacketArenaReward, 23005>(*this); }
int AppServer::sendArenaAdd() { return sendEmpty<PacketArenaAdd, 23006>(*this); }
int AppServer::sendShowBossLeagueInfo() { return sendEmpty<PacketBossLeague, 23102>(*this); }
int AppServer::sendAttactLeagueBoss() { return sendEmpty<PacketAttactBoss, 23103>(*this); }
int AppServer::sendGetBossRankReward() { return sendEmpty<PacketGetBossRankReward, 23104>(*this); }
int AppServer::sendBuyBossAttackRes() { return sendEmpty<PacketBuyBossAttackRes, 23105>(*this); }

int AppServer::sendRankingInfo(int board, int page, int pageSize) {
    Outgoing<PacketRankingInfo, 21901> message;
    if (!message) return 0;
    message->board = board;
    message->page = page;
    message->pageSize = pageSize;
    return message.send(*this);
}

int AppServer::sendGetRankingGift(int board) {
    Outgoing<PacketGetRankingGift, 21902> message;
    if (!message) return 0;
    message->board = board;
    return message.send(*this);
}

int AppServer::sendLeaguewarWCRewardGet() { return sendEmpty<PacketLeagueWarWCRewardGet, 22615>(*this); }

int AppServer::sendPlayerWarriorInfo(int playerId, int heroId) {
    Outgoing<PacketPlayerWarriorInfo, 20212> message;
    if (!message) return 0;
    message->playerId = playerId;
    message->heroId = heroId;
    return message.send(*this);
}

int AppServer::sendPlayerWarriorEqui(int playerId, int heroId) {
    Outgoing<PacketPlayerWarriorEqui, 20609> message;
    if (!message) return 0;
    message->playerId = playerId;
    message->heroId = heroId;
    return message.send(*this);
}
