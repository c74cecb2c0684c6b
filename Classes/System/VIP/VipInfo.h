#pragma once
#include <cstdint>

#include "System/Player/ModelSingleton.h"

// VIP data of the VIP check.
class VipInfo : public ModelSingleton<VipInfo> {
public:
    VipInfo() = default;
    virtual ~VipInfo() = default;
    virtual bool init() { return true; }
    int32_t vipLevel = 0;
    int32_t recharged = 0;
    int32_t nextLevelGold = 0;
};
