// Request senders of the task list and the VIP shop.
#include "Network/AppServer.h"
#include "Protocol/Vip/VipMessages.h"

int AppServer::sendMissionCheck() {
    Outgoing<PacketMissionCheck, 21501> message;
    return message ? message.send(*this) : 0;
}

int AppServer::sendBuyTraining() {
    Outgoing<PacketVipShop, 21402> message;
    return message ? message.send(*this) : 0;
}

int AppServer::sendAddWarriorSeat() {
    Outgoing<PacketVipShop, 21404> message;
    return message ? message.send(*this) : 0;
}

int AppServer::sendAddPower(int argument) {
    Outgoing<PacketVipShop, PacketVipShop::kAddPowerId> message;
    if (!message) return 0;
    message->powerArgument = argument;
    return message.send(*this);
}
