/*
 * Holds activity notices as plain data, with the rewards in a fixed array whose first rewardCount
 * entries are in use.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string>

// One activity notice.
struct S_NoticeReward {
    int32_t kind = 0;
    int32_t id = 0;
    int32_t amount = 0;
};

struct S_Notice {
    static constexpr int kMaxRewards = 8;
    int32_t noticeId = 0;
    std::string firstText;
    std::string secondText;
    std::string bodyText;
    std::string fourthText;
    int32_t rewardCount = 0;
    std::array<S_NoticeReward, kMaxRewards> rewards{};
    // After a read this is 0 or 1, through NotZero.
    uint8_t claimable = 0;
    int32_t figureA = 0;
    int32_t figureB = 0;
};
