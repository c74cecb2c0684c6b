#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "System/Player/ModelSingleton.h"

// One gift kind's state as the gift check gives it: the kind (1 first recharge, 2 online time,
// 3 cumulative recharge, 4 login days), the step due now and its value (for the online gift the
// seconds still to wait).
struct S_GiftState {
    static constexpr int kMaxItems = 8;
    struct Item {
        int32_t itemId = 0;
        int32_t count = 0;
    };
    int32_t kind = 0;
    int32_t order = 0;
    int32_t value = 0;
    bool negative = false;
    int32_t extra = 0;
    // The gift-code rows' texts and rewards (order is the code entry id, a non-zero value not yet
    // claimed).
    std::string title{};
    std::string text{};
    std::string picture{};
    std::string pictureSheet{};
    int32_t itemCount = 0;
    std::array<Item, kMaxItems> items{};
    int32_t threshold = 0;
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
    // The gift codes of the last gift-code check, in the order received (apart from the gift-check
    // states above, which the home screen reads).
    std::vector<S_GiftState> giftCodeList;
    int32_t giftCodeCount = 0;
    // The last gift claim's reply: the kind, the next order and its value.
    S_GiftState lastClaim;
};
