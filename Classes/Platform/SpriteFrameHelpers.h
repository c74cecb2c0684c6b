#pragma once
// The system's sprites: frames loaded on demand from a named sheet, a frame swap that keeps the
// displayed size, a highlight (outline copies or a tint and scale) and clipping like a progress bar.
#include <string>

#include "engine/DrawRecorder.h"
#include "engine/NineSliceSprite.h"
#include "engine/Sprite.h"

class SpriteFrameHelpers : public engine::Sprite {
public:
    // The cache's frame of that name; when missing and a sheet is named, the sheet is loaded and the
    // name looked up again; then the aliases. Null when nothing is found.
    static engine::SpriteFrame* spriteFrameByName(const std::string& name, const std::string& sheet);

    static SpriteFrameHelpers* create();
    static SpriteFrameHelpers* createWithFile(const std::string& picture);
    // A null name raises the assertion box and gives null.
    static SpriteFrameHelpers* createWithSpriteFrameName(const char* name, const char* sheet);
    static engine::NineSliceSprite* createWithSpriteFrameName(const char* name, const char* sheet,
                                                               const engine::Insets& insets);
    virtual bool initWithSpriteFrameName(const char* name, const char* sheet);
    using engine::Sprite::initWithSpriteFrameName;

    using engine::Sprite::setDisplayFrame;
    // Finds the frame as spriteFrameByName does (nothing happens when it stays missing). With
    // changeSize false, a frame of another untrimmed size is scaled to fit the old displayed box.
    virtual void setDisplayFrame(const char* name, const char* sheet, bool changeSize);

    void setHighlight(bool on, bool outline, const engine::Color3B& color, float scale);
    bool hasOutline() const { return m_outline[0] != nullptr; }
    engine::Sprite* outlineCopy(int i) const { return (i >= 0 && i < 4) ? m_outline[i] : nullptr; }

    // direction 0 none, 1 width, any other value height.
    void setClipScale(int direction, float factor, bool animate);
    int clipDirection() const { return m_clipDirection; }
    float clipCurrent() const { return m_clipCurrent; }
    float clipTarget() const { return m_clipTarget; }

private:
    void clipStep(float elapsed);
    void showClip(float factor);

    float m_savedScale = 1.f;
    engine::Color3B m_savedColor;
    engine::Sprite* m_outline[4] = {nullptr, nullptr, nullptr, nullptr};  // children at z -1
    int m_clipDirection = -1;  // -1: clipping never started
    engine::Rect m_fullRect;
    float m_clipCurrent = 1.f, m_clipTarget = 1.f;
};
