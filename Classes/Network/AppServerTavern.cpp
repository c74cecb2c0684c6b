// Request senders of the tavern.
#include "Network/AppServer.h"
#include "Protocol/Tavern/TavernMessages.h"

int AppServer::sendBPubUnlock() {
    Outgoing<PacketBPubInfo, 20801> message;
    return message ? message.send(*this) : 0;
}

int AppServer::sendBPubFired() {
    Outgoing<PacketBPubFired, 20803> message;
    return message ? message.send(*this) : 0;
}
