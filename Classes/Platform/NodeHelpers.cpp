#include "Platform/NodeHelpers.h"

bool NodeHelpers::isVisible(const engine::Node* node, bool up) {
    if (!node) return false;
    if (!node->isVisible()) return false;
    if (!up) return true;
    for (const engine::Node* p = node->getParent(); p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}
