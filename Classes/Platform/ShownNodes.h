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
    // inside the window.
    static bool isShown(engine::Node* node);
    // The world (design) point at the centre of the node's content: where a finger presses it.
    static engine::Point centreOf(engine::Node* node);
    // The topmost shown control under root (the running scene when null) that a layout bound to
    // `selector`: the last one in drawing order, so a dialog's button wins over the panel under it.
    // Null when none is shown.
    static engine::Control* shownControl(const std::string& selector, engine::Node* root = nullptr);
    // The node and everything under it in drawing order (children below z 0, the node, the rest).
    static std::vector<engine::Node*> inDrawOrder(engine::Node* root);
};
