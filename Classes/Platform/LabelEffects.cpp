/*
 * Runs a label's text through timed effects and draws it with an outline or a drop shadow. The
 * styled setString starts an action or a timer and records the style in m_style, from which
 * stopDisplay knows which end state to jump to. The cross-fade and the typewriter keep their text
 * in m_pending, because the label takes it over only later. Drawing is independent of the effects
 * and reads the border and shadow settings.
 */
#include "Platform/LabelEffects.h"

#include <algorithm>

#include "Config/ConfigTable.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Utf8.h"

LabelEffects* LabelEffects::create() { return engine::createAutoreleased<LabelEffects>(); }

LabelEffects* LabelEffects::create(const std::string& text, const std::string& font, float fontSize) {
    return create(text, font, fontSize, engine::Size(), engine::kTextAlignCenter, engine::kTextAlignMiddle);
}

LabelEffects* LabelEffects::create(const std::string& text, const std::string& font, float fontSize,
                                   const engine::Size& dimensions, int hAlign, int vAlign) {
    auto* l = new LabelEffects();
    if (!l->initWithString(text, font, fontSize, dimensions, hAlign, vAlign)) {
        l->release();
        return nullptr;
    }
    l->autorelease();
    return l;
}

void LabelEffects::setString(const std::string& text, int style, float duration) {
    switch (style) {
        case kLabelStyleFadeIn:
            // Opacity goes to 0 before the new text is set, so the text does not flash at full
            // strength before the fade.
            setOpacity(0);
            engine::TextLabel::setString(text);
            runAction(engine::FadeIn::create(duration));
            break;
        case kLabelStyleFadeOut:
            runAction(engine::FadeOut::create(duration));
            break;
        case kLabelStyleCrossFade:
            // Only the old text's fade-out lasts `duration`; the callback then swaps in m_pending
            // and fades it in over a fixed second.
            m_pending = text;
            runAction(engine::Sequence::create(
                {engine::FadeOut::create(duration),
                 engine::CallFunc::create([](engine::Node* n) { static_cast<LabelEffects*>(n)->crossFadeHalfDone(); })}));
            break;
        case kLabelStyleTypewriter:
            m_pending = text;
            m_position = 0;
            engine::TextLabel::setString("");
            schedule(&LabelEffects::typewriterStep, duration);
            break;
        default:
            stopDisplay(0);
            break;
    }
    m_style = style;
}

// This sets m_style to kLabelStyleFadeIn, so a stopDisplay in the second half takes the fade-in
// branch.
void LabelEffects::crossFadeHalfDone() { setString(m_pending, kLabelStyleFadeIn, 1.0f); }

// Shows the first m_position bytes, then moves the position on. For "aé" (3 bytes) it goes 0, 1,
// 3: the ticks show "", "a" and "aé", and the third ends the effect.
void LabelEffects::typewriterStep(float) {
    if (m_position < 0) return;
    size_t pos = static_cast<size_t>(m_position);
    engine::TextLabel::setString(m_pending.substr(0, pos));
    if (pos >= m_pending.size()) {
        unschedule(&LabelEffects::typewriterStep);
        m_position = -1;
        m_style = kLabelStyleFinished;
        return;
    }
    // Advance by the whole character the lead byte announces, never past the end of the text.
    size_t step = engine::utf8LeadLength(static_cast<unsigned char>(m_pending[pos]));
    m_position = static_cast<int>(std::min(pos + step, m_pending.size()));
}

void LabelEffects::stopDisplay(float) {
    switch (m_style) {
        case kLabelStyleFadeIn:
            stopAllActions();
            setOpacity(255);
            break;
        case kLabelStyleFadeOut:
            stopAllActions();
            setOpacity(0);
            break;
        case kLabelStyleCrossFade:
            stopAllActions();
            // In the first half the text has not been swapped yet, so it must be set here.
            engine::TextLabel::setString(m_pending);
            setOpacity(255);
            break;
        case kLabelStyleTypewriter:
            unschedule(&LabelEffects::typewriterStep);
            engine::TextLabel::setString(m_pending);
            m_position = -1;
            break;
        default: break;
    }
    m_style = kLabelStyleFinished;
}

bool LabelEffects::displayFinish() { return m_style == kLabelStyleNone || m_style == kLabelStyleFinished; }

// Border and shadow share one colour and width, so the later call decides both. With retina
// resources a width of 4 is stored as 2.
void LabelEffects::setBorder(bool on, float width, const engine::Color3B& color) {
    m_border = on;
    m_effectColor = color;
    m_borderWidth = configrules::resourceRetina() ? width / 2 : width;
}

void LabelEffects::setShadow(bool on, float width, const engine::Color3B& color) {
    m_shadow = on;
    m_effectColor = color;
    m_borderWidth = configrules::resourceRetina() ? width / 2 : width;
}

void LabelEffects::draw(engine::DrawRecorder& recorder) {
    if (getString().empty()) return;
    float w = m_borderWidth / engine::Director::getInstance()->getContentScaleFactor();
    // The border wins when both flags are on. The offset copies are drawn first so that the text
    // lies on top of them.
    if (m_border) {
        const engine::Point passes[4] = {{w, -w}, {-w, -w}, {-w, w}, {w, w}};
        for (const auto& p : passes) drawText(recorder, m_effectColor, p);
    } else if (m_shadow) {
        drawText(recorder, m_effectColor, engine::Point(w, -w));
    }
    drawText(recorder, getColor(), engine::Point());
}
