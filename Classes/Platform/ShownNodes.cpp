#include "Platform/ShownNodes.h"

#include <vector>

#include "engine/Director.h"
#include "engine/Scene.h"

namespace {

// Pre-order in drawing order: children below z 0, the node, the other children.
void collectInDrawOrder(engine::Node* node, std::vector<engine::Node*>& out) {
    const std::vector<engine::Node*> children = node->getChildren();  // sorted by z
    size_t i = 0;
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i) collectInDrawOrder(children[i], out);
    out.push_back(node);
    for (; i < children.size(); ++i) collectInDrawOrder(children[i], out);
}

}  // namespace

std::vector<engine::Node*> ShownNodes::inDrawOrder(engine::Node* root) {
    std::vector<engine::Node*> nodes;
    if (root) collectInDrawOrder(root, nodes);
    return nodes;
}

engine::Point ShownNodes::centreOf(engine::Node* node) {
    const engine::Size& s = node->getContentSize();
    return node->convertToWorldSpace(engine::Point(s.width / 2, s.height / 2));
}

bool ShownNodes::isShown(engine::Node* node) {
    if (!node || node->getOpacity() == 0) return false;
    engine::Director* director = engine::Director::getInstance();
    engine::Node* top = node;
    for (engine::Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        top = n;
    }
    if (top != director->getRunningScene()) return false;
    const engine::Point at = centreOf(node);
    const engine::Size win = director->getWinSize();
    return at.x >= 0 && at.y >= 0 && at.x < win.width && at.y < win.height;
}

engine::Control* ShownNodes::shownControl(const std::string& selector, engine::Node* root) {
    if (!root) root = engine::Director::getInstance()->getRunningScene();
    if (!root || selector.empty()) return nullptr;
    const std::vector<engine::Node*> nodes = inDrawOrder(root);
    for (size_t i = nodes.size(); i-- > 0;) {
        auto* control = dynamic_cast<engine::Control*>(nodes[i]);
        if (control && control->boundSelector() == selector && isShown(control)) return control;
    }
    return nullptr;
}
