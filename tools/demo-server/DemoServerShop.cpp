#include "DemoServerShop.h"

namespace demo {

std::vector<S_ShopItemInfo> demoShopOffers(int32_t tab, bool rotated) {
    // Entry, item, bundle, city level, rank, VIP, first price (currency, amount), second price
    // (currency, amount), bought before, limit.
    using Offer = S_ShopItemInfo;
    switch (tab) {
    case 1:
        return {Offer{101, 100001, 1, 0, 0, 0, 4, 10, 3, 500, 0, -1}, Offer{102, 100002, 2, 0, 0, 0, 4, 20, 0, 0, 1, 5}};
    case 2:
        return {Offer{201, 10001, 1, 0, 0, 0, 4, 300, 0, 0, 0, 1}};
    case 3:
        return {Offer{301, 100003, 5, 0, 0, 0, 3, 1000, 0, 0, 0, -1}, Offer{302, 500001, 1, 0, 0, 2, 4, 50, 0, 0, 0, 3}};
    case kDemoBlackMarket:
        if (rotated) return {Offer{411, 100002, 1, 0, 0, 0, 4, 5, 0, 0, 0, 1}, Offer{412, 500001, 1, 0, 0, 0, 4, 30, 0, 0, 0, 1}};
        return {Offer{401, 100001, 3, 0, 0, 0, 4, 8, 3, 300, 0, 1}, Offer{402, 10001, 1, 0, 5, 0, 4, 200, 0, 0, 0, 1},
                Offer{403, 500001, 1, 0, 0, 0, 4, 40, 0, 0, 0, 1}};
    default:
        return {};
    }
}

bool answerShop(uint16_t id, const std::vector<uint8_t>&, const ShopReply& reply) {
    if (id != 21407) return false;
    // The recharge switch: closed on the demo.
    reply(41407, BodyWriter().i32(0).str("演示服务器不支持充值"));
    return true;
}

}  // namespace demo
