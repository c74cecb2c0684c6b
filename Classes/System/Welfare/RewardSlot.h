#pragma once
// The reward slot every welfare page and activity row fills: a node whose child at position 1 is
// the picture and whose child at position 3, where present, is the count label.
#include <cstdint>

namespace engine {
class Node;
}

namespace reward_slot {

enum E_RewardSlotChild { kSlotPicture = 1, kSlotCount = 3 };

// The count into the label (shown); the picture tagged with the id and shown, with the hero's small
// head when the id is a hero whose head is named, else the item's icon. False (nothing changed) when
// the slot has no picture child.
bool fill(engine::Node* slot, int32_t itemId, int32_t count);

}  // namespace reward_slot
