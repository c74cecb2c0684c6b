#pragma once
// The campaign screens' shared motions.
#include "engine/Action.h"
#include "engine/Node.h"

namespace campaign_motion {

// Scale to `start`, then forever to `to` over 0.2 s and back to `start` over 0.2 s.
inline void pulse(engine::Node* node, float start, float to) {
    if (!node) return;
    node->setScale(start);
    node->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(0.2f, to), engine::ScaleTo::create(0.2f, start)})));
}

}  // namespace campaign_motion
