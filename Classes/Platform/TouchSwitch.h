#pragma once
// The per-node touch switch. The flag lives in the node (on at creation); the touch tests of the
// system's panels, buttons and scroll views read it.
#include "engine/Node.h"

class TouchSwitch {
public:
    // Stores `accept` in the node's flag; with `recursive`, also in every node below, depth first.
    // Buttons and nine-slice sprites take the flag themselves, but what lies inside them (a
    // button's label, say) is left alone. Switching on restores everything reached, whatever it
    // was before.
    static void setAcceptTouch(engine::Node* node, bool accept, bool recursive);
};
