#pragma once
// The demo game server's shop offers (each tab's, the black market's before and after a rotation)
// and the recharge switch (closed: the demo takes no payment). Purchases and the VIP functions:
// DemoShopVip.cpp.
#include <cstdint>
#include <functional>
#include <vector>

#include "DemoServer.h"
#include "Protocol/Vip/VipMessages.h"

namespace demo {

using ShopReply = std::function<void(uint16_t id, const BodyWriter& body)>;

inline constexpr int32_t kDemoBlackMarket = 4;
inline constexpr int32_t kDemoRotationSeconds = 3600;
inline constexpr int32_t kDemoRotationPrice = 20;

// A tab's offers (1 equipment, 2 heroes, 3 props, 4 the black market, rotated or not), nothing bought.
std::vector<S_ShopItemInfo> demoShopOffers(int32_t tab, bool rotated);
// Answers the recharge switch through `reply`; false for an id that is not one.
bool answerShop(uint16_t id, const std::vector<uint8_t>& body, const ShopReply& reply);

}  // namespace demo
