#pragma once
// The demo server's channel-SDK login and its account without a role: the SDK check 30007 for the
// demo SDK user ids, and the new player's road from the role query to the player-info push that
// opens the first-hero scene.
#include <cstdint>
#include <vector>

namespace demo {

class DemoServer;
struct S_DemoSettings;

// Appends the frames answering a frame of these roads to `out`; false for a frame they leave to
// the server's own answers.
bool answerLoginRoad(DemoServer& server, const S_DemoSettings& settings, uint16_t id,
                     const std::vector<uint8_t>& body, uint16_t handle, std::vector<std::vector<uint8_t>>& out);

}  // namespace demo
