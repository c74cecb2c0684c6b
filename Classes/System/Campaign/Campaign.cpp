/*
 * Keeps the player's progress in two maps keyed by campaign id, one for ordinary and one for elite
 * campaigns, together with a highest id for each. A full list replaces a map as a whole; the
 * update methods then change single records in place or insert those the map lacks. The record
 * getters hand out pointers into the maps, so such a pointer goes stale once a full list is loaded
 * again.
 */
#include "System/Campaign/Campaign.h"

#include <algorithm>

#include "Common/UnlockInfo.h"

bool Campaign::init() {
    campaignListCount = 0;
    highestCampaignId = 0;
    sfbHighestId = 0;
    storedCampaign = 0;
    storedLevel = 0;
    strategyCount = 0;
    storedReopenDetail = false;
    storedAdvance = false;
    pendingTeamId = -1;
    return true;
}

void Campaign::reset() {
    pendingTeamId = -1;
    storeCampLevel(0, 0, false, false);
    strategyCount = 0;
}

// A non-null array must hold kStrategyRoom entries whatever count says, because the loop fills
// every slot. Only strategyCount tells how many are meant: 5 is stored as 3, -1 as 0.
void Campaign::setStrategy(int count, const S_Strategy* records) {
    strategyCount = std::clamp(count, 0, kStrategyRoom);
    strategies = {};
    if (!records) {
        strategyCount = 0;
        return;
    }
    for (int i = 0; i < kStrategyRoom; ++i) strategies[static_cast<size_t>(i)] = records[i];
}

S_CampData* Campaign::getCampData(int id) {
    const auto it = campaigns.find(id);
    return it == campaigns.end() ? nullptr : &it->second;
}

S_CampData* Campaign::getSFBData(int id) {
    const auto it = eliteCampaigns.find(id);
    return it == eliteCampaigns.end() ? nullptr : &it->second;
}

// Returns 0 for an unknown campaign and for an unknown stage alike, so a caller can't tell either
// from a stored 0. Using find keeps a query from inserting an empty record.
int Campaign::levelState(const std::map<int32_t, S_CampData>& map, int campaign, int stage) {
    const auto it = map.find(campaign);
    if (it == map.end()) return 0;
    const auto s = it->second.stages.find(stage);
    return s == it->second.stages.end() ? 0 : s->second;
}

int Campaign::getCampLevelState(int campaign, int stage) const { return levelState(campaigns, campaign, stage); }
int Campaign::getSFBLevelState(int campaign, int stage) const { return levelState(eliteCampaigns, campaign, stage); }

// The highest id is worked out afresh from 0, so it can also fall. An empty list leaves the count
// at 0, which marks the list as still to be asked for.
void Campaign::setCampData(const S_CampData* records, int n) {
    if (!records) return;
    campaigns.clear();
    campaignListCount = n;
    highestCampaignId = 0;
    for (int i = 0; i < n; ++i) {
        const S_CampData& r = records[i];
        campaigns.emplace(r.campaignId, r);
        highestCampaignId = std::max(highestCampaignId, r.campaignId);
    }
}

// The highest id is taken from the caller and not derived from the keys.
void Campaign::setSFBData(const std::map<int, S_CampData>& records, int highest) {
    eliteCampaigns.clear();
    for (const auto& [id, r] : records) eliteCampaigns.emplace(id, r);
    sfbHighestId = highest;
}

// Only an insertion raises the count. With count 3 and highest 3, a first update for id 4 makes
// both 4, and a second one changes just the two states.
void Campaign::updateCampaign(int id, int openState, int rewardState) {
    if (S_CampData* r = getCampData(id)) {
        r->openState = openState;
        r->rewardState = rewardState;
    } else {
        S_CampData created;
        created.campaignId = id;
        created.openState = openState;
        created.rewardState = rewardState;
        campaigns.emplace(id, created);
        ++campaignListCount;
    }
    highestCampaignId = std::max(highestCampaignId, id);
}

void Campaign::setLevel(S_CampData& record, int stage, int state) {
    // emplace leaves an existing stage untouched and reports it, so stageCount grows only for a
    // new stage and a known one is overwritten below.
    const auto [it, added] = record.stages.emplace(stage, state);
    if (added)
        ++record.stageCount;
    else
        it->second = state;
}

// A stage of an unknown campaign is dropped here, whereas updateSFBLevel creates the record.
void Campaign::updateCampLevel(int campaign, int stage, int state) {
    if (S_CampData* r = getCampData(campaign)) setLevel(*r, stage, state);
}

void Campaign::updateSFB(int id, int openState, int rewardState) {
    if (S_CampData* r = getSFBData(id)) {
        r->openState = openState;
        r->rewardState = rewardState;
    } else {
        S_CampData created;
        created.campaignId = id;
        created.openState = openState;
        created.rewardState = rewardState;
        eliteCampaigns.emplace(id, created);
    }
    sfbHighestId = std::max(sfbHighestId, id);
}

void Campaign::updateSFBLevel(int campaign, int stage, int state) {
    if (S_CampData* r = getSFBData(campaign)) {
        setLevel(*r, stage, state);
        return;
    }
    // Reached only when the elite campaign had no record: it starts open with this one stage, and
    // the unlock is announced just this once because later stages return above.
    S_CampData created;
    created.campaignId = campaign;
    created.openState = 1;
    created.rewardState = 0;
    created.stages.emplace(stage, state);
    created.stageCount = 1;
    eliteCampaigns.emplace(campaign, created);
    sfbHighestId = std::max(sfbHighestId, campaign);
    UnlockInfo::getInstance()->unlockCampaign(0, campaign, stage, false);
}
