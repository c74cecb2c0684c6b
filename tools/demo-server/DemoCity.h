#pragma once
// The demo player's home city: 24 sites (the city hall at level 3, the rest at 1), one house occupied
// for 600 s, and answers to the city's requests (the building list, building checks, levy, upgrades,
// laboratory, ransom). The account's income in three free houses, the busy building queue, market
// trades and bought silver are answered from the account (DemoRequests.h).
#include <cstdint>
#include <vector>

namespace demo {

inline constexpr int32_t kCityOccupiedHouse = 4;  // build id
inline constexpr int32_t kCityOccupiedSeconds = 600;
inline constexpr int32_t kCityBusyQueueCost = 25;

// The level of a site of the demo city (build ids 1 to 24).
int32_t cityLevel(int32_t buildId);
// The reply frames of one city request (false: not a city request, nothing added).
bool answerCity(uint16_t id, const std::vector<uint8_t>& body, uint16_t handle, int32_t ownerId,
                std::vector<std::vector<uint8_t>>& out);

}  // namespace demo
