/*
 * Scrolls one container node behind a clipped viewport by moving the container's position.
 * updateInset turns the view and container sizes into an offset range, against which clampToRange
 * checks drags, glides and relocations. A drag ends either in a glide, run frame by frame in
 * update, or in a relocation, run as an action on the container. Finger, glide and action all
 * write the same position, so a new touch stops the other two before it takes over.
 */
#include "engine/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "engine/Director.h"

namespace engine {

ScrollView* ScrollView::create() { return create(Size(200, 200), nullptr); }

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* v = new ScrollView();
    if (!v->initWithViewSize(viewSize, container)) {
        v->release();
        return nullptr;
    }
    v->autorelease();
    return v;
}

ScrollView::ScrollView() = default;
ScrollView::~ScrollView() = default;

bool ScrollView::init() { return initWithViewSize(Size(200, 200), nullptr); }

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    setTouchEnabled(true);
    // Set before the container, because setContainer computes the offset range from this size.
    Layer::setContentSize(viewSize);
    if (!container) {
        container = Layer::create();
        container->setPosition(Point());
    }
    setContainer(container);
    if (!container) return false;
    return true;
}

void ScrollView::setContentSize(const Size& size) {
    Layer::setContentSize(size);
    if (m_container) updateInset();
}

void ScrollView::setViewSize(const Size& size) { setContentSize(size); }

void ScrollView::setContainer(Node* container) {
    if (!container || container == m_container) return;
    // Keeps the new container alive in case the old one, removed next, held the last reference to
    // it.
    Ref<Node> keep(container);
    if (m_container) {
        removeChild(m_container, true);
        m_container = nullptr;
    }
    m_container = container;
    // With a lower-left anchor that is not ignored, the container's position is the offset itself.
    container->ignoreAnchorPointForPosition(false);
    container->setAnchorPoint(Point());
    addChild(container);
    updateInset();
}

const Size& ScrollView::getContainerSize() const { return m_container->getContentSize(); }

// The range is stored, so it has to be recomputed here; after scaling or resizing the container
// directly, call updateInset yourself.
void ScrollView::setContainerSize(const Size& size) {
    m_container->setContentSize(size);
    updateInset();
}

void ScrollView::updateInset() {
    if (!m_container) return;
    const Size& view = getContentSize();
    const Size& c = m_container->getContentSize();
    float dx = view.width - c.width * m_container->getScaleX();
    float dy = view.height - c.height * m_container->getScaleY();
    // A view 200 high gives a container 500 high the y range [-300, 0], and one 120 high [80, 80],
    // which pins it to the top. The lower bound never exceeds the upper one, as std::clamp
    // requires.
    m_minOffset = Point(std::min(0.f, dx), dy);
    m_maxOffset = Point(0.f, std::max(0.f, dy));
}

Point ScrollView::getContentOffset() const { return m_container ? m_container->getPosition() : Point(); }

Point ScrollView::clampToRange(const Point& o) const {
    return Point(std::clamp(o.x, m_minOffset.x, m_maxOffset.x), std::clamp(o.y, m_minOffset.y, m_maxOffset.y));
}

bool ScrollView::isInRange(const Point& o) const { return clampToRange(o) == o; }

void ScrollView::notifyScroll() {
    if (m_delegate) m_delegate->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(const Point& offset, bool animated) {
    if (!m_container) return;
    if (animated) {
        setContentOffsetInDuration(offset, kRelocateDuration);
        return;
    }
    Point o = m_bounceable ? offset : clampToRange(offset);
    m_container->setPosition(o);
    notifyScroll();
}

void ScrollView::setContentOffsetInDuration(const Point& offset, float duration) {
    if (!m_container) return;
    // Two moves would fight over the position. The delegate hears once, when the move completes; a
    // move stopped midway does not report.
    m_container->stopAllActions();
    // The container may outlive the view: the call-back finds the view through the parent.
    m_container->runAction(Sequence::create({MoveTo::create(duration, offset), CallFunc::create([](Node* container) {
                                                 if (auto* view = dynamic_cast<ScrollView*>(container->getParent()))
                                                     view->notifyScroll();
                                             })}));
}

void ScrollView::relocateContainer(bool animated) {
    if (!m_container) return;
    Point o = getContentOffset();
    Point target = clampToRange(o);
    if (target == o) return;
    if (animated)
        setContentOffsetInDuration(target, kRelocateDuration);
    else
        setContentOffset(target, false);
}

void ScrollView::stopGlide() {
    if (!m_gliding) return;
    m_gliding = false;
    unscheduleUpdate();
}

Rect ScrollView::viewRectInWorld() {
    return nodeToWorldTransform().applyToRect(Rect(Point(), getContentSize()));
}

bool ScrollView::onTouchBegan(Touch* touch) {
    if (!touch || m_touch || !isVisible() || !isTouchEnabled() || !m_container) return false;
    if (!viewRectInWorld().containsPoint(touch->getLocation())) return false;
    stopGlide();
    m_container->stopAllActions();
    m_touch = touch;
    m_dragging = true;
    m_touchMoved = false;
    // A touch that never moves must end with a zero step, or the fling it caught would start
    // again.
    m_flingStep = Point();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (touch != m_touch || !m_dragging) return;
    Point delta = touch->getDelta();
    // Deltas are in world space; the container moves in the view's space.
    float sx = getScaleX() != 0 ? getScaleX() : 1.f, sy = getScaleY() != 0 ? getScaleY() : 1.f;
    // Under a view scale of 0.5 a finger delta of 10 moves the container by 20; a zero scale
    // counts as 1 to avoid dividing by zero.
    delta = Point(allowsX() ? delta.x / sx : 0.f, allowsY() ? delta.y / sy : 0.f);
    m_touchMoved = true;
    m_flingStep = delta;
    Point o = getContentOffset() + delta;
    if (!m_bounceable) o = clampToRange(o);
    m_container->setPosition(o);
    notifyScroll();
}

void ScrollView::onTouchEnded(Touch* touch) {
    if (touch != m_touch) return;
    m_touch = nullptr;
    m_dragging = false;
    // The larger component decides, so a step of (0.6, 0.8) does not glide although its length is
    // 1.
    if (std::max(std::fabs(m_flingStep.x), std::fabs(m_flingStep.y)) >= 1.f && isInRange(getContentOffset())) {
        m_gliding = true;
        scheduleUpdate();
    } else {
        m_flingStep = Point();
        relocateContainer(true);
    }
}

void ScrollView::onTouchCancelled(Touch* touch) {
    if (touch != m_touch) return;
    m_touch = nullptr;
    m_dragging = false;
    m_flingStep = Point();
    relocateContainer(true);
}

void ScrollView::update(float) {
    if (!m_gliding || !m_container) return;
    if (std::max(std::fabs(m_flingStep.x), std::fabs(m_flingStep.y)) < 1.f) {
        m_flingStep = Point();
        stopGlide();
        relocateContainer(true);
        return;
    }
    Point o = getContentOffset() + m_flingStep;
    // Tested before the clamp: a clamped offset is in range by definition, and the glide would run
    // on at the edge.
    bool outside = !isInRange(o);
    if (!m_bounceable) o = clampToRange(o);
    m_container->setPosition(o);
    notifyScroll();
    // A step of 10 becomes 9.5, then 9.025, and drops below 1 after 45 moves, about 180 points in
    // total. Frame time plays no part.
    m_flingStep = m_flingStep * kDeceleration;
    if (outside) {
        m_flingStep = Point();
        stopGlide();
        relocateContainer(true);
    }
}

void ScrollView::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, 128, false);
}

void ScrollView::visit(DrawRecorder& recorder) {
    if (!isVisible()) return;
    if (!m_clipping) {
        Layer::visit(recorder);
        return;
    }
    recorder.pushScissor(viewRectInWorld());
    Layer::visit(recorder);
    recorder.popScissor();
}

}  // namespace engine
