#pragma once
// The demo game server's hero answers: the role's three heroes with five seats, and one hero's record.
#include <cstdint>
#include <functional>
#include <vector>

#include "DemoServer.h"

namespace demo {

using HeroReply = std::function<void(uint16_t id, const BodyWriter& body)>;

// Answers a hero request through `reply`; false for an id that is not one.
bool answerHeroes(uint16_t id, const std::vector<uint8_t>& body, const HeroReply& reply);

}  // namespace demo
