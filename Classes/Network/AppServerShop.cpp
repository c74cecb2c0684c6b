// Request senders of the recharge switch, the shop's purchases and the black-market rotation.
#include "Network/AppServerShop.h"
#include "Network/Outgoing.h"
#include "Protocol/Vip/VipMessages.h"

// Each call builds one message under its own fixed id, copies its arguments into the fields and
// returns the result of send(). When the message object tests false, nothing is filled or sent and
// the caller gets 0.
int ShopRequests::sendRechargeEnable() {
    Outgoing<PacketRecharge, 21407> message;
    return message ? message.send() : 0;
}

int ShopRequests::sendShopBuy(int entryId, int count, int shopTab, int priceKind) {
    Outgoing<PacketShopBuy, 22502> message;
    if (!message) return 0;
    // The parameters come as entry, count, tab, price kind, all plain ints, so a swapped pair
    // still compiles.
    message->shopTab = shopTab;
    message->entryId = entryId;
    message->priceKind = priceKind;
    message->count = count;
    return message.send();
}

int ShopRequests::sendShopBlack() {
    Outgoing<PacketShopBlack, 22503> message;
    return message ? message.send() : 0;
}
