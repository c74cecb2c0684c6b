// Request senders of the inventory.
#include "Network/AppServerPackage.h"
#include "Network/Outgoing.h"
#include "Protocol/Package/PackageMessages.h"

// Slot and item id travel together, and nothing here compares them with the inventory, so the
// caller must take both from the same entry. For example, (5, 301, 2) sets slot 5, itemId 301 and
// count 2.
int PackageRequests::sendSaleItem(int slot, int itemId, int count) {
    Outgoing<PacketSaleItem, 20603> message;
    if (!message) return 0;
    message->slot = slot;
    message->itemId = itemId;
    message->count = count;
    return message.send();
}

int PackageRequests::sendUseItem(int slot, int itemId, int heroId) {
    Outgoing<PacketUseItem, 20604> message;
    if (!message) return 0;
    message->slot = slot;
    message->itemId = itemId;
    message->heroId = heroId;
    return message.send();
}

// Shares PacketUseItem with sendUseItem but goes out as 20614 instead of 20604, and it is the one
// of the two that fills count. Keep the id and the count field together when changing either.
int PackageRequests::sendUseItemWithNum(int slot, int itemId, int heroId, int count) {
    Outgoing<PacketUseItem, 20614> message;
    if (!message) return 0;
    message->slot = slot;
    message->itemId = itemId;
    message->heroId = heroId;
    message->count = count;
    return message.send();
}

int PackageRequests::sendAddPack() {
    Outgoing<PacketAddPack, 20608> message;
    return message ? message.send() : 0;
}

// Names only the hero; no slot or item is chosen on this side of the request.
int PackageRequests::sendQuickEquip(int heroId) {
    Outgoing<PacketQuickEquip, 20610> message;
    if (!message) return 0;
    message->heroId = heroId;
    return message.send();
}

int PackageRequests::sendPackReform() {
    Outgoing<PacketPackReform, 20611> message;
    return message ? message.send() : 0;
}
