/*
 * Keeps a tree of retained children, computes their transforms, and passes timers and actions on
 * to the director's scheduler and action manager. The child list is sorted lazily: adding or
 * reordering marks it dirty, and the methods that depend on draw order call sortAllChildren first.
 * Entering and leaving spread from a node to its children, and resume or pause timers and actions
 * on the way. Transforms are lazy too: the setters mark the matrix dirty, and
 * nodeToParentTransform rebuilds it at the next request.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/DrawRecorder.h"
#include "engine/Log.h"
#include "engine/Touch.h"

namespace engine {

namespace {
// Shared by the nodes of every parent. Each add or reorder takes the next number, which settles
// the order of siblings with equal z.
unsigned long g_arrival = 0;
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
}  // namespace

Node* Node::create() { return createAutoreleased<Node>(); }

Node::Node() = default;

Node::~Node() {
    Director* director = Director::getInstance();
    director->getActionManager()->targetDestroyed(this);
    for (Node* child : m_children) {
        // A child that someone else still retains outlives this node, so its parent link must not
        // be left dangling.
        child->m_parent = nullptr;
        child->release();
    }
    m_children.clear();
    if (m_userObject) {
        Object* o = m_userObject;
        m_userObject = nullptr;
        o->release();
    }
}

Scheduler* Node::scheduler() { return Director::getInstance()->getScheduler(); }

// ---- tree

void Node::addChild(Node* child) { addChild(child, child ? child->m_z : 0, child ? child->m_tag : kTagInvalid); }

void Node::addChild(Node* child, int z) { addChild(child, z, child ? child->m_tag : kTagInvalid); }

// A child can have one parent only. A null child, the node itself or a child that already has a
// parent raises the assertion and leaves the tree unchanged.
void Node::addChild(Node* child, int z, int tag) {
    if (!child || child == this || child->m_parent) {
        ENGINE_ASSERT(child && child != this && !child->m_parent);
        return;
    }
    child->retain();
    child->m_tag = tag;
    insertChild(child, z);
    child->m_parent = this;
    // The parent link is set by now, so the child can reach its parent from onEnter. Under a
    // parent that is not running, the child enters later, with the parent's own onEnter.
    if (m_running) child->onEnter();
}

void Node::insertChild(Node* child, int z) {
    child->m_z = z;
    child->m_arrival = ++g_arrival;
    if (!m_children.empty()) {
        const Node* last = m_children.back();
        // Comparing with the last child is enough, as the new one goes to the end with the highest
        // arrival number. After children at z 0 and 5, adding z 3 marks the list dirty, while
        // another z 5 is already in place.
        if (last->m_z > z) m_childrenDirty = true;
    }
    m_children.push_back(child);
}

void Node::sortAllChildren() {
    if (!m_childrenDirty) return;
    m_childrenDirty = false;
    // std::sort is not stable, so the arrival number is what keeps siblings of equal z in the
    // order they were added.
    std::sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        return a->m_z != b->m_z ? a->m_z < b->m_z : a->m_arrival < b->m_arrival;
    });
}

// The result refers to the live list, so a caller that adds or removes children while looping over
// it must take a copy first.
const std::vector<Node*>& Node::getChildren() {
    sortAllChildren();
    return m_children;
}

Node* Node::childAt(size_t index) {
    sortAllChildren();
    return index < m_children.size() ? m_children[index] : nullptr;
}

// When several children share a tag, the first in draw order is returned: lowest z, then earliest
// arrival.
Node* Node::getChildByTag(int tag) {
    if (tag == kTagInvalid) {
        ENGINE_ASSERT(tag != kTagInvalid);
        return nullptr;
    }
    sortAllChildren();
    for (Node* child : m_children)
        if (child->m_tag == tag) return child;
    return nullptr;
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // Keep the child alive through its notifications.
    Ref<Node> keep(child);
    // The child is still in the list and still has its parent while it is notified; the link is
    // cut only afterwards.
    if (m_running) child->onExit();
    if (cleanup) child->cleanup();
    // The notifications may have moved things: find it again.
    if (index >= m_children.size() || m_children[index] != child) {
        auto it = std::find(m_children.begin(), m_children.end(), child);
        // Not found means a notification already removed the child and released the list's
        // reference, so releasing again here would be one too many.
        if (it == m_children.end()) return;
        index = static_cast<size_t>(it - m_children.begin());
    }
    m_children.erase(m_children.begin() + static_cast<long>(index));
    child->m_parent = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    detachChild(child, static_cast<size_t>(it - m_children.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = getChildByTag(tag);
    if (child) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    sortAllChildren();
    std::vector<Node*> children;
    // With the list emptied first, a notification that tries to remove one of these children finds
    // nothing and cannot release it twice. Children added by a notification go into the fresh list
    // and stay.
    children.swap(m_children);
    for (Node* child : children) {
        Ref<Node> keep(child);
        if (m_running) child->onExit();
        if (cleanup) child->cleanup();
        child->m_parent = nullptr;
        child->release();
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

// The new arrival number puts the child last among siblings of the same z, even when z does not
// change: with A and B both at 0, reorderChild(A, 0) gives B, A.
void Node::reorderChild(Node* child, int z) {
    if (!child || child->m_parent != this) {
        ENGINE_ASSERT(child && child->m_parent == this);
        return;
    }
    child->m_z = z;
    child->m_arrival = ++g_arrival;
    m_childrenDirty = true;
}

// Without a parent the value is just stored, and addChild(child) uses it later.
void Node::setZOrder(int z) {
    if (m_parent)
        m_parent->reorderChild(this, z);
    else
        m_z = z;
}

// ---- properties

void Node::setPosition(const Point& p) {
    m_position = p;
    m_transformDirty = true;
}
void Node::setAnchorPoint(const Point& anchor) {
    m_anchor = anchor;
    m_transformDirty = true;
}
void Node::setContentSize(const Size& size) {
    m_contentSize = size;
    m_transformDirty = true;
}
void Node::setScale(float s) {
    m_scaleX = m_scaleY = s;
    m_transformDirty = true;
}
void Node::setScaleX(float s) {
    m_scaleX = s;
    m_transformDirty = true;
}
void Node::setScaleY(float s) {
    m_scaleY = s;
    m_transformDirty = true;
}
void Node::setRotation(float degrees) {
    m_rotation = degrees;
    m_transformDirty = true;
}
void Node::ignoreAnchorPointForPosition(bool ignore) {
    m_ignoreAnchor = ignore;
    m_transformDirty = true;
}

// The new object is retained and stored before the old one is released, so whatever that release
// sets off already sees the new value.
void Node::setUserObject(Object* object) {
    if (object == m_userObject) return;
    if (object) object->retain();
    Object* old = m_userObject;
    m_userObject = object;
    if (old) old->release();
}

// ---- life cycle

void Node::onEnter() {
    // Set before the children are visited, so a child added from one of their onEnter calls is
    // entered by addChild itself. The checks in the loop then skip children already entered or
    // moved away.
    m_running = true;
    resumeSchedulerAndActions();
    sortAllChildren();
    // A child's onEnter may change the list: walk a retained copy.
    std::vector<Ref<Node>> children(m_children.begin(), m_children.end());
    for (auto& child : children)
        if (child->m_parent == this && !child->m_running) child->onEnter();
}

// The reverse of onEnter: children leave first, and this node pauses and stops counting as running
// last.
void Node::onExit() {
    sortAllChildren();
    std::vector<Ref<Node>> children(m_children.begin(), m_children.end());
    for (auto& child : children)
        if (child->m_parent == this && child->m_running) child->onExit();
    pauseSchedulerAndActions();
    m_running = false;
}

// Recursive, so removing a node with cleanup also drops the actions and timers of its descendants.
// Without cleanup they are only paused by onExit, and resume if the node enters again.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    std::vector<Ref<Node>> children(m_children.begin(), m_children.end());
    for (auto& child : children) child->cleanup();
}

// ---- timers

void Node::schedule(const std::string& key, std::function<void(float)> fn, float interval, unsigned repeat,
                    float delay) {
    scheduler()->schedule(this, key, std::move(fn), interval, repeat, delay);
}
void Node::scheduleOnce(const std::string& key, std::function<void(float)> fn, float delay) {
    scheduler()->scheduleOnce(this, key, std::move(fn), delay);
}
void Node::unschedule(const std::string& key) { scheduler()->unschedule(this, key); }
void Node::scheduleUpdate(int priority) { scheduler()->scheduleUpdate(this, priority); }
void Node::unscheduleUpdate() { scheduler()->unscheduleUpdate(this); }
void Node::unscheduleAllSelectors() { scheduler()->unscheduleAll(this); }

void Node::pauseSchedulerAndActions() {
    scheduler()->pauseTarget(this);
    Director::getInstance()->getActionManager()->pauseTarget(this);
}
void Node::resumeSchedulerAndActions() {
    scheduler()->resumeTarget(this);
    Director::getInstance()->getActionManager()->resumeTarget(this);
}

// ---- actions

Action* Node::runAction(Action* action) {
    if (!action) {
        ENGINE_ASSERT(action);
        return nullptr;
    }
    Director::getInstance()->getActionManager()->addAction(action, this, false);
    return action;
}
void Node::stopAllActions() { Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { Director::getInstance()->getActionManager()->removeAction(action); }
void Node::stopActionByTag(int tag) { Director::getInstance()->getActionManager()->removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) { return Director::getInstance()->getActionManager()->getActionByTag(tag, this); }
size_t Node::numberOfRunningActions() {
    return Director::getInstance()->getActionManager()->numberOfRunningActionsInTarget(this);
}

// ---- transforms

const AffineTransform& Node::nodeToParentTransform() {
    if (m_transformDirty) {
        m_transformDirty = false;
        // These values serve an unrotated node without any trigonometry. Positive angles turn
        // clockwise with y pointing up: at 90 degrees, (1, 0) becomes (0, -1).
        float c = 1, s = 0;
        if (m_rotation != 0) {
            float r = m_rotation * kDegToRad;
            c = std::cos(r);
            s = std::sin(r);
        }
        // (x, y) → (x cos θ + y sin θ, −x sin θ + y cos θ), after the scale.
        AffineTransform t;
        t.a = c * m_scaleX;
        t.b = -s * m_scaleX;
        t.c = s * m_scaleY;
        t.d = c * m_scaleY;
        Point a = getAnchorPointInPoints();
        Point base = m_ignoreAnchor ? m_position + a : m_position;
        // The offset makes the anchor land on base. With the anchor at (50, 25), position (200,
        // 100) and scale 2, it is (200 - 100, 100 - 50) = (100, 50). When the anchor is ignored,
        // base moves to (250, 125) and the offset becomes (150, 75).
        t.tx = base.x - (t.a * a.x + t.c * a.y);
        t.ty = base.y - (t.b * a.x + t.d * a.y);
        m_transform = t;
    }
    return m_transform;
}

AffineTransform Node::nodeToWorldTransform() {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor's matrix is applied after what has been gathered so far, from the nearest
    // parent up to the root. The product is not cached, so each call walks the whole chain.
    for (Node* p = m_parent; p; p = p->m_parent) t = p->nodeToParentTransform().after(t);
    return t;
}

Point Node::convertToNodeSpace(const Point& world) { return worldToNodeTransform().apply(world); }
Point Node::convertToWorldSpace(const Point& local) { return nodeToWorldTransform().apply(local); }
// The AR variants measure from the anchor instead of the node's origin: with the anchor at (50,
// 25), the node point (60, 25) comes out as (10, 0).
Point Node::convertToNodeSpaceAR(const Point& world) { return convertToNodeSpace(world) - getAnchorPointInPoints(); }
Point Node::convertToWorldSpaceAR(const Point& local) { return convertToWorldSpace(local + getAnchorPointInPoints()); }
Point Node::convertTouchToNodeSpace(const Touch* touch) {
    return touch ? convertToNodeSpace(touch->getLocation()) : Point();
}
Point Node::convertTouchToNodeSpaceAR(const Touch* touch) {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Point();
}

// In the parent's coordinates, and from this node's own content size only; children that reach
// beyond it are not counted.
Rect Node::boundingBox() {
    return nodeToParentTransform().applyToRect(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

// ---- drawing

void Node::visit(DrawRecorder& recorder) {
    // Hiding a node hides its whole subtree, as the children are visited only from here.
    if (!m_visible) return;
    sortAllChildren();
    recorder.pushTransform(nodeToParentTransform());
    size_t i = 0;
    const size_t n = m_children.size();
    // Children with negative z go behind the node's own drawing and the rest in front: for z -1, 0
    // and 2 the order is -1, this node, 0, 2. This relies on the sort above.
    for (; i < n && m_children[i]->m_z < 0; ++i) m_children[i]->visit(recorder);
    draw(recorder);
    for (; i < m_children.size(); ++i) m_children[i]->visit(recorder);
    recorder.popTransform();
}

}  // namespace engine
