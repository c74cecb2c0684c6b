/*
 * Removes taken entries from the stored reward bag, from the front or by id.
 */
#include "System/Adventure/Adventure.h"

void Adventure::delAdvPackageItem(int32_t id, int32_t count) {
    if (count <= 0) return;
    if (id == 0) {
        if (static_cast<size_t>(count) >= rewardBag.size())
            rewardBag.clear();
        else
            rewardBag.erase(rewardBag.begin(), rewardBag.begin() + count);
        return;
    }
    int32_t left = count;
    for (auto it = rewardBag.begin(); it != rewardBag.end() && left > 0;) {
        if (it->entryId == id) {
            // erase returns the entry after the removed one, so the iterator must not advance here
            // as well.
            it = rewardBag.erase(it);
            --left;
        } else {
            ++it;
        }
    }
}
