#pragma once
// The demo game server's shop and VIP answers: each shop tab's sample offer, purchases, the
// black-market rotation, the VIP check and the recharge switch (closed: the demo takes no payment).
#include <cstdint>
#include <functional>
#include <vector>

#include "DemoServer.h"

namespace demo {

using ShopReply = std::function<void(uint16_t id, const BodyWriter& body)>;

// Answers a shop or VIP request through `reply`; false for an id that is not one.
bool answerShop(uint16_t id, const std::vector<uint8_t>& body, const ShopReply& reply);

}  // namespace demo
