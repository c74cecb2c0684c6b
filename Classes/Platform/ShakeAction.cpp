/*
 * Builds a ready-made wobble from engine actions, and a shake that moves its target itself. The
 * shake notes the target's position at the start, overwrites it on each update and writes it back
 * on stop.
 */
#include "Platform/ShakeAction.h"

#include "engine/Clock.h"
#include "engine/Node.h"

engine::Action* ShakeAction(float scale, float angle, bool forever) {
    using namespace engine;
    FiniteTimeAction* pulse = Sequence::create({ScaleTo::create(0.2f, scale), ScaleTo::create(0.2f, 1.0f)});
    // The steps add up to 1.2 s against 0.4 s for the pulse, so a repeated run pulses once every
    // 1.2 s.
    FiniteTimeAction* wobble =
        Sequence::create({RotateTo::create(0.05f, -angle), RotateTo::create(0.1f, angle), RotateTo::create(0.1f, -angle),
                          RotateTo::create(0.1f, angle), RotateTo::create(0.05f, 0), DelayTime::create(0.8f)});
    FiniteTimeAction* both = Spawn::create({pulse, wobble});
    if (forever) return RepeatForever::create(both);
    return both;
}

Shake* Shake::create(float duration, float strengthX, float strengthY) {
    auto* s = new Shake();
    s->initWithDuration(duration);
    s->m_strengthX = strengthX;
    s->m_strengthY = strengthY;
    s->autorelease();
    return s;
}

void Shake::startWithTarget(engine::Node* target) {
    engine::ActionInterval::startWithTarget(target);
    if (target) m_start = target->getPosition();
}

void Shake::update(float) {
    if (!m_target) return;
    // Maps 0..1 to -1..1 before scaling: 0.75 with strength 10 gives 5.
    float x = static_cast<float>((engine::Random::unit() * 2 - 1) * m_strengthX);
    float y = static_cast<float>((engine::Random::unit() * 2 - 1) * m_strengthY);
    m_target->setPosition(engine::Point(x, y));
}

void Shake::stop() {
    if (m_target) m_target->setPosition(m_start);
    engine::ActionInterval::stop();
}
