#pragma once
// Campaign and elite-dungeon progress and the selection the campaign scene opens with.
#include <cstdint>

#include "System/Player/ModelSingleton.h"

class Campaign : public ModelSingleton<Campaign> {
public:
    Campaign() = default;
    virtual ~Campaign() = default;
    virtual bool init() { return true; }

    // Forgets the stored selection (the campaign work completes what else a reset clears).
    virtual void reset() { storeCampLevel(0, 0, false, false); }

    // Stores the selection the campaign scene reads when it opens; a negative campaign reopens the
    // team-dungeon list.
    void storeCampLevel(int campaign, int level, bool advance, bool reopenDetail) {
        storedCampaign = campaign;
        storedLevel = level;
        storedAdvance = advance;
        storedReopenDetail = reopenDetail;
    }

    int32_t campaignListCount = 0;  // non-zero: the campaign list is loaded
    int32_t secondCounter = 0;
    int32_t highestCampaignId = 0;
    int32_t sfbHighestId = 0;
    int32_t storedCampaign = 0;
    int32_t storedLevel = 0;
    bool storedAdvance = false;
    bool storedReopenDetail = false;
};
