#pragma once
// Campaign and elite-dungeon progress and the selection the campaign scene opens with.
//
// The model keeps its own copies of every record it is given: the messages that bring them are
// shared objects that the next reply rewrites.
#include <array>
#include <cstdint>
#include <map>

#include "Protocol/Campaign/CampaignData.h"
#include "System/Player/ModelSingleton.h"

class CampBase {
public:
    virtual ~CampBase() = default;
};

class Campaign : public CampBase, public ModelSingleton<Campaign> {
public:
    static constexpr int kStrategyRoom = 3;

    Campaign() = default;
    ~Campaign() override = default;
    virtual bool init();

    // Forgets the stored selection, the pending team and the strategies; maps, counts and highest
    // ids stay.
    virtual void reset();

    // Stores the selection the campaign scene reads when it opens; a negative campaign reopens the
    // team-dungeon list.
    void storeCampLevel(int campaign, int level, bool advance, bool reopenDetail) {
        storedCampaign = campaign;
        storedLevel = level;
        storedAdvance = advance;
        storedReopenDetail = reopenDetail;
    }

    // Copies up to three records; the count is clamped to 0..3.
    void setStrategy(int count, const S_Strategy* records);
    S_CampData* getCampData(int id);
    S_CampData* getSFBData(int id);
    int getCampLevelState(int campaign, int stage) const;
    int getSFBLevelState(int campaign, int stage) const;
    // A full list: the map is rebuilt from copies of the n records (a repeated id keeps the first);
    // null records change nothing.
    void setCampData(const S_CampData* records, int n);
    void setSFBData(const std::map<int, S_CampData>& records, int highest);
    void updateCampaign(int id, int openState, int rewardState);
    void updateCampLevel(int campaign, int stage, int state);
    void updateSFB(int id, int openState, int rewardState);
    void updateSFBLevel(int campaign, int stage, int state);

    std::map<int32_t, S_CampData> campaigns;
    int32_t campaignListCount = 0;  // the campaign count; 0 = the full list is to be asked for
    int32_t secondCounter = 0;
    int32_t highestCampaignId = 0;
    int32_t pendingTeamId = -1;
    std::map<int32_t, S_CampData> eliteCampaigns;
    int32_t sfbHighestId = 0;
    int32_t storedCampaign = 0;
    int32_t storedLevel = 0;
    bool storedReopenDetail = false;
    bool storedAdvance = false;
    int32_t strategyCount = 0;
    std::array<S_Strategy, kStrategyRoom> strategies{};

private:
    static int levelState(const std::map<int32_t, S_CampData>& map, int campaign, int stage);
    static void setLevel(S_CampData& record, int stage, int state);
};
