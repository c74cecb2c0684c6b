/*
 * Implements a window-sized node that can listen for touches and the back key, and two layers that
 * fill their area with one colour or a gradient. The input switches are plain flags: a change
 * takes effect at once while the layer runs, otherwise onEnter reads the flag, and onExit takes
 * the handlers out again. The coloured layers keep their fill in the node's own colour and
 * opacity, and draw only hands a description of the rectangle to the recorder.
 */
#include "engine/Layer.h"

#include "engine/Director.h"
#include "engine/DrawRecorder.h"

namespace engine {

// ---- Layer

Layer* Layer::create() { return createAutoreleased<Layer>(); }

Layer::Layer() {
    ignoreAnchorPointForPosition(true);
    setContentSize(Director::getInstance()->getWinSize());
}

Layer::~Layer() = default;

bool Layer::init() { return true; }

void Layer::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, 0, false);
}

void Layer::unregisterWithTouchDispatcher() { Director::getInstance()->getTouchDispatcher()->removeHandler(this); }

void Layer::setTouchEnabled(bool enabled) {
    // Setting the same value again must not register the handler a second time.
    if (enabled == m_touchEnabled) return;
    m_touchEnabled = enabled;
    if (!isRunning()) return;
    // Both calls are virtual, so a subclass that registers with its own priority must also make
    // sure its unregistering matches.
    if (enabled)
        registerWithTouchDispatcher();
    else
        unregisterWithTouchDispatcher();
}

void Layer::setKeypadEnabled(bool enabled) {
    if (enabled == m_keypadEnabled) return;
    m_keypadEnabled = enabled;
    if (!isRunning()) return;
    KeypadDispatcher* keypad = Director::getInstance()->getKeypadDispatcher();
    if (enabled)
        keypad->addHandler(this);
    else
        keypad->removeHandler(this);
}

void Layer::onEnter() {
    // Registered before the children enter, so a parent is offered a touch before its contents.
    if (m_touchEnabled) registerWithTouchDispatcher();
    if (m_keypadEnabled) Director::getInstance()->getKeypadDispatcher()->addHandler(this);
    Node::onEnter();
}

// The flags keep their values, so a layer that enters again is registered again.
void Layer::onExit() {
    if (m_touchEnabled) unregisterWithTouchDispatcher();
    if (m_keypadEnabled) Director::getInstance()->getKeypadDispatcher()->removeHandler(this);
    Node::onExit();
}

// ---- ColorLayer

ColorLayer* ColorLayer::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    // The new object's first reference belongs to this function: release gives it up on failure,
    // autorelease hands it to the pool on success. A caller that keeps the layer must retain it or
    // add it to a parent.
    auto* layer = new ColorLayer();
    if (!layer->initWithColor(color, width, height)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Fully transparent until an init method sets the real fill.
ColorLayer::ColorLayer() { setColor(Color3B{0, 0, 0}); setOpacity(0); }

bool ColorLayer::init() {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(Color4B{0, 0, 0, 0}, win.width, win.height);
}

bool ColorLayer::initWithColor(const Color4B& color, float width, float height) {
    setColor(Color3B{color.r, color.g, color.b});
    // Alpha is kept apart from the colour: {255, 0, 0, 128} becomes red with opacity 128.
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void ColorLayer::draw(DrawRecorder& recorder) {
    QuadRecord q;
    q.node = this;
    // The rectangle starts at the layer's own origin; the node goes along in the record.
    q.localRect = Rect(0, 0, getContentSize().width, getContentSize().height);
    q.color = getColor();
    q.opacity = getOpacity();
    recorder.quad(std::move(q));
}

// ---- GradientLayer

GradientLayer* GradientLayer::create(const Color4B& start, const Color4B& end) {
    return create(start, end, Point(0, -1));
}

GradientLayer* GradientLayer::create(const Color4B& start, const Color4B& end, const Point& vector) {
    auto* layer = new GradientLayer();
    if (!layer->initWithColors(start, end, vector)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Runs after the ColorLayer constructor and replaces its transparent black.
GradientLayer::GradientLayer() { setColor(kWhite); setOpacity(255); }

bool GradientLayer::init() { return initWithColors(Color4B{255, 255, 255, 255}, Color4B{0, 0, 0, 255}, Point(0, -1)); }

bool GradientLayer::initWithColors(const Color4B& start, const Color4B& end, const Point& vector) {
    Size win = Director::getInstance()->getWinSize();
    // The start colour lives in the inherited colour and opacity, so setColor and setOpacity
    // change the gradient's start only. The size is the window's; another one has to be set
    // afterwards.
    if (!initWithColor(start, win.width, win.height)) return false;
    m_endColor = Color3B{end.r, end.g, end.b};
    m_endOpacity = end.a;
    m_vector = vector;
    return true;
}

// Records its own quad without calling ColorLayer::draw, which would add a plain one as well. Red
// at 255 to blue at 128 gives opacity 255 and endOpacity 128, with the vector passed on as it was
// set.
void GradientLayer::draw(DrawRecorder& recorder) {
    QuadRecord q;
    q.node = this;
    q.localRect = Rect(0, 0, getContentSize().width, getContentSize().height);
    q.color = getColor();
    q.opacity = getOpacity();
    q.gradient = true;
    q.endColor = m_endColor;
    q.endOpacity = m_endOpacity;
    q.gradientVector = m_vector;
    recorder.quad(std::move(q));
}

}  // namespace engine
