#pragma once
#include <cstdint>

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
