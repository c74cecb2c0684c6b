// Request senders of the task list.
#include "Network/AppServer.h"
#include "Protocol/Vip/VipMessages.h"

int AppServer::sendMissionCheck() {
    Outgoing<PacketMissionCheck, 21501> message;
    return message ? message.send(*this) : 0;
}
