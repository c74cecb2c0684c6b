// Request senders of the team and elite dungeons.
#include "Network/AppServer.h"
#include "Protocol/Dungeon/DungeonMessages.h"

int AppServer::sendMFBInviteRefuse(int dungeonId, int teamId, bool checked) {
    Outgoing<PacketMFBRefuse, 22012> message;
    if (!message) return 0;
    message->dungeonId = dungeonId;
    message->teamId = teamId;
    message->checked = checked;
    return message.send(*this);
}

int AppServer::sendSFBBattle(int campaignId, int stageId, bool lowHpFight) {
    Outgoing<PacketSFBBattle, 22203> message;
    if (!message) return 0;
    message->campaignId = campaignId;
    message->stageId = stageId;
    message->lowHpFight = lowHpFight;
    return message.send(*this);
}

int AppServer::sendSFBAll() {
    Outgoing<PacketSFBAll, 22205> message;
    return message ? message.send(*this) : 0;
}
