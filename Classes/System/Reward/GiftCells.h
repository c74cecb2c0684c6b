#pragma once
// The reward cells of the four gift panels: a node with child 1 the icon sprite, child 3 the count
// label and child 4 the quality frame sprite, filled from one entry of a gift step's reward list.
// The panels differ in how a hero's head is sized, when the icon is scaled down and when the count
// and the frame show; those differences are the cell's look.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Config/RewardTables.h"

namespace engine {
class Node;
class Touch;
}  // namespace engine

namespace giftcells {

inline constexpr int kHeroRewardType = 40;
inline constexpr int kEquipmentType = 88;
inline constexpr int kSmallIconType = 7;
inline constexpr float kSmallIconScale = 0.6f;
inline constexpr const char* kFrameSheet = "current02.plist";

enum E_GiftCellChild { kCellIcon = 1, kCellCount = 3, kCellFrame = 4 };

struct S_CellLook {
    bool heroes = true;         // hero entries are shown (else skipped like an unknown item)
    bool fitHero = false;       // a hero's head fitted into the icon's box (else its own size)
    bool scaleSmall = false;    // item type 7 (and a hero) shown at 0.6, anything else at 1.0
    bool frameEquipOnly = true; // the frame only for equipment with a colour above 1 (else colour 2 or more)
    bool hideSingleCount = false;  // the count label hidden for a count below 2
    bool tagCell = true;        // the cell takes the reward id as its tag
    bool tagIcon = false;       // the icon takes it
};

// The reward list of a gift step (kind, order), or null when the step or its list is missing.
const rewardGroup* rewardsOf(int32_t kind, int32_t order);
// The row of a gift step, or null.
const GiftStateItem* stepOf(int32_t kind, int32_t order);
int stepCount(int32_t kind);

// Fills a cell from an entry; false (cell untouched) when the id is not known to the tables the
// entry's type names or the cell lacks its icon.
bool fill(engine::Node* cell, const GiftTypeItem& entry, const S_CellLook& look);

// Fills a gift step's row of cells from its reward list: of the first `maxEntries` entries, each one
// `fill` takes goes into the next cell of the row, shown; an entry it refuses (or one with no cell
// left for it) takes none. `taken` sees every entry that took a cell. The cells filled are then
// centred (the others hidden); their count is returned.
int fillRow(engine::Node* row, const rewardGroup& rewards, const S_CellLook& look, int maxEntries,
            const std::function<void(const GiftTypeItem&)>& taken = {});

// Centres the first n cells of a row node: x0 = (W + 25 - step x n) / 2, cell j at x0 + step x j,
// keeping cell 0's y; the cells from n up to child 4 are hidden. The step is 101 (63 with retina
// resources).
void centre(engine::Node* row, int n);

// True when the node is a hero id of the hero table.
bool isHero(int32_t id);

}  // namespace giftcells
