// Request senders of the welfare screens.
#include "Network/AppServer.h"
#include "Protocol/Welfare/WelfareMessages.h"

int WelfareRequests::sendGetMouthCard() {
    Outgoing<PacketGetMouthCard, 23561> message;
    return message ? message.send(*this) : 0;
}
