#include "DemoServerShop.h"

#include <array>

namespace demo {
namespace {

constexpr int32_t kBlackMarket = 4;
constexpr int32_t kRotationSeconds = 3600;
constexpr int32_t kRotationPrice = 20;
constexpr int32_t kVipLevel = 1;
constexpr int32_t kGoldToNext = 400;

// One offer: entry, item, bundle, city level, rank, VIP, first price (currency, amount), second
// price (currency, amount), bought, limit.
using Offer = std::array<int32_t, 12>;

std::vector<Offer> offerOf(int32_t tab, bool rotated) {
    switch (tab) {
    case 1:
        return {Offer{101, 100001, 1, 0, 0, 0, 4, 10, 3, 500, 0, -1}, Offer{102, 100002, 2, 0, 0, 0, 4, 20, 0, 0, 1, 5}};
    case 2:
        return {Offer{201, 10001, 1, 0, 0, 0, 4, 300, 0, 0, 0, 1}};
    case 3:
        return {Offer{301, 100003, 5, 0, 0, 0, 3, 1000, 0, 0, 0, -1}, Offer{302, 500001, 1, 0, 0, 2, 4, 50, 0, 0, 0, 3}};
    case kBlackMarket:
        if (rotated) return {Offer{411, 100002, 1, 0, 0, 0, 4, 5, 0, 0, 0, 1}, Offer{412, 500001, 1, 0, 0, 0, 4, 30, 0, 0, 0, 1}};
        return {Offer{401, 100001, 3, 0, 0, 0, 4, 8, 3, 300, 0, 1}, Offer{402, 10001, 1, 0, 5, 0, 4, 200, 0, 0, 0, 1},
                Offer{403, 500001, 1, 0, 0, 0, 4, 40, 0, 0, 0, 1}};
    default:
        return {};
    }
}

BodyWriter listBody(int32_t tab, bool rotated) {
    BodyWriter b;
    const std::vector<Offer> offers = offerOf(tab, rotated);
    b.i32(tab).i32(static_cast<int32_t>(offers.size()));
    for (const Offer& o : offers)
        for (int32_t v : o) b.i32(v);
    return b.i32(kRotationSeconds).i32(kRotationPrice);
}

int32_t firstInt(const std::vector<uint8_t>& body) {
    if (body.size() < 4) return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(body[0]) | static_cast<uint32_t>(body[1]) << 8 |
                                static_cast<uint32_t>(body[2]) << 16 | static_cast<uint32_t>(body[3]) << 24);
}

}  // namespace

bool answerShop(uint16_t id, const std::vector<uint8_t>& body, const ShopReply& reply) {
    switch (id) {
    case 21401:  // the VIP check
        reply(41401, BodyWriter().i32(kVipLevel).i32(kGoldToNext));
        return true;
    case 21407:  // the recharge switch: closed on the demo
        reply(41407, BodyWriter().i32(0).str("演示服务器不支持充值"));
        return true;
    case 22501:  // a shop tab
        reply(42501, listBody(firstInt(body), false));
        return true;
    case 22502:  // a purchase
        reply(42502, BodyWriter());
        return true;
    case 22503:  // the black market rotated for gold
        reply(42503, listBody(kBlackMarket, true));
        return true;
    default:
        return false;
    }
}

}  // namespace demo
