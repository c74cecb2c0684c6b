/*
 * Chooses the VIP shop's body layout by message id, and turns the records of both shop replies
 * into an id order and a map once the body is read.
 */
#include "Protocol/Vip/VipMessages.h"

void indexShopRecords(std::vector<S_ShopItemInfo>& records, std::vector<int32_t>& order,
                      std::map<int32_t, S_ShopItemInfo>& items) {
    order.clear();
    items.clear();
    order.reserve(records.size());
    for (const S_ShopItemInfo& r : records) {
        order.push_back(r.entryId);
        // Ids 5, 8, 5 give an order of three but two items, 5 with its last record.
        items[r.entryId] = r;
    }
    records.clear();
}

int PacketVipShop::write(SocketOutputStream* out) {
    // The seat requests go out as a bare header.
    if (outgoingId >= 21402 && outgoingId <= 21404) return 0;
    return writeBody<Request>(out);
}

int PacketVipShop::read(SocketInputStream* in) {
    // The seat replies 41402 to 41404 are read as a single int instead.
    if (receivedId == kAddPowerReplyId) return readBody<Reply>(in);
    return readBody<SeatReply>(in);
}

int PacketShopList::read(SocketInputStream* in) {
    const int n = readBody<Reply>(in);
    indexShopRecords(records, order, items);
    return n;
}

int PacketShopBlack::read(SocketInputStream* in) {
    const int n = readBody<Reply>(in);
    indexShopRecords(records, order, items);
    return n;
}
