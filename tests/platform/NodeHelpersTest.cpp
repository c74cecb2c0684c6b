// Touch switch, chain visibility and touch tests, deep search by tag, tap rule, positions.
#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "Platform/NodeHelpers.h"
#include "Platform/TapRule.h"
#include "Platform/TouchSwitch.h"
#include "engine/Action.h"
#include "engine/Button.h"
#include "engine/Layer.h"
#include "engine/NineSliceSprite.h"
#include "engine/TextLabel.h"

using engine::Node;
using engine::Point;
using engine::Size;

namespace platformtest {
namespace {

// Builds panel > container > button > label, panel > slice > insideSlice and panel > sibling. The
// sibling comes last, so it shows that the walk goes on after the two nodes whose insides it
// leaves alone.
class TouchSwitchTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        panel = engine::Layer::create();
        container = Node::create();
        button = engine::Button::create();
        labelInButton = engine::TextLabel::create("ok", "Sans", 20);
        slice = engine::NineSliceSprite::create("loading.png");
        insideSlice = Node::create();
        sibling = Node::create();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // slice.
        ASSERT_TRUE(slice);
        panel->addChild(container);
        container->addChild(button);
        button->addChild(labelInButton);
        panel->addChild(slice);
        slice->addChild(insideSlice);
        panel->addChild(sibling);
    }
    engine::Layer* panel = nullptr;
    Node* container = nullptr;
    engine::Button* button = nullptr;
    engine::TextLabel* labelInButton = nullptr;
    engine::NineSliceSprite* slice = nullptr;
    Node* insideSlice = nullptr;
    Node* sibling = nullptr;
};

// The walk sets the flag on a button or a nine-slice but does not go below it, so the label and
// insideSlice keep their true.
TEST_F(TouchSwitchTest, RecursiveOffReachesButtonsButNotTheirInsides) {
    TouchSwitch::setAcceptTouch(panel, false, true);
    EXPECT_FALSE(panel->isAcceptTouch());
    EXPECT_FALSE(container->isAcceptTouch());
    EXPECT_FALSE(button->isAcceptTouch());
    EXPECT_FALSE(slice->isAcceptTouch());
    EXPECT_FALSE(sibling->isAcceptTouch());
    EXPECT_TRUE(labelInButton->isAcceptTouch());
    EXPECT_TRUE(insideSlice->isAcceptTouch());
}

// The switch remembers no earlier state: a node that was turned off by itself comes back on with
// the rest. Code that needs a node to stay off must turn it off again after a recursive on.
TEST_F(TouchSwitchTest, RecursiveOnRestoresEverythingReachedWhateverItWas) {
    TouchSwitch::setAcceptTouch(panel, false, true);
    sibling->setAcceptTouchFlag(false);
    container->setAcceptTouchFlag(false);
    TouchSwitch::setAcceptTouch(panel, true, true);
    // The casts give all the list's elements the one type Node*, without which the loop's
    // initializer list has no deducible type.
    for (Node* n : {static_cast<Node*>(panel), container, static_cast<Node*>(button), static_cast<Node*>(slice), sibling})
        EXPECT_TRUE(n->isAcceptTouch());
}

TEST_F(TouchSwitchTest, NonRecursiveTouchesOnlyTheNode) {
    TouchSwitch::setAcceptTouch(panel, false, false);
    EXPECT_FALSE(panel->isAcceptTouch());
    EXPECT_TRUE(container->isAcceptTouch());
    EXPECT_TRUE(button->isAcceptTouch());
    EXPECT_TRUE(slice->isAcceptTouch());
}

class NodeHelpersTest : public PlatformTest {};

// Separates two conditions of the touch test. The last argument of isTouchInside skips the node's
// own touch flag, but a hidden node or ancestor fails the test even then.
TEST_F(NodeHelpersTest, ChainVisibilityAndForcedTouchTests) {
    engine::Scene* scene = runScene();
    Node* grand = Node::create();
    Node* parent = Node::create();
    Node* node = Node::create();
    node->setContentSize(Size(100, 100));
    node->setAnchorPoint(Point(0, 0));
    node->setPosition(Point(200, 200));
    scene->addChild(grand);
    grand->addChild(parent);
    parent->addChild(node);
    // The node covers 200 to 300 on both axes, so (250, 250) is inside and x = 310 is outside.
    engine::Ref<engine::Touch> inside = touchAt(Point(250, 250), Point(250, 250));
    engine::Ref<engine::Touch> outside = touchAt(Point(250, 250), Point(310, 250));

    EXPECT_TRUE(NodeHelpers::isVisible(node, true));
    EXPECT_TRUE(NodeHelpers::isTouchInside(node, inside.get(), false));
    EXPECT_FALSE(NodeHelpers::isTouchInside(node, outside.get(), true));

    grand->setVisible(false);
    // With false only the node's own flag is read, so a hidden grandparent does not matter; with
    // true each ancestor has to be visible as well.
    EXPECT_TRUE(NodeHelpers::isVisible(node, false));
    EXPECT_FALSE(NodeHelpers::isVisible(node, true));
    EXPECT_FALSE(NodeHelpers::isTouchInside(node, inside.get(), true));

    grand->setVisible(true);
    // Only the touch flag is off now, so the plain test fails and the forced one passes for the
    // same touch.
    TouchSwitch::setAcceptTouch(node, false, false);
    EXPECT_FALSE(NodeHelpers::isTouchInside(node, inside.get(), false));
    EXPECT_TRUE(NodeHelpers::isTouchInside(node, inside.get(), true));

    node->setVisible(false);
    EXPECT_FALSE(NodeHelpers::isVisible(node, false));
    EXPECT_FALSE(NodeHelpers::isVisible(node, true));
}

TEST_F(NodeHelpersTest, TouchInsideUsesTheParentsSpace) {
    engine::Scene* scene = runScene();
    Node* parent = Node::create();
    parent->setPosition(Point(300, 100));
    parent->setScale(2);
    Node* node = Node::create();
    node->setContentSize(Size(50, 50));
    node->setAnchorPoint(Point(0, 0));
    node->setPosition(Point(10, 10));  // world box (320, 120) .. (420, 220)
    scene->addChild(parent);
    parent->addChild(node);
    // In the parent's space this touch is ((400 - 300) / 2, (200 - 100) / 2) = (50, 50), and the
    // node's box there runs from 10 to 60. The next one becomes (15, 65), which is too high.
    EXPECT_TRUE(NodeHelpers::isTouchInside(node, touchAt(Point(0, 0), Point(400, 200)).get(), false));
    EXPECT_FALSE(NodeHelpers::isTouchInside(node, touchAt(Point(0, 0), Point(330, 230)).get(), false));
    // Only the current point counts, not where the touch started.
    EXPECT_FALSE(NodeHelpers::isTouchInside(node, touchAt(Point(400, 200), Point(310, 200)).get(), false));
}

// The search goes down into a child before it looks at the next one. It tests a nine-slice itself
// but not what is inside it.
TEST_F(NodeHelpersTest, DeepSearchIsPreOrderAndSkipsNineSlices) {
    Node* root = Node::create();
    Node* first = Node::create();
    Node* grandchild = Node::create();
    Node* later = Node::create();
    engine::NineSliceSprite* slice = engine::NineSliceSprite::create("loading.png");
    ASSERT_TRUE(slice);
    Node* hidden = Node::create();
    first->setTag(1);
    grandchild->setTag(7);
    later->setTag(7);
    slice->setTag(5);
    hidden->setTag(9);
    root->addChild(first);
    first->addChild(grandchild);
    root->addChild(slice);
    slice->addChild(hidden);
    root->addChild(later);

    // The deeper node wins over the direct child with the same tag because its branch comes first;
    // a search without recursion sees only the direct child.
    EXPECT_EQ(NodeHelpers::getChildByTag(root, 7, true), grandchild);
    EXPECT_EQ(NodeHelpers::getChildByTag(root, 7, false), later);
    EXPECT_EQ(NodeHelpers::getChildByTag(root, 1, true), first);
    EXPECT_EQ(NodeHelpers::getChildByTag(root, 5, true), slice);
    EXPECT_EQ(NodeHelpers::getChildByTag(root, 9, true), nullptr);
    EXPECT_EQ(NodeHelpers::getChildByTag(root, 42, true), nullptr);
    // The node the search starts from is not a candidate, even though its own tag is 7.
    EXPECT_EQ(NodeHelpers::getChildByTag(grandchild, 7, true), nullptr);  // no children
    // A tag that is simply absent gives null without a box; only an invalid tag raises one.
    EXPECT_EQ(boxCount(), 0u);
}

// An untagged node carries -1, so a search for -1 would match some arbitrary node. It is refused
// with a box and a null result instead.
TEST_F(NodeHelpersTest, InvalidTagRaisesTheAssertBoxAndFindsNothing) {
    Node* root = Node::create();
    root->addChild(Node::create());  // untagged: -1
    EXPECT_EQ(NodeHelpers::getChildByTag(root, -1, true), nullptr);
    auto boxes = engine::LogRecorder::messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Assert error");
    EXPECT_NE(boxes[0].text.find(" function:"), std::string::npos);
    EXPECT_NE(boxes[0].text.find(" line:"), std::string::npos);
    // Execution goes on: a later search works normally.
    Node* tagged = Node::create();
    tagged->setTag(3);
    root->addChild(tagged);
    EXPECT_EQ(NodeHelpers::getChildByTag(root, 3, true), tagged);
}

// The finger's movement from its start in raw units, and whether it still counts as a tap.
struct TapCase {
    float dx, dy;
    bool tap;
};

// Each axis is compared by itself and 60 is already too far. (59.9, 59.9) is a tap although the
// straight distance is about 84.7, while (59.9, 60) fails on y alone.
TEST_F(NodeHelpersTest, TapRuleAllowsLessThanSixtyRawUnitsPerAxis) {
    const TapCase cases[] = {
        {0, 0, true},       {59.9f, 59.9f, true}, {-59.9f, -59.9f, true}, {60, 0, false},
        {0, 60, false},     {-60, 0, false},      {0, -60, false},        {59.9f, 60, false},
        {120, 120, false},  {30, -45, true},
    };
    for (const TapCase& c : cases) {
        engine::Touch touch;
        touch.begin(Point(400, 300));
        touch.moveTo(Point(400 + c.dx, 300 + c.dy));
        EXPECT_EQ(TapRule::isTouchUpEnable(&touch), c.tap) << c.dx << "," << c.dy;
    }
}

TEST_F(NodeHelpersTest, TapRuleCountsRawUnitsNotDesignPoints) {
    // A 1920 x 1080 frame shows the design at 1.6875: 60 raw units are about 35.6 design points.
    director()->getView()->setFrameSize(1920, 1080);
    engine::Touch touch;
    touch.begin(Point(900, 500));
    touch.moveTo(Point(960, 500));
    // Confirms the setup: the scale is 1080 / 640 = 1.6875, so the finger moved about 35.6 design
    // points. A limit of 60 design points would accept this touch, so the refusal below shows that
    // raw units are compared.
    EXPECT_LT(touch.getLocation().x - touch.getStartLocation().x, 40.f);
    EXPECT_FALSE(TapRule::isTouchUpEnable(&touch));
}

// Cleaning a touch moves only its current point, and that is enough to make both later checks
// fail. The node covers the whole design area, so only a point outside the screen can miss it.
TEST_F(NodeHelpersTest, CleanMovesTheTouchOutOfEveryNode) {
    engine::Scene* scene = runScene();
    Node* node = Node::create();
    node->setContentSize(Size(960, 640));
    node->setAnchorPoint(Point(0, 0));
    scene->addChild(node);
    engine::Ref<engine::Touch> touch = touchAt(Point(100, 100), Point(100, 100));
    // Both checks must pass beforehand, or their failure after the clean would prove nothing.
    ASSERT_TRUE(TapRule::isTouchUpEnable(touch.get()));
    ASSERT_TRUE(NodeHelpers::isTouchInside(node, touch.get(), false));
    // Copied by value, so it still holds the old start after clean has changed the touch.
    const Point start = touch->rawStart();
    TapRule::clean(touch.get());
    EXPECT_EQ(touch->rawCurrent(), Point(-10, -10));
    EXPECT_EQ(touch->rawStart(), start);
    // The distance is now 100 - (-10) = 110 on each axis, beyond the limit of 60.
    EXPECT_FALSE(TapRule::isTouchUpEnable(touch.get()));
    EXPECT_FALSE(NodeHelpers::isTouchInside(node, touch.get(), true));
}

// Positions are found by adding up along the parent chain: each parent passed adds its position
// and takes off its anchor offset. Scale plays no part; with the factor 3 the leaf would be at
// (30, 110) and not at (210, 170).
TEST_F(NodeHelpersTest, CenterAndPositionInAnAncestor) {
    Node* root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->setContentSize(Size(960, 640));
    root->setPosition(Point(5, 5));
    mid->setContentSize(Size(200, 100));
    mid->setAnchorPoint(Point(0.5f, 0.5f));
    mid->setPosition(Point(300, 200));
    mid->setScale(3);  // ignored
    leaf->setPosition(Point(10, 20));
    root->addChild(mid);
    mid->addChild(leaf);

    // Half the content size in the node's own space; neither its position nor its scale counts.
    EXPECT_EQ(NodeHelpers::getCenter(mid), Point(100, 50));
    // leaf + mid - mid's anchor offset (100, 50)
    EXPECT_EQ(NodeHelpers::getPosition(leaf, root), Point(210, 170));
    EXPECT_EQ(NodeHelpers::getPositionToNode(leaf, root), Point(210, 170));
    EXPECT_EQ(NodeHelpers::getPosition(leaf, mid), Point(10, 20));
    // Naming the node itself as the ancestor gives the same result as naming its parent: its own
    // position.
    EXPECT_EQ(NodeHelpers::getPosition(leaf, leaf), Point(10, 20));
    // The starting node's own anchor is not taken off, so the result is where its anchor point
    // lies and not its corner.
    EXPECT_EQ(NodeHelpers::getPosition(mid, root), Point(300, 200));
    // An ancestor not on the chain: up to the root, whose own position counts too.
    EXPECT_EQ(NodeHelpers::getPosition(leaf, nullptr), Point(215, 175));
}

TEST_F(NodeHelpersTest, CleanFromParentStopsActionsAndTimers) {
    engine::Scene* scene = runScene();
    // Removal drops the parent's hold on the node; this reference keeps it alive so that it can be
    // examined afterwards.
    engine::Ref<Node> node(Node::create());
    int fired = 0;
    scene->addChild(node.get());
    node->runAction(engine::MoveBy::create(1, Point(100, 0)));
    node->schedule("count", [&fired](float) { ++fired; }, 0.1f);
    // Three frames are 0.126 s, so the one-second move is still running when the node is removed.
    // The count of 0 below therefore comes from the clean and not from an action that had ended.
    step(3);
    const int before = fired;
    NodeHelpers::cleanFromParent(node.get());
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(scene->childrenCount(), 0u);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    // Ten frames are 0.42 s, several times the timer's 0.1 s interval, so a timer still running
    // would raise the count.
    step(10);
    EXPECT_EQ(fired, before);
}

}  // namespace
}  // namespace platformtest
