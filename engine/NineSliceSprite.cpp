/*
 * Holds a sprite frame, its name and its border insets, and records one quad for them when drawn.
 * The factories that take a picture or a frame name first turn it into a frame, then share
 * createWithSpriteFrame and initWithSpriteFrame, so a failed lookup travels on as a null frame and
 * comes back as a null sprite. A sprite from the plain create() has no frame and draws nothing
 * until setSpriteFrame gives it one.
 */
#include "engine/NineSliceSprite.h"

#include "engine/Log.h"

namespace engine {

NineSliceSprite* NineSliceSprite::create() { return createAutoreleased<NineSliceSprite>(); }

NineSliceSprite* NineSliceSprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* s = new NineSliceSprite();
    if (!s->initWithSpriteFrame(frame, nullptr)) {
        s->release();
        return nullptr;
    }
    s->autorelease();
    return s;
}

NineSliceSprite* NineSliceSprite::createWithSpriteFrame(SpriteFrame* frame, const Insets& insets) {
    auto* s = new NineSliceSprite();
    if (!s->initWithSpriteFrame(frame, &insets)) {
        s->release();
        return nullptr;
    }
    s->autorelease();
    return s;
}

// The frame covers the whole texture.
static SpriteFrame* frameOfPicture(const std::string& picture) {
    Texture* t = TextureCache::getInstance()->addImage(picture);
    return t ? SpriteFrame::create(t, Rect(Point(), t->getContentSize())) : nullptr;
}

NineSliceSprite* NineSliceSprite::create(const std::string& picture) {
    return createWithSpriteFrame(frameOfPicture(picture));
}

NineSliceSprite* NineSliceSprite::create(const std::string& picture, const Insets& insets) {
    return createWithSpriteFrame(frameOfPicture(picture), insets);
}

NineSliceSprite* NineSliceSprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->spriteFrameByName(name);
    if (!f) log("NineSliceSprite: frame %s not in the cache", name.c_str());
    return createWithSpriteFrame(f);
}

NineSliceSprite* NineSliceSprite::createWithSpriteFrameName(const std::string& name, const Insets& insets) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->spriteFrameByName(name);
    if (!f) log("NineSliceSprite: frame %s not in the cache", name.c_str());
    return createWithSpriteFrame(f, insets);
}

NineSliceSprite::NineSliceSprite() { setAnchorPoint(Point(0.5f, 0.5f)); }

// A 90 by 60 picture gets 30 left and right and 20 top and bottom, which leaves a 30 by 20 centre.
Insets NineSliceSprite::defaultInsets(const Size& size) {
    Insets i;
    i.left = i.right = size.width / 3;
    i.top = i.bottom = size.height / 3;
    return i;
}

// Null insets ask for the default thirds, taken from the frame's original size.
bool NineSliceSprite::initWithSpriteFrame(SpriteFrame* frame, const Insets* insets) {
    if (!frame) return false;
    setSpriteFrame(frame);
    m_insets = insets ? *insets : defaultInsets(frame->getOriginalSize());
    return true;
}

// This resets the content size to the frame's own, so a preferred size has to be set after the
// frame, not before. The insets stay as they were, and a null frame changes nothing.
void NineSliceSprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    m_frame = frame;
    m_frameName = frame->getName();
    setContentSize(frame->getOriginalSize());
}

std::string NineSliceSprite::pictureName() const {
    return m_frame && m_frame->getTexture() ? m_frame->getTexture()->name() : std::string();
}

QuadRecord NineSliceSprite::quadRecord(const Node* owner, const Size& size) const {
    QuadRecord q;
    q.node = owner;
    q.picture = pictureName();
    q.frameName = m_frameName;
    if (m_frame) {
        q.textureRect = m_frame->getRect();
        q.rotated = m_frame->isRotated();
    }
    q.localRect = Rect(Point(), size);
    q.insets = m_insets;
    // Colour and opacity come from this sprite even when the quad is credited to another owner.
    q.color = getColor();
    q.opacity = getOpacity();
    return q;
}

void NineSliceSprite::draw(DrawRecorder& recorder) {
    if (!m_frame) return;
    recorder.quad(quadRecord(this, getContentSize()));
}

}  // namespace engine
