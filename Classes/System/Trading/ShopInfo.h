#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "System/Player/ModelSingleton.h"

// Shop items with bought counts and limits.
class ShopInfo : public ModelSingleton<ShopInfo> {
public:
    static bool init(ShopInfo&) { return true; }
    std::vector<int32_t> itemIds;
    std::map<int32_t, int32_t> boughtCounts;  // item id -> bought
};
