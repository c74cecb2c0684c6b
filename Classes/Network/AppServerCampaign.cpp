// Request senders of the campaigns and their stages.
#include "Network/AppServer.h"
#include "Protocol/Campaign/CampaignMessages.h"

int AppServer::sendLevelBattle(int campaign, int stage, bool forced, bool lowHpFight) {
    Outgoing<PacketLevelBattle, 21003> message;
    if (!message) return 0;
    message->campaign = campaign;
    message->stage = stage;
    message->forced = forced ? 1 : 0;
    message->lowHpFight = lowHpFight ? 1 : 0;
    return message.send(*this);
}
