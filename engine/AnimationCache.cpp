/*
 * Keeps animations by name in one map shared through getInstance; lookups hand out plain pointers,
 * null for an unknown name.
 */
#include "engine/AnimationCache.h"

namespace engine {

AnimationCache* AnimationCache::getInstance() {
    // Allocated once and never deleted, so it stays usable while other statics are destroyed at
    // exit.
    static AnimationCache* cache = new AnimationCache();
    return cache;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation) return;
    m_animations[name] = animation;
}

Animation* AnimationCache::animationByName(const std::string& name) const {
    auto it = m_animations.find(name);
    return it == m_animations.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimationByName(const std::string& name) { m_animations.erase(name); }

void AnimationCache::removeAll() { m_animations.clear(); }

}  // namespace engine
