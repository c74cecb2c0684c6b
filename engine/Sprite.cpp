/*
 * Shows a rectangle of a texture as a node, set from a picture file, a texture or a cached sprite
 * frame. The init methods end in setDisplayFrame or setTextureRect, which store the source
 * rectangle and rotation and set the content size. draw then copies this state into a quad record,
 * naming the texture instead of passing it on.
 */
#include "engine/Sprite.h"

#include "engine/Log.h"

namespace engine {

namespace {

// Runs the given init on a new object. A failed init releases the creation reference and yields
// null; on success the autorelease pool takes that reference over, so a caller who keeps the
// object must retain it.
template <class T, class F>
T* make(F&& init) {
    auto* s = new T();
    if (!init(s)) {
        s->release();
        return nullptr;
    }
    s->autorelease();
    return s;
}

}  // namespace

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::createWithFile(const std::string& picture) {
    return make<Sprite>([&](Sprite* s) { return s->initWithFile(picture); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return make<Sprite>([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return make<Sprite>([&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    // Checked here because the texture's size is read before initWithTexture could reject null.
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect(Point(), texture->getContentSize()));
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    return make<Sprite>([&](Sprite* s) { return s->initWithTexture(texture, rect); });
}

Sprite::Sprite() { setAnchorPoint(Point(0.5f, 0.5f)); }

Sprite::~Sprite() = default;

bool Sprite::initWithFile(const std::string& picture) {
    Texture* t = TextureCache::getInstance()->addImage(picture);
    if (!t) return false;
    return initWithTexture(t, Rect(Point(), t->getContentSize()));
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    setDisplayFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    // Only looks in the cache, so the frame must have been added before; a missing one makes the
    // create method return null.
    SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(name);
    if (!frame) {
        log("Sprite: frame %s not in the cache", name.c_str());
        return false;
    }
    return initWithSpriteFrame(frame);
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    if (!texture) return false;
    m_texture = texture;
    // Without a frame, displayFrame builds one from the texture and rectangle instead of returning
    // the previous picture's.
    m_frame = nullptr;
    m_frameName.clear();
    setTextureRect(rect);
    return true;
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    Ref<SpriteFrame> keep(frame);
    m_frame = frame;
    m_frameName = frame->getName();
    m_texture = frame->getTexture();
    m_rect = frame->getRect();
    m_rotated = frame->isRotated();
    // The node takes the frame's original size, not the size of its rectangle, so trimmed frames
    // of one animation can share a size.
    setContentSize(frame->getOriginalSize());
}

SpriteFrame* Sprite::displayFrame() {
    // The stored frame is returned only while it still matches; setTextureRect can change the
    // rectangle without dropping it. Otherwise a new frame is made from the current state, with a
    // zero offset.
    if (m_frame && m_frame->getTexture() == m_texture.get() && m_frame->getRect() == m_rect) return m_frame.get();
    if (!m_texture) return nullptr;
    return SpriteFrame::create(m_texture.get(), m_rect, m_rotated, Point(), getContentSize());
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Compares the region, not the object or its name, so two frames with the same texture and
    // rectangle both count as displayed.
    return frame && frame->getTexture() == m_texture.get() && frame->getRect() == m_rect;
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    m_rect = rect;
    m_rotated = rotated;
    setContentSize(untrimmedSize);
}

void Sprite::setTexture(Texture* texture) {
    if (!texture) return;
    m_texture = texture;
    m_frame = nullptr;
    m_frameName.clear();
    // The whole new picture is shown, but the content size stays: a 100 × 100 sprite given a 200 ×
    // 50 texture is still recorded as 100 × 100.
    m_rect = Rect(Point(), texture->getContentSize());
    m_rotated = false;
}

std::string Sprite::pictureName() const { return m_texture ? m_texture->name() : std::string(); }

void Sprite::showAnimationFrame(Object* frame) {
    // An object that is not a sprite frame, or null, leaves the current picture in place.
    if (auto* f = dynamic_cast<SpriteFrame*>(frame)) setDisplayFrame(f);
}

void Sprite::draw(DrawRecorder& recorder) {
    // A sprite without a texture, such as one from create(), adds no record.
    if (!m_texture) return;
    QuadRecord q;
    q.node = this;
    q.picture = m_texture->name();
    q.frameName = m_frameName;
    q.textureRect = m_rect;
    q.rotated = m_rotated;
    q.flipX = isFlipX();
    q.flipY = isFlipY();
    q.localRect = Rect(Point(), getContentSize());
    q.color = getColor();
    q.opacity = getOpacity();
    recorder.quad(std::move(q));
}

}  // namespace engine
