// Request senders of the arena, the world boss, the leaderboards and another player's hero.
#include "Network/AppServerArena.h"
#include "Network/Outgoing.h"
#include "Protocol/Arena/ArenaMessages.h"
#include "Protocol/LeagueWar/LeagueWarMessages.h"
#include "Protocol/Package/PackageMessages.h"
#include "Protocol/Ranking/RankingMessages.h"
#include "Protocol/Warrior/WarriorMessages.h"

int ArenaRequests::sendArenaRanking(int group) {
    Outgoing<PacketArenaRanking, 23002> message;
    if (!message) return 0;
    message->group = group;
    return message.send();
}

// The match has no message class of its own: the header alone.
int ArenaRequests::sendArenaMatch() { return Outgoing<Packet, 23003>().send(); }
int ArenaRequests::sendArenaGetReward() { return Outgoing<PacketArenaGetReward, 23004>().send(); }
int ArenaRequests::sendArenaViewReward() { return Outgoing<PacketArenaReward, 23005>().send(); }
int ArenaRequests::sendArenaAdd() { return Outgoing<PacketArenaAdd, 23006>().send(); }
int ArenaRequests::sendShowBossLeagueInfo() { return Outgoing<PacketBossLeague, 23102>().send(); }
int ArenaRequests::sendAttactLeagueBoss() { return Outgoing<PacketAttactBoss, 23103>().send(); }
int ArenaRequests::sendGetBossRankReward() { return Outgoing<PacketGetBossRankReward, 23104>().send(); }
int ArenaRequests::sendBuyBossAttackRes() { return Outgoing<PacketBuyBossAttackRes, 23105>().send(); }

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

int ArenaRequests::sendLeaguewarWCRewardGet() { return Outgoing<PacketLeagueWarWCRewardGet, 22615>().send(); }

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
