#pragma once
// A reward slot: a node whose child at position 1 is the picture and whose child at position 3 (where
// present) is the count label.
#include <cstdint>

namespace engine {
class Node;
}

namespace reward_slot {

// Shows the count, tags the picture with the id and shows the item's icon (a hero's small head for
// a hero id).
void fill(engine::Node* slot, int32_t itemId, int32_t count);

}  // namespace reward_slot
