/*
 * Holds the state flags, event handlers and hit test that concrete controls build on. Each flag
 * setter calls the needsLayout hook, so a subclass can restyle itself from state().
 * sendActionsForControlEvents splits an event mask into single bits and runs the matching handlers
 * for each.
 */
#include "engine/Control.h"

#include "engine/Director.h"

namespace engine {

Control* Control::create() { return createAutoreleased<Control>(); }

Control::Control() {
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(Size());
}

Control::~Control() = default;

bool Control::init() {
    setTouchEnabled(true);
    return true;
}

void Control::setEnabled(bool enabled) {
    m_enabled = enabled;
    needsLayout();
}

void Control::setSelected(bool selected) {
    m_selected = selected;
    needsLayout();
}

void Control::setHighlighted(bool highlighted) {
    m_highlighted = highlighted;
    needsLayout();
}

unsigned Control::state() const {
    if (!m_enabled) return kControlStateDisabled;
    if (m_highlighted) return kControlStateHighlighted;
    if (m_selected) return kControlStateSelected;
    return kControlStateNormal;
}

int Control::addHandler(ControlHandler handler, unsigned events) {
    // Zero means nothing was bound. Real ids start at 1, so passing 0 to removeHandler matches no
    // binding.
    if (!handler || events == 0) return 0;
    int id = m_nextId++;
    m_handlers.push_back({id, events, std::move(handler)});
    return id;
}

void Control::removeHandler(int id) {
    for (auto it = m_handlers.begin(); it != m_handlers.end(); ++it) {
        if (it->id == id) {
            m_handlers.erase(it);
            return;
        }
    }
}

void Control::removeAllHandlers() { m_handlers.clear(); }

void Control::sendActionsForControlEvents(unsigned events) {
    // Keeps the control alive until the loop ends, even if a handler drops the last other
    // reference.
    Ref<Control> keep(this);
    // Events fire one at a time from the lowest bit up: a mask of 0x21 runs the touch-down
    // handlers, then the touch-up-inside ones. Bits above kControlEventValueChanged are ignored.
    for (unsigned bit = 1; bit != 0 && bit <= kControlEventValueChanged; bit <<= 1) {
        if (!(events & bit)) continue;
        // A snapshot: handlers may add or remove handlers, or remove the control.
        std::vector<Binding> snapshot = m_handlers;
        // A handler removed during this pass still runs for the current bit. One added now waits
        // for the next bit, which takes a new snapshot.
        for (const Binding& b : snapshot) {
            if (b.events & bit) b.handler(this, bit);
        }
    }
}

bool Control::isTouchInBox(Touch* touch) {
    if (!touch) return false;
    // A control inside a hidden node is not on the screen: no touch lands on it.
    for (Node* n = getParent(); n; n = n->getParent())
        if (!n->isVisible()) return false;
    Node* parent = getParent();
    // boundingBox is in the parent's space, so the touch has to be converted into that space
    // before the comparison.
    Point p = parent ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    return boundingBox().containsPoint(p);
}

void Control::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kControlTouchPriority, true);
}

}  // namespace engine
