/*
 * Turns taps, drags and button presses into harness touch events with frames stepped between them.
 * ShownNodes decides whether a node is shown and where its centre lies, and the dispatcher tells
 * which handlers claimed a touch. Gestures and probes use separate finger ids, and a probe is
 * cancelled rather than lifted.
 */
#include "support/PlayerView.h"

#include "Platform/ButtonTouchRule.h"
#include "Platform/ShownNodes.h"
#include "engine/Director.h"
#include "support/EngineHarness.h"

namespace player {
namespace {

constexpr int kFinger = 11;
constexpr int kProbe = 12;
constexpr int kMostDragsIntoView = 8;

engine::TouchDispatcher* dispatcher() { return engine::Director::getInstance()->getTouchDispatcher(); }

// One frame more than the cool-down, so that it has run out when the next touch comes.
void settle() { harness::step(harness::framesFor(ButtonTouchRule::kCoolDown) + 1); }

// Touch down at `from`, moves to `to` (one frame between events), with hold a still move there, up.
void drawFinger(const engine::Point& from, const engine::Point& to, int moves, bool hold) {
    if (moves < 1) moves = 1;
    harness::touchDown(kFinger, from);
    for (int i = 1; i <= moves; ++i) {
        harness::step();
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        // With four moves the points lie at 1/4, 2/4 and 3/4 of the way; the last move uses `to`
        // itself, so rounding cannot shift the end point.
        harness::touchMove(kFinger, i == moves ? to : from + (to - from) * t);
    }
    if (hold) {
        harness::step();
        harness::touchMove(kFinger, to);
    }
    harness::step();
    harness::touchUp(kFinger, to);
    settle();
}

::testing::AssertionResult notShown(engine::Node* node) {
    // A null node needs its own message, because the one below reads the node's class and tag.
    if (!node) return ::testing::AssertionFailure() << "no node to tap";
    return ::testing::AssertionFailure() << "node " << engine::className(node) << " (tag " << node->getTag()
                                         << ") is not shown";
}

// Steps no frame after the lift: tap() adds the cool-down itself, while touch() leaves the timing
// to its caller.
void downAndUp(const engine::Point& at) {
    harness::touchDown(kFinger, at);
    harness::step();
    harness::touchUp(kFinger, at);
}

}  // namespace

void tap(const engine::Point& at) {
    downAndUp(at);
    settle();
}

::testing::AssertionResult tap(engine::Node* node) {
    if (!shown(node)) return notShown(node);
    tap(ShownNodes::centreOf(node));
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult touch(engine::Node* node) {
    if (!shown(node)) return notShown(node);
    downAndUp(ShownNodes::centreOf(node));
    return ::testing::AssertionSuccess();
}

void drag(const engine::Point& from, const engine::Point& to, int moves) { drawFinger(from, to, moves, false); }

void dragAndHold(const engine::Point& from, const engine::Point& to, int moves) { drawFinger(from, to, moves, true); }

bool shown(engine::Node* node) { return ShownNodes::isShown(node); }

std::string shownText(engine::Node* node) { return shown(node) ? harness::textOf(node) : std::string(); }

engine::TouchHandler* touchOwner(const engine::Point& at) {
    harness::touchDown(kProbe, at);
    // The claimers are copied before the cancel, so the answer does not depend on the touch still
    // being alive.
    const std::vector<engine::TouchHandler*> claimers = dispatcher()->claimersOf(kProbe);
    harness::touchCancel(kProbe, at);
    return claimers.empty() ? nullptr : claimers.back();
}

bool reaches(const engine::Point& at, engine::Node* node) {
    harness::touchDown(kProbe, at);
    const std::vector<engine::TouchHandler*> claimers = dispatcher()->claimersOf(kProbe);
    harness::touchCancel(kProbe, at);
    // Climbs from each claimer through its parents, so a button inside a panel counts as reaching
    // the panel. A handler that is not a Node casts to null and is passed over.
    for (engine::TouchHandler* claimer : claimers)
        for (auto* n = dynamic_cast<engine::Node*>(claimer); n; n = n->getParent())
            if (n == node) return true;
    return false;
}

engine::Control* button(const std::string& selector) { return ShownNodes::shownControl(selector); }

::testing::AssertionResult press(const std::string& selector) { return pressIn(nullptr, selector); }

::testing::AssertionResult pressIn(engine::Node* root, const std::string& selector) {
    engine::Control* b = ShownNodes::shownControl(selector, root);
    // A button a scroll view clips away is drawn into view first, as a finger drags the list.
    engine::Control* away = b ? nullptr : ShownNodes::scrolledAwayControl(selector, root);
    engine::Point from, to;
    // dragIntoView fills in the two ends of the next drag. The loop ends when it returns false or
    // after eight drags; a button that never becomes shown leaves b null and the press fails.
    for (int drags = 0; away && drags < kMostDragsIntoView && ShownNodes::dragIntoView(away, from, to); ++drags) {
        drawFinger(from, to, 6, true);
        if (ShownNodes::isShown(away)) b = away;
    }
    if (!b) return ::testing::AssertionFailure() << "no shown button bound to " << selector;
    return tap(b);
}

}  // namespace player
