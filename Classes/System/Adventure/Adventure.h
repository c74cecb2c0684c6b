#pragma once
// Exploration results and the reward bag.
#include <cstdint>
#include <vector>

#include "System/Player/ModelSingleton.h"

struct S_AdvPackageItem {
    int32_t entryId = 0;
    int32_t itemId = 0;
    int32_t count = 0;
    int32_t fourth = 0;
};

class Adventure : public ModelSingleton<Adventure> {
public:
    Adventure() = default;
    virtual ~Adventure() = default;
    virtual bool init() { return true; }
    // Clears the last-result and all-ids lists; the reward bag stays.
    void reset() {
        lastResultIds.clear();
        allItemIds.clear();
    }
    std::vector<int32_t> lastResultIds;
    std::vector<int32_t> allItemIds;
    std::vector<S_AdvPackageItem> rewardBag;
};
