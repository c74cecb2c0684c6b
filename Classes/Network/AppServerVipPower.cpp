// First form of the stamina purchase request: the id alone; the VIP shop's work gives it its body.
#include "Network/AppServer.h"
#include "Protocol/Vip/VipMessages.h"

int AppServer::sendAddPower(int) {
    Outgoing<PacketVipShop, 21405> message;
    if (!message) return 0;
    return message.send(*this);
}
