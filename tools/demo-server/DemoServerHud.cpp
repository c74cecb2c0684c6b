/*
 * Builds the complete 40007 frame for one session handle: an int32 count of 29, then the ids 0 to
 * 28 as int16 values.
 */
#include "DemoServerHud.h"

#include "DemoServer.h"

namespace demo {

std::vector<int16_t> demoOpenedFunctions() {
    std::vector<int16_t> ids;
    for (int16_t id = 0; id <= 28; ++id) ids.push_back(id);
    return ids;
}

std::vector<uint8_t> openedFunctionsFrame(uint16_t handle) {
    const std::vector<int16_t> ids = demoOpenedFunctions();
    BodyWriter body;
    body.i32(static_cast<int32_t>(ids.size()));
    for (int16_t id : ids) body.i16(id);
    return encodeFrame(40007, body.bytes(), handle);
}

}  // namespace demo
