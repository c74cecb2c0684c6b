#pragma once
// One activity row of the official-activity and spending-rebate replies.
#include <array>
#include <cstdint>
#include <string>

// A reward pair: item (or hero) id and count.
struct S_RewardPair {
    int32_t itemId = 0;
    int32_t count = 0;
    bool operator==(const S_RewardPair&) const = default;
};

struct S_Activity {
    static constexpr int kMaxItems = 5;
    int32_t id = 0;  // sent back by the row's claim (the row button's tag)
    // Filled by no reply and read by nothing; kept so that the record keeps its shape.
    int32_t unused1 = 0;
    int32_t unused2 = 0;
    int32_t unused3 = 0;
    std::string title;
    std::string pictureSheet;
    std::string picture;
    std::string text;
    int32_t state = 0;      // E_RewardState
    int32_t itemCount = 0;  // pairs of items in use, 0 to kMaxItems
    std::array<S_RewardPair, kMaxItems> items{};
    int32_t threshold = 0;  // recharge or spending total the row is reached at
    bool operator==(const S_Activity&) const = default;
};
