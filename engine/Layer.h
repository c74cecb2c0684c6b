#pragma once
// Layers: window-sized nodes whose position is their lower-left corner; they can take touches
// (targeted, priority 0, not swallowing, while running) and the back key.
#include "engine/Node.h"
#include "engine/Touch.h"

namespace engine {

class Layer : public Node, public TouchHandler, public KeypadHandler {
public:
    static Layer* create();
    Layer();
    ~Layer() override;
    bool init() override;

    // While running, registers (through registerWithTouchDispatcher) or unregisters at once;
    // otherwise on enter.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    // Priority 0, not swallowing. Subclasses choose their own.
    virtual void registerWithTouchDispatcher();
    virtual void unregisterWithTouchDispatcher();

    virtual void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return m_keypadEnabled; }
    void keyBackClicked() override {}

    void onEnter() override;
    void onExit() override;

private:
    bool m_touchEnabled = false;
    bool m_keypadEnabled = false;
};

// A filled rectangle of its content size.
class ColorLayer : public Layer {
public:
    static ColorLayer* create(const Color4B& color);
    static ColorLayer* create(const Color4B& color, float width, float height);
    ColorLayer();
    bool init() override;
    virtual bool initWithColor(const Color4B& color, float width, float height);
    void draw(DrawRecorder& recorder) override;
};

// A linear gradient from a start to an end colour along a vector (default (0, -1): top to bottom).
class GradientLayer : public ColorLayer {
public:
    static GradientLayer* create(const Color4B& start, const Color4B& end);
    static GradientLayer* create(const Color4B& start, const Color4B& end, const Point& vector);
    GradientLayer();
    bool init() override;
    virtual bool initWithColors(const Color4B& start, const Color4B& end, const Point& vector);

    const Color3B& getStartColor() const { return getColor(); }
    void setStartColor(const Color3B& c) { setColor(c); }
    const Color3B& getEndColor() const { return m_endColor; }
    void setEndColor(const Color3B& c) { m_endColor = c; }
    uint8_t getStartOpacity() const { return getOpacity(); }
    void setStartOpacity(uint8_t o) { setOpacity(o); }
    uint8_t getEndOpacity() const { return m_endOpacity; }
    void setEndOpacity(uint8_t o) { m_endOpacity = o; }
    const Point& getVector() const { return m_vector; }
    void setVector(const Point& v) { m_vector = v; }
    void draw(DrawRecorder& recorder) override;

private:
    Color3B m_endColor{0, 0, 0};
    uint8_t m_endOpacity = 255;
    Point m_vector{0, -1};
};

}  // namespace engine
