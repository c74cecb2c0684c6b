#pragma once
// What the shop shows: the last shop-list or black-market reply. The panel reads it; the reply
// handlers fill it before they call the panel.
#include <cstdint>
#include <map>
#include <vector>

#include "Protocol/Vip/VipMessages.h"
#include "System/Player/ModelSingleton.h"

class ShopInfo : public ModelSingleton<ShopInfo> {
public:
    static bool init(ShopInfo&) { return true; }

    // Replaces all five values with a reply's.
    void fill(int32_t kind, const std::vector<int32_t>& ids, const std::map<int32_t, S_ShopItemInfo>& records,
              int32_t seconds, int32_t price) {
        kindEcho = kind;
        order = ids;
        items = records;
        refreshSeconds = seconds;
        refreshPrice = price;
    }
    // The record of an entry, or null.
    S_ShopItemInfo* find(int32_t entryId) {
        auto it = items.find(entryId);
        return it == items.end() ? nullptr : &it->second;
    }
    // Back to the empty model (a log-off).
    void reset() { fill(0, {}, {}, 0, 0); }

    int32_t kindEcho = 0;  // not read by the client
    int32_t reserved = 0;  // never written
    int32_t refreshSeconds = 0;
    int32_t refreshPrice = 0;
    std::vector<int32_t> order;  // the display order
    std::map<int32_t, S_ShopItemInfo> items;
};
