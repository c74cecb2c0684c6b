#pragma once
#include <cstdint>
#include <map>

#include "System/Player/ModelSingleton.h"

// Gift states of the gift checks and codes.
class Reward : public ModelSingleton<Reward> {
public:
    Reward() = default;
    virtual ~Reward() = default;
    virtual bool init() { return true; }
    std::map<int32_t, int32_t> giftStates;  // gift id -> state
};
