#pragma once
// One activity row of the official activities and the welfare pages.
#include <array>
#include <cstdint>
#include <string>

struct S_Activity {
    static constexpr int kMaxItems = 5;
    struct Item {
        int32_t itemId = 0;
        int32_t count = 0;
    };
    int32_t id = 0;  // sent back by the claim request
    int32_t unused1 = 0, unused2 = 0, unused3 = 0;
    std::string title;
    std::string pictureSheet;
    std::string picture;
    std::string text;
    int32_t state = 0;  // 0 not yet earned, 1 claimable, 2 claimed
    int32_t itemCount = 0;
    std::array<Item, kMaxItems> items{};
    int32_t threshold = 0;
};
