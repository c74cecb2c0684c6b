/*
 * Compares the raw points on each axis apart, so a move of 59 on both still counts; null is no
 * tap.
 */
#include "Platform/TapRule.h"

#include <cmath>

bool TapRule::isTouchUpEnable(const engine::Touch* touch) {
    if (!touch) return false;
    const engine::Point& s = touch->rawStart();
    const engine::Point& c = touch->rawCurrent();
    return std::fabs(c.x - s.x) < kTapDistance && std::fabs(c.y - s.y) < kTapDistance;
}

void TapRule::clean(engine::Touch* touch) {
    if (touch) touch->setCurrentRaw(engine::Point(-10, -10));
}
