#pragma once
// Node operations every screen uses: visibility and touch tests up the parent chain, a deep search
// by tag, the centre, removal with clean-up and a position in an ancestor's space.
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Touch.h"

class NodeHelpers {
public:
    // With up false, the node's own flag; with up true, false as soon as the node or an ancestor is
    // hidden.
    static bool isVisible(const engine::Node* node, bool up);

    // Pre-order search among the children in child order: a child with the tag is returned at once;
    // otherwise, with deep set, the child's subtree is searched before the next sibling. The inside
    // of a nine-slice sprite is never searched. Tag -1 (untagged) raises the assertion box and
    // finds nothing.
    static engine::Node* getChildByTag(engine::Node* node, int tag, bool deep);

    // False when the node or an ancestor is hidden, or (unless forced) its touch switch is off;
    // otherwise whether its bounding box contains the touch's current point, both in the parent's
    // space (world space for a node without a parent).
    static bool isTouchInside(engine::Node* node, const engine::Touch* touch, bool force);

    // (width / 2, height / 2) in the node's own space.
    static engine::Point getCenter(const engine::Node* node);

    // Removes the node from its parent; its actions and timers stop. The last step of sequences
    // that end with the node going away.
    static void cleanFromParent(engine::Node* node);

    // The node's position in the space of one of its ancestors, ignoring scale and rotation: each
    // parent below the ancestor adds its own position less its anchor offset.
    static engine::Point getPosition(const engine::Node* node, const engine::Node* ancestor);
    static engine::Point getPositionToNode(const engine::Node* node, const engine::Node* ancestor) {
        return getPosition(node, ancestor);
    }
};
