#pragma once
// Tells a tap from a drag: a touch is a tap while its current point lies less than 60 units from
// its start on each axis (raw view units, strictly less).
#include "engine/Touch.h"

class TapRule {
public:
    static constexpr float kTapDistance = 60.f;
    // True while the touch still counts as a tap; the handlers of a touch's end act on it only then.
    static bool isTouchUpEnable(const engine::Touch* touch);
    // Moves the current point to (-10, -10): inside no node, no longer a tap. A drag that takes
    // over the finger calls it so that buttons under the finger do not fire when it is lifted.
    static void clean(engine::Touch* touch);
};
