#pragma once
// The demo game server's sample alliances: a zone of thirteen in pages of twelve and one alliance's
// details (the player's own alliance: DemoAlliance.cpp).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DemoServer.h"

namespace demo {

using LeagueReply = std::function<void(uint16_t id, const BodyWriter& body)>;

inline constexpr int32_t kDemoLeagueTotal = 13;

// The name of a sample alliance.
std::string demoLeagueName(int32_t id);
// Answers an alliance request through `reply`; false for an id that is not one.
bool answerLeague(uint16_t id, const std::vector<uint8_t>& body, const LeagueReply& reply);

}  // namespace demo
