#include "DemoMenuState.h"

namespace demo {

S_DemoCampaign* S_DemoMenuState::campaign(int32_t id) {
    for (S_DemoCampaign& c : campaigns)
        if (c.id == id) return &c;
    return nullptr;
}

S_DemoElite* S_DemoMenuState::elite(int32_t id) {
    for (S_DemoElite& e : elites)
        if (e.id == id) return &e;
    return nullptr;
}

S_DemoTeam* S_DemoMenuState::team(int32_t id) {
    for (S_DemoTeam& t : teams)
        if (t.id == id && id != 0) return &t;
    return nullptr;
}

S_DemoMine* S_DemoMenuState::mine(int32_t placeId) {
    for (S_DemoMine& m : mines)
        if (m.placeId == placeId) return &m;
    return nullptr;
}

S_DemoStage* S_DemoMenuState::stage(int32_t campaignId, int32_t stageId) {
    S_DemoCampaign* c = campaign(campaignId);
    if (!c) return nullptr;
    for (S_DemoStage& s : c->stages)
        if (s.id == stageId) return &s;
    return nullptr;
}

}  // namespace demo
