#pragma once
// Node operations every screen uses: visibility up the parent chain.
#include "engine/Node.h"

class NodeHelpers {
public:
    // With up false, the node's own flag; with up true, false as soon as the node or an ancestor is
    // hidden.
    static bool isVisible(const engine::Node* node, bool up);
};
