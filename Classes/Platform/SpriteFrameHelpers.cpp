/*
 * Finds frames through the sprite frame cache and builds sprites from them, then changes how a
 * sprite looks while remembering what to return to. The highlight saves scale and colour when
 * switched on, and clipping saves the full texture rectangle when first used. An animated clip
 * runs through a scheduled step that moves the current factor to the target and then unschedules
 * itself.
 */
#include "Platform/SpriteFrameHelpers.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

engine::SpriteFrame* SpriteFrameHelpers::spriteFrameByName(const std::string& name, const std::string& sheet) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    engine::SpriteFrame* frame = cache->spriteFrameByName(name);
    if (!frame && !sheet.empty()) {
        // The sheet is loaded only after a miss, so a frame already in the cache costs no loading.
        cache->addSpriteFramesWithFile(sheet);
        frame = cache->spriteFrameByName(name);
    }
    if (!frame) frame = cache->spriteFrameByAlias(name);
    return frame;
}

SpriteFrameHelpers* SpriteFrameHelpers::create() { return engine::createAutoreleased<SpriteFrameHelpers>(); }

SpriteFrameHelpers* SpriteFrameHelpers::createWithFile(const std::string& picture) {
    auto* s = new SpriteFrameHelpers();
    if (!s->initWithFile(picture)) {
        s->release();
        return nullptr;
    }
    s->autorelease();
    return s;
}

SpriteFrameHelpers* SpriteFrameHelpers::createWithSpriteFrameName(const char* name, const char* sheet) {
    auto* s = new SpriteFrameHelpers();
    if (!s->initWithSpriteFrameName(name, sheet)) {
        s->release();
        return nullptr;
    }
    s->autorelease();
    return s;
}

engine::NineSliceSprite* SpriteFrameHelpers::createWithSpriteFrameName(const char* name, const char* sheet,
                                                                        const engine::Insets& insets) {
    if (!name) {
        engine::assertFailed(__FILE__, __func__, __LINE__);
        return nullptr;
    }
    // A null sheet becomes an empty string, which the lookup takes as no sheet to load; building a
    // std::string from null would be undefined.
    engine::SpriteFrame* frame = spriteFrameByName(name, sheet ? sheet : "");
    return engine::NineSliceSprite::createWithSpriteFrame(frame, insets);
}

bool SpriteFrameHelpers::initWithSpriteFrameName(const char* name, const char* sheet) {
    if (!name) {
        engine::assertFailed(__FILE__, __func__, __LINE__);
        return false;
    }
    engine::SpriteFrame* frame = spriteFrameByName(name, sheet ? sheet : "");
    if (!frame) {
        engine::log("SpriteFrameHelpers: frame %s not found", name);
        return false;
    }
    return initWithSpriteFrame(frame);
}

void SpriteFrameHelpers::setDisplayFrame(const char* name, const char* sheet, bool changeSize) {
    if (!name) return;
    engine::SpriteFrame* frame = spriteFrameByName(name, sheet ? sheet : "");
    if (!frame) return;
    // Holds a reference until the swap is done, so the frame cannot be freed in between.
    engine::Ref<engine::SpriteFrame> keep(frame);
    const engine::Size& now = getContentSize();
    const engine::Size& next = frame->getOriginalSize();
    if (!changeSize && (std::fabs(now.width - next.width) > 0.01f || std::fabs(now.height - next.height) > 0.01f) &&
        next.width > 0 && next.height > 0) {
        // Worked out before the swap, from the old frame's size. One factor serves both axes to
        // keep the proportions: a 100x50 box and a 200x200 frame give min(0.5, 0.25) = 0.25, shown
        // as 50x50.
        float shownW = now.width * getScaleX(), shownH = now.height * getScaleY();
        setScale(std::min(shownW / next.width, shownH / next.height));
    }
    setDisplayFrame(frame);
}

void SpriteFrameHelpers::setHighlight(bool on, bool outline, const engine::Color3B& color, float scale) {
    if (on) {
        // In the tint form, on and off must come in turns, since each on saves the current scale
        // and colour as the ones to restore.
        m_savedScale = getScale();
        m_savedColor = getColor();
        if (outline) {
            // The first slot marks an outline as present, so switching it on again adds no second
            // set of copies.
            if (m_outline[0] || !getTexture()) return;
            const engine::Point offsets[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
            const engine::Size& size = getContentSize();
            engine::Point centre(size.width / 2, size.height / 2);
            for (int i = 0; i < 4; ++i) {
                engine::Sprite* copy = engine::Sprite::createWithTexture(getTexture(), getTextureRect());
                if (!copy) continue;
                copy->setAnchorPoint(getAnchorPoint());
                // Each copy is shifted one unit to a different side and drawn behind the sprite,
                // so the tinted edges show around it.
                copy->setPosition(centre + offsets[i]);
                copy->setOpacity(200);
                copy->setColor(color);
                addChild(copy, -1);
                m_outline[i] = copy;
            }
        } else {
            setScale(m_savedScale * scale);
            // White stands for no tint and leaves the current colour alone.
            if (!(color == engine::kWhite)) setColor(color);
        }
    } else {
        if (outline) {
            // The loop takes each slot by reference, so clearing it changes the array and
            // hasOutline() turns false.
            for (auto*& copy : m_outline) {
                if (copy) copy->removeFromParentAndCleanup(true);
                copy = nullptr;
            }
        } else {
            setScale(m_savedScale);
            setColor(m_savedColor);
        }
    }
}

void SpriteFrameHelpers::showClip(float factor) {
    // Starts from the full rectangle each time, so factors do not multiply up: width 80 at 0.25
    // gives 20, and at 0.5 afterwards gives 40.
    engine::Rect r = m_fullRect;
    if (m_clipDirection == 1)
        r.size.width *= factor;
    else
        r.size.height *= factor;
    setTextureRect(r);
}

void SpriteFrameHelpers::setClipScale(int direction, float factor, bool animate) {
    // Taken on the first call only; later the sprite's rectangle may already be clipped and would
    // be mistaken for the full one.
    if (m_clipDirection < 0) {
        m_fullRect = getTextureRect();
        m_clipCurrent = m_clipTarget = 1.f;
    }
    m_clipDirection = direction;
    unschedule(&SpriteFrameHelpers::clipStep);
    // Direction 0 or a factor of about 1 shows the whole picture at once, even when animate is
    // set.
    if (direction == 0 || std::fabs(factor - 1.f) <= 0.001f) {
        m_clipCurrent = m_clipTarget = 1.f;
        setTextureRect(m_fullRect);
        return;
    }
    m_clipTarget = factor;
    if (!animate) {
        m_clipCurrent = factor;
        showClip(factor);
        return;
    }
    schedule(&SpriteFrameHelpers::clipStep, 0.f);
}

void SpriteFrameHelpers::clipStep(float) {
    // Closer than one step, it snaps to the target instead of swinging around it: from 1.0 to 0.75
    // it goes 0.9, 0.8, then 0.75.
    if (std::fabs(m_clipCurrent - m_clipTarget) < 0.1f) {
        m_clipCurrent = m_clipTarget;
        unschedule(&SpriteFrameHelpers::clipStep);
    } else {
        m_clipCurrent += m_clipCurrent < m_clipTarget ? 0.1f : -0.1f;
    }
    showClip(m_clipCurrent);
}
