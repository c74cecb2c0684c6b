#pragma once
// The demo game server's dungeon answers: the sample elite campaigns and the sample team dungeons.
#include <cstdint>
#include <functional>
#include <vector>

#include "DemoServer.h"

namespace demo {

using DungeonReply = std::function<void(uint16_t id, const BodyWriter& body)>;

// Answers a dungeon request through `reply`; false for an id that is not one.
bool answerDungeon(uint16_t id, const std::vector<uint8_t>& body, const DungeonReply& reply);

}  // namespace demo
