#pragma once
// Wobble and shake actions.
#include "engine/Action.h"
#include "engine/Geometry.h"

// Together: a scale to `scale` over 0.2 s and back to 1.0 over 0.2 s, and rotations to -angle
// (0.05 s), +angle (0.1 s), -angle (0.1 s), +angle (0.1 s), 0 (0.05 s) followed by 0.8 s of rest;
// repeated endlessly with `forever`.
engine::Action* ShakeAction(float scale, float angle, bool forever);

// Each step places the target at a random point within ±strength of the origin of the parent
// space; stopping puts the target back where it started.
class Shake : public engine::ActionInterval {
public:
    static Shake* create(float duration, float strengthX, float strengthY);
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    float m_strengthX = 0, m_strengthY = 0;
    engine::Point m_start;
};
