/*
 * Encodes a one and the step 999 as a 40005 frame.
 */
#include "DemoTutorial.h"

#include "DemoServer.h"

namespace demo {

std::vector<uint8_t> tutorialOffFrame(uint16_t handle) {
    BodyWriter body;
    body.i32(1).i16(999);
    return encodeFrame(40005, body.bytes(), handle);
}

}  // namespace demo
