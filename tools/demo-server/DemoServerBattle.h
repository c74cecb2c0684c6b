#pragma once
// The demo server's battle answers: a sample battle record for a stage battle request.
#include <cstdint>

#include "DemoServer.h"

namespace demo {

// The body of a battle record (40401): the role (roleId) against one defender, won in three fires.
void writeSampleBattleRecord(BodyWriter& out, int32_t roleId, const char* roleName);

}  // namespace demo
