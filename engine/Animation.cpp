/*
 * Builds frame animations and owns their frames by hand: addFrame retains each pointer it stores
 * and the destructor releases each one, so m_frames holds one reference per entry, even when the
 * same frame is added twice.
 */
#include "engine/Animation.h"

namespace engine {

Animation* Animation::create() {
    auto* a = new Animation();
    a->autorelease();
    return a;
}

Animation* Animation::create(const std::vector<Object*>& frames, float delayPerUnit) {
    Animation* a = create();
    for (Object* f : frames) a->addFrame(f);
    a->m_delay = delayPerUnit;
    return a;
}

Animation* Animation::createWithArray(Array* frames, float delayPerUnit) {
    Animation* a = create();
    // A null array gives an empty animation that still carries the delay.
    if (frames)
        for (Object* f : *frames) a->addFrame(f);
    a->m_delay = delayPerUnit;
    return a;
}

Animation::~Animation() {
    for (Object* f : m_frames) f->release();
}

void Animation::addFrame(Object* frame) {
    if (!frame) return;
    frame->retain();
    m_frames.push_back(frame);
}

}  // namespace engine
