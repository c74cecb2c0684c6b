/*
 * Checks the node tree: how children are ordered and found, what happens when nodes enter and
 * leave a running scene, and how points pass between a node, its parents and the world. Order is
 * read back through tags, and the enter, exit and cleanup calls through a journal that probe nodes
 * write. The geometry tests compare worked coordinates in a system whose y axis points up and
 * whose angles turn clockwise. The last tests cover the reference held on a user object and the
 * search helpers that other tests rely on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Probes.h"
#include "engine/Action.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Value.h"
#include "support/EngineHarness.h"

using namespace engine;
using probes::Journal;
using probes::ProbeNode;

namespace {

// The journal outlives the scenes, which the tear-down exits.
class NodeTest : public harness::EngineTest {
protected:
    Journal j;
};

std::vector<int> childTags(Node* parent) {
    std::vector<int> tags;
    for (Node* c : parent->getChildren()) tags.push_back(c->getTag());
    return tags;
}

TEST_F(NodeTest, ChildrenSortStablyByZThenArrival) {
    struct Case {
        std::vector<std::pair<int, int>> adds;  // (z, tag)
        std::vector<int> expected;
    };
    // Equal z keeps the order of arrival. In the second case tags 1 and 3 share z 5, so they stay
    // in that order behind tag 2 at −1 and tag 4 at 0.
    const Case cases[] = {
        {{{0, 1}, {0, 2}, {0, 3}}, {1, 2, 3}},
        {{{5, 1}, {-1, 2}, {5, 3}, {0, 4}}, {2, 4, 1, 3}},
        {{{2, 1}, {1, 2}, {2, 3}, {1, 4}, {-3, 5}}, {5, 2, 4, 1, 3}},
    };
    for (const Case& c : cases) {
        Node* parent = Node::create();
        for (auto [z, tag] : c.adds) parent->addChild(Node::create(), z, tag);
        EXPECT_EQ(childTags(parent), c.expected);
        for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(parent->childAt(i)->getTag(), c.expected[i]);
    }
}

TEST_F(NodeTest, ReorderChildMakesItLastAmongEquals) {
    Node* parent = Node::create();
    for (int tag = 1; tag <= 4; ++tag) parent->addChild(Node::create(), 0, tag);
    parent->reorderChild(parent->getChildByTag(2), 0);
    EXPECT_EQ(childTags(parent), (std::vector<int>{1, 3, 4, 2}));
    parent->reorderChild(parent->getChildByTag(4), -1);
    EXPECT_EQ(childTags(parent), (std::vector<int>{4, 1, 3, 2}));
    // The z value was already 0, so nothing but the place among equals changes: a call that looks
    // like a no-op still moves the child to the end.
    parent->getChildByTag(1)->setZOrder(0);
    EXPECT_EQ(childTags(parent), (std::vector<int>{4, 3, 2, 1}));
}

// A tag that is merely absent gives null without any complaint, as with 8, which belongs to a
// grandchild. Asking for −1 also gives null but counts as a misuse and is reported.
TEST_F(NodeTest, ChildByTagIsDirectOnlyAndTagMinusOneRaisesTheBox) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandChild = Node::create();
    parent->addChild(child, 0, 7);
    child->addChild(grandChild, 0, 8);
    parent->addChild(Node::create(), 0, 7);
    EXPECT_EQ(parent->getChildByTag(7), child);  // the first match
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    EXPECT_TRUE(LogRecorder::messageBoxes().empty());
    EXPECT_EQ(parent->getChildByTag(-1), nullptr);
    ASSERT_EQ(LogRecorder::messageBoxes().size(), 1u);
    EXPECT_EQ(LogRecorder::messageBoxes()[0].title, "Assert error");
}

// The child stays with its first parent; the second add leaves both nodes as they were.
TEST_F(NodeTest, AddingAChildThatHasAParentRaisesTheBoxAndIsRefused) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    a->addChild(child);
    b->addChild(child);
    EXPECT_EQ(b->childrenCount(), 0u);
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(LogRecorder::messageBoxes().size(), 1u);
}

TEST_F(NodeTest, EnterExitAndCleanupFollowThePlatformOrder) {
    Scene* scene = harness::runScene();
    ProbeNode* a = ProbeNode::make("a", &j);
    a->addChild(ProbeNode::make("a1", &j));
    a->addChild(ProbeNode::make("a2", &j));
    scene->addChild(a);
    EXPECT_EQ(j, (Journal{"a enter", "a1 enter", "a2 enter"}));
    EXPECT_TRUE(a->isRunning());
    j.clear();
    // The scene is the node's owner, so without this extra reference the removal would destroy it
    // before it can be added again. It is given back once the scene holds the node anew.
    a->retain();
    a->removeFromParent();
    EXPECT_EQ(j, (Journal{"a1 exit", "a2 exit", "a exit", "a cleanup", "a1 cleanup", "a2 cleanup"}));
    EXPECT_FALSE(a->isRunning());
    j.clear();
    scene->addChild(a);
    a->release();
    // The journal ends with the exits and has no cleanup lines, which is the difference from the
    // first removal.
    a->removeFromParentAndCleanup(false);
    EXPECT_EQ(j, (Journal{"a enter", "a1 enter", "a2 enter", "a1 exit", "a2 exit", "a exit"}));
}

// Both nodes get the same timer and action. After the removals neither may fire, but the one
// removed without cleanup still owns its action and continues on entering again, so the 3 calls
// come from it alone.
TEST_F(NodeTest, RemovingWithCleanupStopsTimersAndActionsWithoutStaysPaused) {
    Scene* scene = harness::runScene();
    int fired = 0;
    // Refs, because the nodes have to survive while they are outside the scene.
    Ref<Node> withCleanup = Node::create();
    Ref<Node> without = Node::create();
    for (Node* n : {withCleanup.get(), without.get()}) {
        scene->addChild(n);
        n->schedule("t", [&fired](float) { ++fired; }, 0.f);
        n->runAction(MoveBy::create(1.f, Point(100, 0)));
    }
    withCleanup->removeFromParent();
    without->removeFromParentAndCleanup(false);
    EXPECT_EQ(withCleanup->numberOfRunningActions(), 0u);
    EXPECT_FALSE(Director::getInstance()->getScheduler()->isScheduled(withCleanup, "t"));
    EXPECT_EQ(without->numberOfRunningActions(), 1u);
    harness::step(3);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(without->getPositionX(), 0.f);
    scene->addChild(without);  // entering again resumes
    harness::step(3);
    EXPECT_EQ(fired, 3);
    EXPECT_GT(without->getPositionX(), 0.f);
}

struct TransformCase {
    const char* name;
    Point position, anchor;
    Size size;
    float scaleX, scaleY, rotation;
    bool layer;  // ignores the anchor for position
    Point local, expectedParent;
};

// A local point is taken relative to the anchor, scaled, rotated and then placed. In "scale about
// anchor" the point (40, 20) lies (20, 10) from the anchor, which scales to (40, 30) and lands on
// (140, 80). For a layer the position names the corner, but scaling still pivots on the anchor: at
// half scale the corner of a 960 × 640 layer moves to (240, 160).
TEST_F(NodeTest, NodeToParentTransform) {
    const TransformCase cases[] = {
        {"plain anchor 0", {10, 20}, {0, 0}, {40, 20}, 1, 1, 0, false, {0, 0}, {10, 20}},
        {"centre anchor", {100, 50}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, false, {0, 0}, {80, 40}},
        {"scale about anchor", {100, 50}, {0.5f, 0.5f}, {40, 20}, 2, 3, 0, false, {40, 20}, {140, 80}},
        {"clockwise 90", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, false, {1, 0}, {0, -1}},
        {"clockwise 90 about anchor", {50, 50}, {0.5f, 0.5f}, {20, 20}, 1, 1, 90, false, {20, 10}, {50, 40}},
        {"flip x by negative scale", {100, 100}, {0.5f, 0.5f}, {20, 20}, -1, 1, 0, false, {0, 0}, {110, 90}},
        {"layer corner at position", {10, 20}, {0, 0}, {960, 640}, 1, 1, 0, true, {0, 0}, {10, 20}},
        {"layer scales about its anchor", {0, 0}, {0.5f, 0.5f}, {960, 640}, 0.5f, 0.5f, 0, true, {0, 0}, {240, 160}},
        {"layer anchor keeps corner", {30, 40}, {0.5f, 0.5f}, {960, 640}, 1, 1, 0, true, {0, 0}, {30, 40}},
    };
    for (const TransformCase& c : cases) {
        Node* n = Node::create();
        n->setPosition(c.position);
        n->setAnchorPoint(c.anchor);
        n->setContentSize(c.size);
        n->setScaleX(c.scaleX);
        n->setScaleY(c.scaleY);
        n->setRotation(c.rotation);
        n->ignoreAnchorPointForPosition(c.layer);
        Point p = n->nodeToParentTransform().apply(c.local);
        EXPECT_NEAR(p.x, c.expectedParent.x, 1e-4) << c.name;
        EXPECT_NEAR(p.y, c.expectedParent.y, 1e-4) << c.name;
        // The way back must undo the first transform, also with a negative scale; the tolerance is
        // wider since errors of both directions add up.
        Point back = n->parentToNodeTransform().apply(p);
        EXPECT_NEAR(back.x, c.local.x, 1e-3) << c.name;
        EXPECT_NEAR(back.y, c.local.y, 1e-3) << c.name;
    }
}

TEST_F(NodeTest, LayersAndScenesIgnoreTheAnchorAndAreWindowSized) {
    Layer* layer = Layer::create();
    Scene* scene = Scene::create();
    for (Node* n : {static_cast<Node*>(layer), static_cast<Node*>(scene)}) {
        EXPECT_TRUE(n->isIgnoreAnchorPointForPosition());
        EXPECT_EQ(n->getContentSize(), Size(960, 640));
        EXPECT_EQ(n->getAnchorPoint(), Point(0, 0));
    }
    EXPECT_FALSE(Node::create()->isIgnoreAnchorPointForPosition());
    EXPECT_TRUE(Node::create()->isAcceptTouch());
}

TEST_F(NodeTest, WorldConversionsThroughNestedParents) {
    Node* root = Node::create();
    root->setPosition(100, 0);
    root->setScale(2);
    Node* child = Node::create();
    child->setPosition(10, 10);
    child->setContentSize(Size(30, 20));
    child->setAnchorPoint(Point(0.5f, 0.5f));
    root->addChild(child);
    // child (0,0) → child's parent: (10,10) − (15,10) = (−5, 0) → world: 100 + 2·(−5), 0
    Point w = child->convertToWorldSpace(Point(0, 0));
    EXPECT_NEAR(w.x, 90, 1e-4);
    EXPECT_NEAR(w.y, 0, 1e-4);
    // Undoing the root gives ((130 − 100) / 2, 20 / 2) = (15, 10), which is (5, 0) from the
    // child's position. The AR variant returns just that, measured from the anchor, while the
    // plain one adds the anchor offset (15, 10) and gives (20, 10).
    Point local = child->convertToNodeSpace(Point(130, 20));
    EXPECT_NEAR(local.x, 20, 1e-4);
    EXPECT_NEAR(local.y, 10, 1e-4);
    Point ar = child->convertToNodeSpaceAR(Point(130, 20));
    EXPECT_NEAR(ar.x, 5, 1e-4);
    EXPECT_NEAR(ar.y, 0, 1e-4);
    Point centre = harness::worldCenter(child);
    EXPECT_NEAR(centre.x, 120, 1e-4);
    EXPECT_NEAR(centre.y, 20, 1e-4);
}

TEST_F(NodeTest, BoundingBoxIsTheAxisAlignedBoxInTheParent) {
    struct Case {
        float rotation, scaleX;
        Rect expected;
    };
    // The box always has a positive size, also when the node is mirrored. At 45° both half sides
    // are (20 + 10) · 0.7071 = 21.2132.
    const Case cases[] = {
        {0, 1, Rect(80, 90, 40, 20)},
        {90, 1, Rect(90, 80, 20, 40)},
        {0, -1.5f, Rect(70, 90, 60, 20)},
        {45, 1, Rect(100 - 21.2132f, 100 - 21.2132f, 42.4264f, 42.4264f)},
    };
    for (const Case& c : cases) {
        Node* n = Node::create();
        n->setContentSize(Size(40, 20));
        n->setAnchorPoint(Point(0.5f, 0.5f));
        n->setPosition(100, 100);
        n->setRotation(c.rotation);
        n->setScaleX(c.scaleX);
        Rect r = n->boundingBox();
        EXPECT_NEAR(r.origin.x, c.expected.origin.x, 1e-3) << c.rotation;
        EXPECT_NEAR(r.origin.y, c.expected.origin.y, 1e-3) << c.rotation;
        EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-3) << c.rotation;
        EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-3) << c.rotation;
    }
}

TEST_F(NodeTest, UserObjectIsRetainedAndTheOldOneReleased) {
    // adopt takes over the reference that new created instead of adding one. The counts below
    // depend on it: 1 for the test's own Ref and 1 more while the node holds the object.
    Ref<Node> node = Ref<Node>::adopt(new Node());
    Ref<String> first = Ref<String>::adopt(new String("a"));
    Ref<String> second = Ref<String>::adopt(new String("b"));
    node->setUserObject(first);
    EXPECT_EQ(first->refCount(), 2);
    node->setUserObject(second);
    EXPECT_EQ(first->refCount(), 1);
    EXPECT_EQ(second->refCount(), 2);
    node = nullptr;
    EXPECT_EQ(second->refCount(), 1);
}

TEST_F(NodeTest, NodeQueriesOfTheHarness) {
    Node* root = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Layer* deep = Layer::create();
    root->addChild(a, 0, 1);
    root->addChild(b, 0, 2);
    b->addChild(deep, 0, 1);
    deep->setLayoutName("layerMain");
    // A path names one direct child per level: tag 2 leads to b, then tag 1 to the layer. The path
    // {1, 1} fails because a has no children.
    EXPECT_EQ(harness::byTagPath(root, {2, 1}), deep);
    EXPECT_EQ(harness::byTagPath(root, {1, 1}), nullptr);
    EXPECT_EQ(harness::byDeepTag(root, 1), a);  // pre-order
    EXPECT_EQ(harness::byType<Layer>(root), deep);
    EXPECT_EQ(harness::byLayoutName(root, "layerMain"), deep);
    // Three matches, so the search covers what lies below the root but not the root itself.
    EXPECT_EQ(harness::allByType<Node>(root).size(), 3u);
    b->setVisible(false);
    // The layer's own flag is still set; it is the hidden parent that breaks the chain.
    EXPECT_FALSE(harness::visibleChain(deep));
    EXPECT_TRUE(harness::visibleChain(a));
}

}  // namespace
