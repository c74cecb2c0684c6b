#pragma once
// The demo server's arena: the two groups pushed at game entry and the player's arena figures.
#include <cstdint>
#include <functional>
#include <vector>

#include "DemoServer.h"

namespace demo {

using ArenaReply = std::function<void(uint16_t id, const BodyWriter& body)>;

inline constexpr int32_t kDemoArenaGroup = 1;

// The 43006 push of the arena groups.
std::vector<uint8_t> arenaGroupsFrame(uint16_t handle);
// Answers an arena request through `reply`; false for an id that is not one.
bool answerArena(uint16_t id, const std::vector<uint8_t>& body, const ArenaReply& reply);

}  // namespace demo
