// Request senders of the welfare screens.
#include "Network/AppServerWelfare.h"
#include "Network/Outgoing.h"
#include "Protocol/Welfare/WelfareMessages.h"

int WelfareRequests::sendGetMouthCard() {
    Outgoing<PacketGetMouthCard, 23561> message;
    return message ? message.send() : 0;
}
