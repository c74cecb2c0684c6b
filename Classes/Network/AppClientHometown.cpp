// The home city's replies and pushes: what they leave in the building list and player models.
#include "Common/UnlockInfo.h"
#include "Network/AppClient.h"
#include "Network/ResponseHelpers.h"
#include "Network/ResponseTable.h"
#include "Protocol/Building/BuildingMessages.h"
#include "System/Battle/Battle.h"
#include "System/Hometown/HometownLayer.h"
#include "System/Hometown/HometownModels.h"
#include "System/Player/Player.h"
#include "engine/Clock.h"

void registerHometownResponses(ResponseTable& t) {
    t.add<PacketBuildingList, &AppClient::onBuidingListResponse>(40101);
    t.add<PacketBShowUp, &AppClient::onBShowUpResponse>(40114);
    t.add<PacketGetArray, &AppClient::onGetArrayResponse>(40115);
    t.add<PacketCompensation, &AppClient::onCompensationResponse>(40113);
    t.add<PacketResBreakID, &AppClient::onResBreakIDResponse>(40117);
    t.add<PacketHouseEarnList, &AppClient::onHouseEarnListResponse>(40120);
}

void AppClient::onBuidingListResponse(PacketBuildingList* m) {
    BuildingListInfo* list = BuildingListInfo::getInstance();
    list->takeList(m->ownerId, m->count, m->buildings);
    if (Player::getInstance()->gameState != kGameStateHometown) return;
    HometownLayer* map = response::searched<HometownLayer>(HometownLayer::kTag);
    if (map && !list->listShown) map->showUpBuilding();
}

void AppClient::onBShowUpResponse(PacketBShowUp* m) {
    BuildingListInfo* list = BuildingListInfo::getInstance();
    list->addShownUp(m->levels);
    m->levels.clear();
    const int32_t buildId = list->unlockingBuildId;
    if (buildId == 0) return;
    if (response::searched<HometownLayer>(HometownLayer::kTag)) {
        UnlockInfo::getInstance()->unlockBuilding(buildId, true);
        return;
    }
    const E_GameState state = Player::getInstance()->gameState;
    if (state == kGameStateBattleLoading || state == kGameStateBattle) Battle::getInstance()->battleType = kBattleTypeReplay;
    UnlockInfo::getInstance()->unlockBuilding(buildId, false);
}

void AppClient::onGetArrayResponse(PacketGetArray* m) {
    Player* p = Player::getInstance();
    p->queueFigures = {m->trainingQueueFigure, m->buildingQueueFigure, m->count};
    p->setQueue(m->queues.data(), m->count);
    p->queueIndexLayer();
}

void AppClient::onResBreakIDResponse(PacketResBreakID* m) {
    if (HometownLayer* map = response::searched<HometownLayer>(HometownLayer::kTag)) {
        map->setBuildingState(m->buildId);
        return;
    }
    BuildingListInfo::getInstance()->addPendingOccupation(m->buildId, engine::Clock::seconds());
}

void AppClient::onCompensationResponse(PacketCompensation* m) {
    if (HometownLayer* map = response::searched<HometownLayer>(HometownLayer::kTag)) map->resetBuildingState(m->nodeTag);
}

void AppClient::onHouseEarnListResponse(PacketHouseEarnList* m) {
    if (HometownLayer* map = response::searched<HometownLayer>(HometownLayer::kTag))
        map->setHouseEarn(m->count, m->entries.data());
}
