#pragma once
// What a player sees on the running screen: whether a node is shown, and the shown button a layout
// bound to a selector. The desktop host's tap list and the screen tests send their touches by these
// answers, so both find a button the same way.
#include <string>
#include <vector>

#include "engine/Control.h"
#include "engine/Geometry.h"
#include "engine/Node.h"

class ShownNodes {
public:
    // True when the node is part of the running scene, it and every ancestor are visible, its own
    // opacity is above 0 (opacity does not pass to children here) and its on-screen centre lies
    // inside the window and inside the view rectangle of every enclosing scroll view that clips.
    static bool isShown(engine::Node* node);
    // True when the node is part of the running scene, visible up its chain and not transparent, but
    // an enclosing scroll view clips its centre away (on or off the window): a finger scrolls that
    // view to bring it in.
    static bool isScrolledAway(engine::Node* node);
    // One drag of a finger inside the innermost scroll view that clips the node away, bringing the
    // node's centre toward the view's middle (within the view's range of offsets, at most most of the
    // view's extent per drag, both ends inside the view). False when no view clips it or the clipping
    // view cannot move it any further.
    static bool dragIntoView(engine::Node* node, engine::Point& from, engine::Point& to);
    // The world (design) point at the centre of the node's content: where a finger presses it.
    static engine::Point centreOf(engine::Node* node);
    // The topmost shown control under root (the running scene when null) that a layout bound to
    // `selector`: the last one in drawing order, so a dialog's button wins over the panel under it.
    // Null when none is shown.
    static engine::Control* shownControl(const std::string& selector, engine::Node* root = nullptr);
    // The same for a control that is scrolled away (isScrolledAway), used when none is shown.
    static engine::Control* scrolledAwayControl(const std::string& selector, engine::Node* root = nullptr);
    // The node and everything under it in drawing order (children below z 0, the node, the rest).
    static std::vector<engine::Node*> inDrawOrder(engine::Node* root);
};
