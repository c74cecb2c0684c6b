#pragma once
// The demo server's elite-stage and arena battles: the elite stage detail, the elite stage battle
// and the arena challenge, each answered with the sample battle record and its results.
#include <cstdint>
#include <functional>
#include <vector>

#include "DemoServer.h"

namespace demo {

using EliteArenaReply = std::function<void(uint16_t id, const BodyWriter& body)>;

// Answers an elite-stage or arena-challenge request through `reply`; false for any other id.
bool answerEliteArena(uint16_t id, const std::vector<uint8_t>& body, int32_t roleId, const char* roleName,
                      const EliteArenaReply& reply);

}  // namespace demo
