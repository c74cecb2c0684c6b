#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "System/Player/ModelSingleton.h"

// One gift kind's state as the gift check gives it: the kind (1 first recharge, 2 online time,
// 3 cumulative recharge, 4 login days), the step due now and its value (for the online gift the
// seconds still to wait).
struct S_GiftState {
    int32_t kind = 0;
    int32_t order = 0;
    int32_t value = 0;
    bool negative = false;
    int32_t extra = 0;
};

// Gift states of the gift checks and codes.
class Reward : public ModelSingleton<Reward> {
public:
    Reward() = default;
    virtual ~Reward() = default;
    virtual bool init() { return true; }
    std::map<int32_t, int32_t> giftStates;  // gift id -> state
    // The last gift check's states, in the order received.
    std::vector<S_GiftState> giftStateList;
};
