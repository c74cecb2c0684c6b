#pragma once
// A frame animation: retained frames (sprite frames in practice) shown for a fixed delay each.
#include <vector>

#include "engine/Object.h"
#include "engine/Value.h"

namespace engine {

class Animation : public Object {
public:
    static Animation* create();
    static Animation* create(const std::vector<Object*>& frames, float delayPerUnit);
    static Animation* createWithArray(Array* frames, float delayPerUnit);
    Animation() = default;
    ~Animation() override;

    void addFrame(Object* frame);
    size_t frameCount() const { return m_frames.size(); }
    Object* frameAt(size_t i) const { return i < m_frames.size() ? m_frames[i] : nullptr; }
    const std::vector<Object*>& frames() const { return m_frames; }
    float getDelayPerUnit() const { return m_delay; }
    void setDelayPerUnit(float delay) { m_delay = delay; }
    float getDuration() const { return m_delay * static_cast<float>(m_frames.size()); }

private:
    std::vector<Object*> m_frames;
    float m_delay = 0.f;
};

// Implemented by nodes that can show an animation frame (sprites).
class AnimationFrameTarget {
public:
    virtual ~AnimationFrameTarget() = default;
    virtual void showAnimationFrame(Object* frame) = 0;
};

}  // namespace engine
