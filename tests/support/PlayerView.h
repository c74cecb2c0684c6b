#pragma once
// The player's view of the running screen, for the screen tests: touches go through the engine's
// touch dispatcher at the place a node is shown (handler priorities, swallowing and every touch
// switch apply on the way), and checks ask what is shown, not what a model holds.
//
//   ASSERT_TRUE(player::press("onClose"));          // the topmost shown button bound to onClose
//   EXPECT_EQ(player::shownText(label), "Lv.3");
//   EXPECT_TRUE(player::reaches(at, panel));         // a touch there goes to the panel
#include <gtest/gtest.h>

#include <string>

#include "engine/Control.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Touch.h"

namespace player {

// Touch down and up at the node's on-screen centre, then the frames of a button's cool-down
// (0.5 s) are stepped, so a panel the press opens has slid in and the same button takes the next
// press. Fails, touching nothing, when the node is not shown.
::testing::AssertionResult tap(engine::Node* node);
// Touch down and up at a design point, then the same frames.
void tap(const engine::Point& at);
// Touch down and up at the node's on-screen centre with one frame between and none after, for the
// tests that time what follows a press to the frame. Fails, touching nothing, when it is not shown.
::testing::AssertionResult touch(engine::Node* node);
// Touch down at `from`, `moves` equal moves to `to`, up at `to` (one frame between events).
void drag(const engine::Point& from, const engine::Point& to, int moves = 6);
// The same, with the finger held still at `to` for a frame before it lifts: a list stays where it
// was drawn to, with no glide.
void dragAndHold(const engine::Point& from, const engine::Point& to, int moves = 6);

// The node is in the running scene, it and every ancestor visible, its opacity above 0 and its
// centre inside the window and inside every enclosing scroll view's clipping rectangle.
bool shown(engine::Node* node);
// The text a shown label or button shows; "" when it is not shown.
std::string shownText(engine::Node* node);

// The handler a touch at the point reaches: the last one that claims it at began (the swallowing
// one, where one swallows); null when none does. The probe touch is cancelled afterwards.
engine::TouchHandler* touchOwner(const engine::Point& at);
// Whether a touch there reaches `node` or a node inside it: one of the handlers that claim it at
// began (a panel that lets touches through and the button that takes them both do).
bool reaches(const engine::Point& at, engine::Node* node);

// The shown button bound to the selector on the topmost panel or dialog (the last in drawing
// order), or null.
engine::Control* button(const std::string& selector);
// tap(button(selector)); a button that a scroll view clips away is first dragged into view by a
// finger inside that view (held still before it lifts, so the list stays). Fails when no such
// button is shown.
::testing::AssertionResult press(const std::string& selector);
// The same within one node (a row, a dialog, a panel under another): its last shown button bound
// to the selector.
::testing::AssertionResult pressIn(engine::Node* root, const std::string& selector);

}  // namespace player
