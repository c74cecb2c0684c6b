/*
 * Adds to the engine's text label the state of one display effect and the settings of its
 * decoration. The styled setString starts an effect, stopDisplay cuts it short at its end state,
 * and displayFinish reads the recorded style. The border and shadow accessors merely store or
 * return values, which draw picks up when it runs.
 */
#pragma once
// The system's text labels: display effects (fade in, fade out, cross-fade, typewriter) and an
// outline (border) or drop shadow drawn in an effect colour.
#include <string>

#include "engine/TextLabel.h"

enum E_LabelStyle {
    kLabelStyleNone = 0,
    kLabelStyleFadeIn = 1,
    kLabelStyleFadeOut = 2,
    kLabelStyleCrossFade = 3,
    kLabelStyleTypewriter = 4,
    kLabelStyleFinished = 5,
};

class LabelEffects : public engine::TextLabel {
public:
    static LabelEffects* create();
    static LabelEffects* create(const std::string& text, const std::string& font, float fontSize);
    static LabelEffects* create(const std::string& text, const std::string& font, float fontSize,
                                const engine::Size& dimensions, int hAlign, int vAlign);

    using engine::TextLabel::setString;
    virtual void setString(const std::string& text, int style, float duration);
    virtual void stopDisplay(float elapsed);
    virtual bool displayFinish();
    virtual bool getShadow() { return m_shadow; }
    virtual void setShadow(bool on) { m_shadow = on; }
    virtual bool getBorder() { return m_border; }
    virtual void setBorder(bool on) { m_border = on; }
    virtual float getBorderWidth() { return m_borderWidth; }
    virtual void setBorderWidth(float width) { m_borderWidth = width; }
    virtual engine::Color3B getShadowColor() { return m_effectColor; }
    virtual void setShadowColor(const engine::Color3B& color) { m_effectColor = color; }
    virtual void setBorder(bool on, float width, const engine::Color3B& color);
    virtual void setShadow(bool on, float width, const engine::Color3B& color);

    int styleState() const { return m_style; }
    const std::string& pendingText() const { return m_pending; }
    int typewriterPosition() const { return m_position; }

    void draw(engine::DrawRecorder& recorder) override;

private:
    void typewriterStep(float elapsed);
    void crossFadeHalfDone();

    int m_style = kLabelStyleNone;
    // Text of the latest cross-fade or typewriter effect; it is not cleared when the effect ends.
    std::string m_pending;
    // Byte offset in m_pending up to which the next typewriter tick shows the text; -1 when no
    // typewriter is running.
    int m_position = -1;
    bool m_shadow = false;
    bool m_border = false;
    // Used by border and shadow alike. setBorderWidth stores it as given, while the three-argument
    // setters halve it for retina resources.
    float m_borderWidth = 1.0f;
    engine::Color3B m_effectColor{0, 0, 0};
};
