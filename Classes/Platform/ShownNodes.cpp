#include "Platform/ShownNodes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"

namespace {

// Pre-order in drawing order: children below z 0, the node, the other children.
void collectInDrawOrder(engine::Node* node, std::vector<engine::Node*>& out) {
    const std::vector<engine::Node*> children = node->getChildren();  // sorted by z
    size_t i = 0;
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i) collectInDrawOrder(children[i], out);
    out.push_back(node);
    for (; i < children.size(); ++i) collectInDrawOrder(children[i], out);
}

// The innermost enclosing scroll view that clips the world point away; null when none does.
engine::ScrollView* clippingView(engine::Node* node, const engine::Point& at) {
    for (engine::Node* n = node->getParent(); n; n = n->getParent()) {
        auto* view = dynamic_cast<engine::ScrollView*>(n);
        if (view && view->isClippingToBounds() && !view->viewRectInWorld().containsPoint(at)) return view;
    }
    return nullptr;
}

// Part of the running scene, it and every ancestor visible, its own opacity above 0.
bool inScene(engine::Node* node) {
    if (!node || node->getOpacity() == 0) return false;
    engine::Node* top = node;
    for (engine::Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        top = n;
    }
    return top == engine::Director::getInstance()->getRunningScene();
}

bool inWindow(const engine::Point& at) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return at.x >= 0 && at.y >= 0 && at.x < win.width && at.y < win.height;
}

// How far (in world points) one axis of a drag goes: toward `want`, kept to what the container can
// still move on that axis, and to most of the view's extent.
float dragAlong(bool allowed, float want, float offset, float low, float high, float scale, float extent) {
    if (!allowed || scale == 0) return 0;
    const float moved = std::clamp(offset + want / scale, low, high) - offset;
    return std::clamp(moved * scale, -extent * 0.8f, extent * 0.8f);
}

engine::Control* lastControl(const std::string& selector, engine::Node* root, bool (*test)(engine::Node*)) {
    if (!root) root = engine::Director::getInstance()->getRunningScene();
    if (!root || selector.empty()) return nullptr;
    const std::vector<engine::Node*> nodes = ShownNodes::inDrawOrder(root);
    for (size_t i = nodes.size(); i-- > 0;) {
        auto* control = dynamic_cast<engine::Control*>(nodes[i]);
        if (control && control->boundSelector() == selector && test(control)) return control;
    }
    return nullptr;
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
    return inScene(node) && inWindow(centreOf(node)) && !clippingView(node, centreOf(node));
}

// Wherever the list holds it, off the window too: the list brings it into view.
bool ShownNodes::isScrolledAway(engine::Node* node) { return inScene(node) && clippingView(node, centreOf(node)); }

bool ShownNodes::dragIntoView(engine::Node* node, engine::Point& from, engine::Point& to) {
    if (!node) return false;
    const engine::Point at = centreOf(node);
    engine::ScrollView* view = clippingView(node, at);
    if (!view) return false;
    const engine::Rect rect = view->viewRectInWorld();
    const engine::Point middle(rect.getMidX(), rect.getMidY());
    const engine::Point offset = view->getContentOffset();
    const engine::Point low = view->minContainerOffset(), high = view->maxContainerOffset();
    const int direction = view->getDirection();
    const bool x = direction == engine::kScrollViewDirectionHorizontal || direction == engine::kScrollViewDirectionBoth;
    const bool y = direction == engine::kScrollViewDirectionVertical || direction == engine::kScrollViewDirectionBoth;
    // The view moves its container by the finger's move over its own scale.
    const engine::Point move(
        dragAlong(x, middle.x - at.x, offset.x, low.x, high.x, view->getScaleX(), rect.size.width),
        dragAlong(y, middle.y - at.y, offset.y, low.y, high.y, view->getScaleY(), rect.size.height));
    if (std::fabs(move.x) < 1 && std::fabs(move.y) < 1) return false;
    from = middle - move * 0.5f;
    to = middle + move * 0.5f;
    return true;
}

engine::Control* ShownNodes::shownControl(const std::string& selector, engine::Node* root) {
    return lastControl(selector, root, &ShownNodes::isShown);
}

engine::Control* ShownNodes::scrolledAwayControl(const std::string& selector, engine::Node* root) {
    return lastControl(selector, root, &ShownNodes::isScrolledAway);
}
