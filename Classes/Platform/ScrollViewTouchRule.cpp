/*
 * Builds the scroll view and puts one gate in front of the engine's own touch handling.
 */
#include "Platform/ScrollViewTouchRule.h"

#include "engine/Director.h"
#include "Platform/NodeHelpers.h"

ScrollViewTouchRule* ScrollViewTouchRule::create() { return engine::createAutoreleased<ScrollViewTouchRule>(); }

ScrollViewTouchRule* ScrollViewTouchRule::create(const engine::Size& viewSize, engine::Node* container) {
    auto* v = new ScrollViewTouchRule();
    if (!v->initWithViewSize(viewSize, container)) {
        // A failed init drops the reference from new, so the caller gets null and owns nothing.
        v->release();
        return nullptr;
    }
    v->autorelease();
    return v;
}

bool ScrollViewTouchRule::onTouchBegan(engine::Touch* touch) {
    // Parents count too: a view under a hidden panel still has its own visible flag set.
    if (!NodeHelpers::isVisible(this, true) || !isAcceptTouch()) return false;
    return engine::ScrollView::onTouchBegan(touch);
}

void DirectorSpeed::setSpeed(float factor) { engine::Director::getInstance()->setTimeScale(factor); }
float DirectorSpeed::getSpeed() { return engine::Director::getInstance()->getTimeScale(); }
