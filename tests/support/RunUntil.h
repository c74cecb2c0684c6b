#pragma once
// Waiting for other threads (never for an engine timer): pumps the main-thread queue until the
// predicate holds or the wall-time limit passes.
#include <functional>

namespace support {

// True when `done` became true within `seconds` of wall time. `pump` runs before each check
// (default: one drain of the main-thread queue).
bool runUntil(const std::function<bool()>& done, double seconds = 10,
              const std::function<void()>& pump = nullptr);

}  // namespace support
