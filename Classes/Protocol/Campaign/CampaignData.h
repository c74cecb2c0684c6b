#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>

// A campaign progress entry of the campaign list.
struct S_CampaignData {
    int32_t first = 0;
    int32_t second = 0;
};

// One hero's experience change after a battle (also filled by the training experience push).
struct S_BattleHeroInfo {
    int32_t heroId = 0;
    int32_t expAfter = 0;
    int32_t unfilled = 0;
    int32_t levelAfter = 0;
    int32_t nextExpAfter = 0;
    int32_t expBefore = 0;
    int32_t nextExpBefore = 0;
    int32_t levelBefore = 0;
    int32_t reserved = 0;
};

// One campaign's progress (also an elite-dungeon campaign's).
struct S_CampData {
    int32_t campaignId = 0;
    int32_t openState = 0;    // 2 once the campaign reward was claimed
    int32_t rewardState = 0;  // < 0 stages left, 0 all cleared and unclaimed, > 0 claimed
    int32_t stageCount = 0;
    std::map<int32_t, int32_t> stages;  // stage id -> state (<= 0 locked, 1 open, >= 2 cleared)
};

inline constexpr int kLevelRewardPairs = 6;

// One mop-up run: seven values (the first not 0 in a used slot, the second the stage id) and six
// (item id, count) pairs, an item id of 0 ending them.
struct S_LevelReward {
    std::array<int32_t, 7> values{};
    std::array<std::array<int32_t, 2>, kLevelRewardPairs> pairs{};
    bool used() const { return values[0] != 0; }
    int32_t stage() const { return values[1]; }
};

inline constexpr int kMopupSlots = 150;

// One strategy replay of a stage.
struct S_Strategy {
    int32_t replayId = 0;  // only ids above 0 count
    std::string name;      // not shown
    int32_t figure = 0;    // shown on the replay button
    int32_t key = 0;       // sent back with the observation request
};
