/*
 * Puts input boxes where a layout has placeholder nodes and plays short series of moves on a node.
 * Both functions accept a null node and keep no state between calls.
 */
#include "Process/PlaceholderBox.h"

#include <vector>

#include "Platform/EditBoxAdditions.h"
#include "engine/Action.h"
#include "engine/NineSliceSprite.h"

EditBoxAdditions* createBoxAtPlaceholder(engine::Node* placeholder, int inputFlag, int maxLength, bool visible) {
    if (!placeholder || !placeholder->getParent()) return nullptr;
    EditBoxAdditions* box =
        EditBoxAdditions::create(placeholder->getContentSize(), engine::NineSliceSprite::create("nil.png"));
    if (!box) return nullptr;
    box->setAnchorPoint(placeholder->getAnchorPoint());
    box->setPosition(placeholder->getPosition());
    box->setInputFlag(inputFlag);
    box->setMaxLength(maxLength);
    box->setVisible(visible);
    placeholder->getParent()->addChild(box);
    return box;
}

void runMoves(engine::Node* node, std::initializer_list<S_MoveStep> steps) {
    if (!node) return;
    node->stopAllActions();
    std::vector<engine::FiniteTimeAction*> moves;
    for (const S_MoveStep& s : steps) moves.push_back(engine::MoveTo::create(s.duration, s.to));
    // An empty list therefore just stops the node where it stands. A single step runs on its own,
    // and two or more are chained in a Sequence.
    if (moves.empty()) return;
    node->runAction(moves.size() == 1 ? moves.front() : engine::Sequence::create(moves));
}
