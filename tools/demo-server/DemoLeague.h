#pragma once
// The demo game server's alliance answers: a zone of thirteen sample alliances in pages of twelve,
// the player's own alliance (none) and one alliance's details.
#include <cstdint>
#include <functional>
#include <vector>

#include "DemoServer.h"

namespace demo {

using LeagueReply = std::function<void(uint16_t id, const BodyWriter& body)>;

inline constexpr int32_t kDemoLeagueTotal = 13;

// Answers an alliance request through `reply`; false for an id that is not one.
bool answerLeague(uint16_t id, const std::vector<uint8_t>& body, const LeagueReply& reply);

}  // namespace demo
