#pragma once
// Edit boxes made from the placeholder nodes of a form layout, and the slide/drop moves the login
// screens share.
#include <initializer_list>

#include "engine/Geometry.h"
#include "engine/Node.h"

class EditBoxAdditions;

// An edit box with the placeholder's size, position and anchor, the empty nine-slice background,
// the given input flag and maximum length, added to the placeholder's parent. Null (and nothing
// added) without a placeholder or without a parent for it.
EditBoxAdditions* createBoxAtPlaceholder(engine::Node* placeholder, int inputFlag, int maxLength, bool visible);

struct S_MoveStep {
    float duration;
    engine::Point to;
};
// Stops the node's actions and moves it through the steps, one after the other.
void runMoves(engine::Node* node, std::initializer_list<S_MoveStep> steps);
