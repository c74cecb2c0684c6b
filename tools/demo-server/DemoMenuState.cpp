/*
 * Finds menu-state records by id; a stage is reached through its campaign, so both ids must match.
 */
#include "DemoMenuState.h"

namespace demo {

S_DemoCampaign* S_DemoMenuState::campaign(int32_t id) { return findBy(campaigns, &S_DemoCampaign::id, id); }

S_DemoElite* S_DemoMenuState::elite(int32_t id) { return findBy(elites, &S_DemoElite::id, id); }

// Id 0 means no team and gives null without a search.
S_DemoTeam* S_DemoMenuState::team(int32_t id) { return id != 0 ? findBy(teams, &S_DemoTeam::id, id) : nullptr; }

S_DemoMine* S_DemoMenuState::mine(int32_t placeId) { return findBy(mines, &S_DemoMine::placeId, placeId); }

S_DemoStage* S_DemoMenuState::stage(int32_t campaignId, int32_t stageId) {
    S_DemoCampaign* c = campaign(campaignId);
    return c ? findBy(c->stages, &S_DemoStage::id, stageId) : nullptr;
}

}  // namespace demo
