#pragma once
// The demo game server's campaign answers that keep no progress: strategy replays, a stage battle's
// record and results, and mop-ups (the progress itself: DemoCampaignProgress.cpp).
#include <cstdint>
#include <functional>
#include <vector>

#include "DemoServer.h"

namespace demo {

using CampaignReply = std::function<void(uint16_t id, const BodyWriter& body)>;

// Answers a campaign request through `reply`; false for an id that is not one.
bool answerCampaign(uint16_t id, const std::vector<uint8_t>& body, int32_t playerId, const std::string& playerName,
                    const CampaignReply& reply);

}  // namespace demo
