#pragma once
// Sprites: a picture, a texture rectangle or a sprite frame, drawn as one quad.
// Anchor (0.5, 0.5); the content size comes from the frame's original size or the rectangle.
#include <string>

#include "engine/Animation.h"
#include "engine/DrawRecorder.h"
#include "engine/Node.h"
#include "engine/SpriteFrame.h"

namespace engine {

class Sprite : public Node, public AnimationFrameTarget {
public:
    static Sprite* create();
    // Null when the picture cannot be made.
    static Sprite* createWithFile(const std::string& picture);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null when the frame is not in the cache.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);

    Sprite();
    ~Sprite() override;
    bool init() override { return true; }
    virtual bool initWithFile(const std::string& picture);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& name);
    virtual bool initWithTexture(Texture* texture, const Rect& rect);

    // Shows the frame and takes its original size as the content size.
    virtual void setDisplayFrame(SpriteFrame* frame);
    // The frame shown (a frame made from the texture and rectangle when none was set).
    SpriteFrame* displayFrame();
    bool isFrameDisplayed(SpriteFrame* frame) const;
    // The name of the frame shown ("" when the sprite shows a plain picture).
    const std::string& displayedFrameName() const { return m_frameName; }

    // Shows that rectangle of the current texture and takes its size as the content size.
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rotated; }
    // Shows the whole new texture, keeping the content size.
    virtual void setTexture(Texture* texture);
    Texture* getTexture() const { return m_texture.get(); }
    // The picture shown ("" when none).
    std::string pictureName() const;

    void showAnimationFrame(Object* frame) override;
    void draw(DrawRecorder& recorder) override;

protected:
    Ref<Texture> m_texture;
    Ref<SpriteFrame> m_frame;
    std::string m_frameName;
    Rect m_rect;
    bool m_rotated = false;
};

}  // namespace engine
