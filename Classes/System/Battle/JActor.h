#pragma once
// The battle actor's statics that the screens call.
//
// First form: only the standing picture and the flying animation; the actor comes with the battle's
// own work.
#include <functional>
#include <string>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

class JActor {
public:
    // Shows the hero's standing preview (or the fallback picture) on the sprite, made and added to
    // the parent at the z order and tag when none is given.
    static engine::Sprite* addHeroStand(engine::Node* parent, engine::Sprite* sprite, int heroId, int zOrder, int tag);
    // Flies the named animation from one point to another (first form: runs the callback).
    static void flyUIAnimation(engine::Node* parent, const std::string& name, const engine::Point& from,
                               const engine::Point& to, float duration, float delay, std::function<void()> callback);
};
