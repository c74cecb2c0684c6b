#pragma once
// A picture or frame stretched to a preferred size, keeping its borders (the insets). The slices
// are not children.
#include <string>

#include "engine/DrawRecorder.h"
#include "engine/Node.h"
#include "engine/SpriteFrame.h"

namespace engine {

class NineSliceSprite : public Node {
public:
    static NineSliceSprite* create();
    // Null when the picture or frame is missing. Without insets, a third of each side.
    static NineSliceSprite* create(const std::string& picture);
    static NineSliceSprite* create(const std::string& picture, const Insets& insets);
    static NineSliceSprite* createWithSpriteFrame(SpriteFrame* frame);
    static NineSliceSprite* createWithSpriteFrame(SpriteFrame* frame, const Insets& insets);
    static NineSliceSprite* createWithSpriteFrameName(const std::string& name);
    static NineSliceSprite* createWithSpriteFrameName(const std::string& name, const Insets& insets);

    NineSliceSprite();
    bool init() override { return true; }
    virtual bool initWithSpriteFrame(SpriteFrame* frame, const Insets* insets);

    SpriteFrame* getSpriteFrame() const { return m_frame.get(); }
    void setSpriteFrame(SpriteFrame* frame);
    const std::string& frameName() const { return m_frameName; }
    std::string pictureName() const;
    const Insets& getInsets() const { return m_insets; }
    void setInsets(const Insets& insets) { m_insets = insets; }
    // The preferred size is the content size.
    const Size& getPreferredSize() const { return getContentSize(); }
    void setPreferredSize(const Size& size) { setContentSize(size); }

    // The quad this picture draws over `size` in the current transform, credited to `owner`
    // (buttons and edit boxes draw their backgrounds this way).
    QuadRecord quadRecord(const Node* owner, const Size& size) const;
    void draw(DrawRecorder& recorder) override;

    static Insets defaultInsets(const Size& size);

private:
    Ref<SpriteFrame> m_frame;
    std::string m_frameName;
    Insets m_insets;
};

}  // namespace engine
