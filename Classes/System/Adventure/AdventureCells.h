#pragma once
// A prize cell of the exploration ring and of the reward bag: children by position 0 touch area,
// 1 icon, 2 highlight, 3 count label, 4 quality frame, 5 coloured mark.
#include <cstdint>
#include <string>

namespace engine {
class Node;
}

namespace adventure_cell {

inline constexpr size_t kTouchArea = 0, kIcon = 1, kHighlight = 2, kCount = 3, kFrame = 4, kMark = 5;
inline constexpr int kHeroKind = 89;

engine::Node* child(engine::Node* cell, size_t position);

// What a prize id shows: an item of the item lookup, else a hero of the hero table.
struct Prize {
    bool found = false;
    bool hero = false;
    int kind = 0;      // the item's kind; kHeroKind for a hero
    int iconTag = 0;   // the id the tooltip shows
    std::string frame, sheet;
};

// Fills icon, quality frame and mark for the prize (nothing changes for an unknown id, which is
// reported as not found); the icon's user object is "frame|sheet".
Prize fillPrize(engine::Node* cell, int32_t prizeId);
// The count label: shown with an outline only above 1.
void showCount(engine::Node* cell, int32_t count);

}  // namespace adventure_cell
