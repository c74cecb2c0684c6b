#pragma once
// What the dungeon screens share: the stage grid's shape by device, the reward slots, the item tip,
// the drop-in motion and the centred notice of an empty list.
#include <array>
#include <cstdint>
#include <string>

#include "engine/Node.h"

namespace engine {
class ScrollView;
}

namespace dungeon_panels {

// Cell size, cells per row and left margin of the stage grids for the running device.
struct GridShape {
    float cell = 140.f;
    int columns = 6;
    float margin = 3.f;
};
GridShape gridShape();

// The position of the i-th of `count` cells, the container `rows · cell` high.
engine::Point cellPosition(const GridShape& shape, int index, int count);

// Hides every slot of `nodeReward`, then fills one slot per pair in order: an item no table knows
// leaves its slot hidden, a missing slot ends the filling. Child 1 icon, 3 count (shown above 1),
// 4 quality frame (equipment above grade 1), 5 type label (coloured for types 7 and 8); the slot
// is tagged with the item id.
void fillRewardSlots(engine::Node* nodeReward, int count, const std::array<int32_t, 2>* pairs);

// The item tip: an id below 100 or the one already shown hides it and clears `shownId`; an id no
// table knows changes nothing; otherwise the tip shows the item and `shownId` becomes the id.
void showItemTip(engine::Node* nodeItem, int itemId, int& shownId);

// The reward slot under the touch, tested from the last slot to the first; null when none.
engine::Node* rewardSlotAt(engine::Node* nodeReward, const engine::Touch* touch);

// Any running motion stopped, then down to y −20 over 0.2 s, +10 over 0.1 s, −5 over 0.05 s and
// 0 over 0.05 s.
void dropIn(engine::Node* node);

// Empties the list and centres one label ("Helvetica-Bold", 28, 14 with double-size art).
void showListNotice(engine::ScrollView* list, const std::string& text);

// "mm:ss" of a number of seconds, hours dropped.
std::string minutesSeconds(int seconds);

void setText(engine::Node* node, const std::string& text);
engine::Node* childOf(engine::Node* node, int tag);

}  // namespace dungeon_panels
