#pragma once
// Exploration results and the reward bag's last page.
#include <cstdint>
#include <vector>

#include "Protocol/Adventure/AdventureMessages.h"
#include "System/Player/ModelSingleton.h"

class AdventureBase {
public:
    virtual ~AdventureBase() = default;
    virtual bool init() { return true; }
};

class Adventure : public AdventureBase, public ModelSingleton<Adventure> {
public:
    Adventure() = default;
    ~Adventure() override = default;
    bool init() override { return true; }

    // The newest draw replaces the last result.
    void addItemsId(const std::vector<int32_t>& ids) { lastResultIds = ids; }
    // Every drawn id since the last reset, oldest first (the result text).
    void addAllItemsId(int32_t id) { allItemIds.push_back(id); }
    // The last id of the newest draw (the won prize the ring stops on); 0 without a draw.
    int32_t lostItemsId() const { return lastResultIds.empty() ? 0 : lastResultIds.back(); }
    std::vector<int32_t> getAllItemsId() const { return allItemIds; }

    void addAdvPackageItemsId(const S_AdventureItems& entry) { rewardBag.push_back(entry); }
    std::vector<S_AdventureItems> getAdvPackageItemList() const { return rewardBag; }
    // Id 0 takes from the front (count at least the page's size: everything); another id removes
    // up to count entries with that id, first to last. Negative counts remove nothing.
    void delAdvPackageItem(int32_t id, int32_t count);

    // Clears the last-result and all-ids lists; the reward bag stays.
    void reset() {
        lastResultIds.clear();
        allItemIds.clear();
    }

    std::vector<int32_t> lastResultIds;
    std::vector<int32_t> allItemIds;
    std::vector<S_AdventureItems> rewardBag;
};
