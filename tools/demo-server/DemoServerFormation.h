#pragma once
// The demo game server's formation answers: two formations, the first active with the demo hero on
// seat 5; placing, taking off, moving and activating change the demo's own board.
#include <cstdint>
#include <functional>
#include <vector>

#include "DemoServer.h"

namespace demo {

using FormationReply = std::function<void(uint16_t id, const BodyWriter& body)>;

// Answers a formation request through `reply`; false for an id that is not one.
bool answerFormation(uint16_t id, const std::vector<uint8_t>& body, const FormationReply& reply);

}  // namespace demo
