#pragma once
#include <cstdint>

#include "System/Player/ModelSingleton.h"

// The VIP check's answer: the player's VIP level and the gold still to recharge for the next one.
class VipInfo : public ModelSingleton<VipInfo> {
public:
    VipInfo() = default;
    virtual ~VipInfo() = default;
    virtual bool init() { return true; }
    void reset() {
        level = 0;
        goldToNext = 0;
    }
    int32_t level = 0;
    int32_t goldToNext = 0;
};
