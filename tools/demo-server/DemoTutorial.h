#pragma once
// What the demo server tells the client about the guided tour: the demo player has left it, so the
// home city opens without the tutorial overlay.
#include <cstdint>
#include <vector>

namespace demo {

// The 40005 push of the finished tutorial steps: only 999, the tour left.
std::vector<uint8_t> tutorialOffFrame(uint16_t handle);

}  // namespace demo
