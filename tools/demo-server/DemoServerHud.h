#pragma once
// What the demo server tells the home HUD: the list of opened functions, pushed at game entry so the
// HUD and its menu bar show their buttons.
#include <cstdint>
#include <vector>

namespace demo {

// Function ids 0 to 28: every function is open for the demo player.
std::vector<int16_t> demoOpenedFunctions();
// The 40007 push of the opened functions.
std::vector<uint8_t> openedFunctionsFrame(uint16_t handle);

}  // namespace demo
