#pragma once
// The item tooltip of the stage details: one filler for both detail panels.
#include "engine/Node.h"

namespace item_tooltip {

// Fills the tooltip node (children tagged 0 name, 1 icon, 2 price, 3 equipment box with attribute
// name, attribute value and level at indexes 0, 1 and 3, 4 other-item box with the level at index 1,
// 5 description) from the item table's row. False, and nothing changed, when the table has no row.
bool fill(engine::Node* tooltip, int itemId);

}  // namespace item_tooltip
