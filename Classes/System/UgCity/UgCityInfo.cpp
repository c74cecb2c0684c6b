/*
 * Stores an underground city's map cells, steps and events as numbers in one flat array, slots,
 * with the holder's name kept beside it. Each list is cut to the room of its block and its count
 * saved in a slot of its own. Slots beyond that count are not cleared, so readers must stop at the
 * saved count.
 */
#include "System/UgCity/UgCityInfo.h"

#include <algorithm>

namespace {

// With room for 10, a count of 12 becomes 10 and -1 becomes 0.
int32_t within(int32_t count, int room) { return std::clamp<int32_t>(count, 0, room); }

// Pair i fills base + 2i and base + 2i + 1, so with base 20 pair 3 lands in slots 26 and 27. The
// count is not checked here; callers pass it through within() first.
void copyPairs(std::array<int32_t, UgCityInfo::kSlots>& slots, int base, int32_t count, const S_UgCityPair* pairs) {
    if (!pairs) return;
    for (int32_t i = 0; i < count; ++i) {
        slots[static_cast<size_t>(base + 2 * i)] = pairs[i].first;
        slots[static_cast<size_t>(base + 2 * i + 1)] = pairs[i].second;
    }
}

}  // namespace

std::string UgCityInfo::mapName() const { return "option-dnfMAP" + std::to_string(slots[kCity]); }

void UgCityInfo::setMap(int32_t count, const S_UgCityPair* cells) {
    const int32_t n = within(count, kCellRoom);
    slots[kCellCount] = n;
    copyPairs(slots, kCells, n, cells);
}

void UgCityInfo::setStep(int32_t count, const S_UgCityPair* steps) {
    const int32_t n = within(count, kStepRoom);
    slots[kStepCount] = n;
    copyPairs(slots, kSteps, n, steps);
}

void UgCityInfo::setEvent(int32_t type, int32_t value, int32_t itemCount, const S_UgCityPair* items,
                          int32_t extraCount, const S_UgCityPair* extraSteps, int32_t teleportNode,
                          int32_t teleportFacing, int32_t cityValue, int32_t holderId, int32_t cityExtra,
                          const std::string& name) {
    // Type, value and items are stored for every event, the remaining arguments only for their own
    // type. Slots of other types keep earlier values, so check kEventType before reading them.
    slots[kEventType] = type;
    slots[kEventValue] = value;
    const int32_t items_n = within(itemCount, kItemRoom);
    slots[kItemCount] = items_n;
    copyPairs(slots, kItems, items_n, items);
    switch (type) {
        case 2:
            slots[kCityValue] = cityValue;
            slots[kHolderId] = holderId;
            slots[kCityExtra] = cityExtra;
            holderName = name;
            break;
        case 4: {
            const int32_t n = within(extraCount, kStepRoom);
            slots[kExtraCount] = n;
            copyPairs(slots, kExtraSteps, n, extraSteps);
            break;
        }
        case 5:
            slots[kTeleportNode] = teleportNode;
            slots[kTeleportFacing] = teleportFacing;
            break;
        default: break;
    }
}
