#pragma once
// Tells a tap from a drag: a touch is a tap while its current point lies less than 60 units from
// its start on each axis (raw view units, strictly less).
#include "engine/Touch.h"

class TapRule {
public:
    static constexpr float kTapDistance = 60.f;
    static bool isTouchUpEnable(const engine::Touch* touch);
    // Moves the current point to (-10, -10): inside no node, no longer a tap.
    static void clean(engine::Touch* touch);
};
