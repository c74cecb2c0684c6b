// Request senders of the battle result screen.
#include "Network/AppServer.h"
#include "Protocol/Campaign/CampaignMessages.h"

int AppServer::sendLevelClear(int campaign) {
    Outgoing<PacketLevelClear, 21004> message;
    if (!message) return 0;
    message->campaign = campaign;
    return message.send(*this);
}
