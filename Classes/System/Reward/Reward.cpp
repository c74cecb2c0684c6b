/*
 * Finds a kind's first or last entry in giftStateList; the returned pointer can dangle once that
 * list changes.
 */
#include "System/Reward/Reward.h"

const S_GiftState* Reward::firstOfKind(int32_t kind) const {
    for (const S_GiftState& g : giftStateList)
        if (g.kind == kind) return &g;
    return nullptr;
}

const S_GiftState* Reward::lastOfKind(int32_t kind) const {
    for (auto it = giftStateList.rbegin(); it != giftStateList.rend(); ++it)
        if (it->kind == kind) return &*it;
    return nullptr;
}
