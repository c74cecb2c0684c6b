/*
 * Answers questions about nodes in the scene tree: visibility, lookup by tag, touch hits, centre
 * and position. The helpers accept a null node and answer with false, null or the origin. They
 * hold no state, and the touch test builds on the visibility test.
 */
#include "Platform/NodeHelpers.h"

#include "engine/Log.h"
#include "engine/NineSliceSprite.h"

namespace {

// Searches depth first: a match deep inside child 0 is found before child 1 is even compared.
engine::Node* searchChildren(engine::Node* node, int tag, bool deep) {
    // Indexing (not iterating a reference) so that a sort caused by a query cannot invalidate
    // what is walked.
    for (size_t i = 0; i < node->childrenCount(); ++i) {
        engine::Node* child = node->childAt(i);
        if (child->getTag() == tag) return child;
        // The inside of a nine-slice sprite is not searched, though the sprite itself can still
        // match.
        if (deep && child->childrenCount() > 0 && !dynamic_cast<engine::NineSliceSprite*>(child)) {
            if (engine::Node* found = searchChildren(child, tag, true)) return found;
        }
    }
    return nullptr;
}

}  // namespace

bool NodeHelpers::isVisible(const engine::Node* node, bool up) {
    if (!node) return false;
    if (!node->isVisible()) return false;
    if (!up) return true;
    for (const engine::Node* p = node->getParent(); p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}

engine::Node* NodeHelpers::getChildByTag(engine::Node* node, int tag, bool deep) {
    if (tag == engine::kTagInvalid) {
        // Every untagged node carries -1, so a search for it would answer an arbitrary node.
        ENGINE_ASSERT(tag != engine::kTagInvalid);
        return nullptr;
    }
    if (!node) return nullptr;
    return searchChildren(node, tag, deep);
}

bool NodeHelpers::isTouchInside(engine::Node* node, const engine::Touch* touch, bool force) {
    if (!node || !touch) return false;
    if (!isVisible(node, true)) return false;
    // `force` skips only this check; a hidden node or one under a hidden parent is still refused.
    if (!force && !node->isAcceptTouch()) return false;
    engine::Node* parent = node->getParent();
    // The bounding box is in the parent's coordinates, so the touch is converted to the parent's
    // space, not the node's.
    engine::Point p = parent ? parent->convertTouchToNodeSpace(touch) : touch->getLocation();
    return node->boundingBox().containsPoint(p);
}

engine::Point NodeHelpers::getCenter(const engine::Node* node) {
    if (!node) return engine::Point();
    const engine::Size& s = node->getContentSize();
    return engine::Point(s.width * 0.5f, s.height * 0.5f);
}

void NodeHelpers::cleanFromParent(engine::Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

// Adds up positions until the parent is `ancestor` or missing, taking off each parent's anchor
// offset. A node at (10, 20) in a parent at (100, 50) with anchor offset (30, 10) gives (80, 60).
engine::Point NodeHelpers::getPosition(const engine::Node* node, const engine::Node* ancestor) {
    if (!node) return engine::Point();
    engine::Point result = node->getPosition();
    const engine::Node* parent = node->getParent();
    if (!parent || parent == ancestor || node == ancestor) return result;
    const engine::Point offset = parent->getAnchorPointInPoints();
    return result + getPosition(parent, ancestor) - offset;
}
