/*
 * Declares a process-wide map from name to animation; the private constructor makes getInstance
 * the way to reach it, and lookups return a bare pointer, null when the name is unknown.
 */
#pragma once
// Named frame animations, process-wide.
#include <string>
#include <unordered_map>

#include "engine/Animation.h"

namespace engine {

class AnimationCache {
public:
    static AnimationCache* getInstance();
    void addAnimation(Animation* animation, const std::string& name);  // replaces
    Animation* animationByName(const std::string& name) const;
    void removeAnimationByName(const std::string& name);
    void removeAll();
    size_t count() const { return m_animations.size(); }

private:
    AnimationCache() = default;
    std::unordered_map<std::string, Ref<Animation>> m_animations;
};

}  // namespace engine
