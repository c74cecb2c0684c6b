#pragma once
// The demo server's battle answers: a sample battle record for a stage battle request.
#include <cstdint>
#include <functional>
#include <vector>

#include "DemoServer.h"

namespace demo {

// The body of a battle record (40401): the role (roleId) against one defender, won in three fires.
void writeSampleBattleRecord(BodyWriter& out, int32_t roleId, const char* roleName);

// The results that follow a won stage battle's record: hero results (41003), the result grade and
// powers (41006) and no chest (41013).
void replySampleBattleResults(const std::function<void(uint16_t id, const BodyWriter& body)>& reply);

// The little-endian int32 at `index` (counted in int32s) of a request body; 0 past its end.
int32_t requestInt(const std::vector<uint8_t>& body, size_t index);

}  // namespace demo
