// The arena's and the world boss's replies and pushes: the player's arena block, the group list,
// the boss ranking, and the two panels they open or refresh.
#include "Network/AppClientArena.h"
#include "Network/ResponseHelpers.h"
#include "Network/ResponseTable.h"
#include "Platform/FloatingTip.h"
#include "Platform/TouchSwitch.h"
#include "Protocol/Arena/ArenaMessages.h"
#include "System/Hometown/ArenaLayer.h"
#include "System/Hometown/BossWorldLayer.h"
#include "System/Hometown/HometownModels.h"
#include "System/Hometown/HometownScene.h"
#include "System/Player/Player.h"

namespace {

// The tap that sent the request has its answer: the busy mark cleared, the spinner hidden.
void finishTap() {
    // In another scene there is no busy mark to clear, but the spinner is still hidden.
    if (auto* scene = response::running<HometownScene>()) scene->awaitingReply = false;
    response::hideLoading(response::runningLayer(), 0);
}

// Null while the panel is closed. Looking it up for each reply avoids keeping a pointer to a panel
// that has since been removed.
ArenaLayer* arenaPanel() { return response::direct<ArenaLayer>(kTagArenaLayer); }

}  // namespace

// Ids 43001 to 43006 belong to the arena and 43101 to 43105 to the world boss.
void registerArenaResponses(ResponseTable& t) {
    t.add<PacketArenaInfo, 43001, &ArenaResponses::onArenaInfoResponse>();
    t.add<PacketArenaReward, 43002, &ArenaResponses::onArenaRewardResponse>();
    t.add<PacketArenaRanking, 43003, &ArenaResponses::onArenaRankingResponse>();
    t.add<PacketArenaGetReward, 43004, &ArenaResponses::onArenaGetRewardResponse>();
    t.add<PacketArenaAdd, 43005, &ArenaResponses::onArenaAddResponse>();
    t.add<PacketArenaGroup, 43006, &ArenaResponses::onArenaGroupResponse>();
    t.add<PacketBossWorldRank, 43101, &ArenaResponses::onGetLeagueBossRank>();
    t.add<PacketBossLeague, 43102, &ArenaResponses::onShowBossLeagueInfo>();
    t.add<PacketAttactBoss, 43103, &ArenaResponses::onAttactLeagueBoss>();
    t.add<PacketGetBossRankReward, 43104, &ArenaResponses::onGetBossRankReward>();
    t.add<PacketBuyBossAttackRes, 43105, &ArenaResponses::onBuyBossAttackRes>();
}

// Fills the player's arena block first, because neither onArena nor display is given any figures.
// It then refreshes the open panel or opens a new one, and finishes the tap in both cases.
void ArenaResponses::onArenaInfoResponse(PacketArenaInfo* m) {
    Player* p = Player::getInstance();
    p->arenaFigures[kArenaGroup] = m->groupId;
    p->arenaFigures[kArenaScore] = m->score;
    p->arenaFigures[kArenaWins] = m->wins;
    p->arenaFigures[kArenaRank] = m->rank;
    p->arenaFigures[kArenaChallenges] = m->challenges;
    p->arenaFigures[kArenaAmount] = m->amount;
    p->arenaFigures[kArenaAddCost] = m->addCost;
    p->arenaFigures[kArenaRewardSeconds] = m->rewardSeconds;
    p->arenaRewardState = m->rewardState;
    std::vector<std::array<int32_t, 2>> pairs;
    for (int i = 0; i < m->pairCount && i < PacketArenaInfo::kPairs; ++i)
        pairs.push_back({m->pairs[static_cast<size_t>(i)].id, m->pairs[static_cast<size_t>(i)].count});
    // Holds the first pairCount pairs, cut off at kPairs, so a larger count in the message cannot
    // carry the index past that bound. A count of zero or less gives an empty list.
    p->setArenaPairs(pairs);
    if (ArenaLayer* panel = arenaPanel()) {
        // An open panel is refreshed in place, which avoids a second one under the same tag.
        panel->onArena();
    } else if (engine::Node* layer = response::runningLayer()) {
        if (ArenaLayer* fresh = ArenaLayer::layer()) {
            layer->addChild(fresh, ArenaLayer::kZPanel, kTagArenaLayer);
            fresh->display(true, false);
        }
    }
    finishTap();
}

// The rows go straight to the panel and are not kept in the player; if the panel is closed, they
// are dropped.
void ArenaResponses::onArenaRankingResponse(PacketArenaRanking* m) {
    if (ArenaLayer* panel = arenaPanel()) panel->updateRanking(m->group, m->rows, static_cast<int>(m->rows.size()));
}

void ArenaResponses::onArenaRewardResponse(PacketArenaReward* m) {
    if (ArenaLayer* panel = arenaPanel()) panel->updateView(false, m->tiers, static_cast<int>(m->tiers.size()));
}

// The new count goes to the player as well as the panel, so it survives when the panel is closed.
void ArenaResponses::onArenaAddResponse(PacketArenaAdd* m) {
    Player::getInstance()->arenaFigures[kArenaChallenges] = m->challenges;
    if (ArenaLayer* panel = arenaPanel()) panel->showChallenges(m->challenges);
}

void ArenaResponses::onArenaGetRewardResponse(PacketArenaGetReward*) {
    // The arrival of the reply is enough, and none of its fields is read. The same field is
    // otherwise set from rewardState in the info reply.
    Player::getInstance()->arenaRewardState = 2;
    if (ArenaLayer* panel = arenaPanel()) panel->rewardClaimed();
}

void ArenaResponses::onArenaGroupResponse(PacketArenaGroup* m) {
    // An empty list passes size 0 with a pointer that must not be read.
    ArenaInfo::getInstance()->setGroup(m->groups.data(), static_cast<int>(m->groups.size()));
}

void ArenaResponses::onGetLeagueBossRank(PacketBossWorldRank*) {
    // An open panel keeps what it shows.
    if (response::direct<BossWorldLayer>(kTagBossWorldLayer)) return;
    engine::Node* layer = response::runningLayer();
    if (!layer) return;
    // Runs before the panel becomes a child of the layer, so the panel is not among the nodes this
    // switch can reach.
    TouchSwitch::setAcceptTouch(layer, false, true);
    if (BossWorldLayer* panel = BossWorldLayer::layer()) {
        // The panel gets its data before it is added and displayed, so it does not appear empty.
        panel->setData();
        layer->addChild(panel, BossWorldLayer::kZPanel, kTagBossWorldLayer);
        panel->display(true);
    }
    finishTap();
}

void ArenaResponses::onShowBossLeagueInfo(PacketBossLeague*) {}
void ArenaResponses::onAttactLeagueBoss(PacketAttactBoss*) {}
void ArenaResponses::onGetBossRankReward(PacketGetBossRankReward*) {}

// Only an open panel reacts, with a success tip and addResr; otherwise the reply leaves no trace
// in any model here.
void ArenaResponses::onBuyBossAttackRes(PacketBuyBossAttackRes*) {
    BossWorldLayer* panel = response::direct<BossWorldLayer>(kTagBossWorldLayer);
    if (!panel) return;
    FloatingTip::flyTip(panel, "购买成功", engine::Color3B{255, 0, 0}, 18.f);
    panel->addResr();
}
