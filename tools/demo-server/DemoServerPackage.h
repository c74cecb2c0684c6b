#pragma once
// The demo game server's package answers: a package of 40 slots with three items and a piece, and
// the demo hero's worn sword.
#include <cstdint>
#include <functional>
#include <vector>

#include "DemoServer.h"

namespace demo {

using PackageReply = std::function<void(uint16_t id, const BodyWriter& body)>;

// Answers a package request through `reply`; false for an id that is not one.
bool answerPackage(uint16_t id, const std::vector<uint8_t>& body, const PackageReply& reply);

}  // namespace demo
