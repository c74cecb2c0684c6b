#pragma once
// Territory model: rivals, the mine slots of the current page and the queued mine notices.
#include <cstdint>
#include <map>
#include <vector>

#include "System/Player/ModelSingleton.h"

class AreaNew : public ModelSingleton<AreaNew> {
public:
    AreaNew() = default;
    virtual ~AreaNew() = default;
    virtual bool init() { return true; }

    int32_t refreshCost = 0;
    int32_t rivalId = 0;
    int32_t mineId = 0;  // the mine slot fought for last
    int32_t kind = 0;
    int32_t page = 0;
    int32_t area = 0;
    int32_t pageCount = 0;
    int32_t slotCount = 0;
    std::vector<int32_t> rivalIds;
    std::map<int32_t, int32_t> mineSlots;  // slot -> holder id
    std::vector<int32_t> queuedTipIds;
};
