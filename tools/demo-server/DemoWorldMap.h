#pragma once
// The demo game server's world-map answers: four maps with the player on map 2, each map's info,
// migration and investment, a castle page holding the player's castle in truce, a mine page, the
// spirit veins, and the nation list and choice.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DemoServer.h"

namespace demo {

using WorldMapReply = std::function<void(uint16_t id, const BodyWriter& body)>;

// Answers a world-map request through `reply`; false for an id that is not one.
bool answerWorldMap(uint16_t id, const std::vector<uint8_t>& body, int32_t playerId, const std::string& playerName,
                    const WorldMapReply& reply);

}  // namespace demo
