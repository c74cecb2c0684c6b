// The home city's replies and pushes: what they leave in the building list and player models.
#include <cstdio>

#include "Common/TipsSmall.h"
#include "Common/UnlockInfo.h"
#include "Network/AppClientHometown.h"
#include "Network/ResponseHelpers.h"
#include "Network/ResponseTable.h"
#include "Protocol/Building/BuildingMessages.h"
#include "System/Battle/Battle.h"
#include "System/Hometown/HometownLayer.h"
#include "System/Hometown/HometownModels.h"
#include "System/Hometown/CityLayer.h"
#include "System/Hometown/LabLayer.h"
#include "System/Hometown/StateArrayLayer.h"
#include "System/Hometown/TrainingLayer.h"
#include "Platform/FloatingTip.h"
#include "System/Player/Player.h"
#include "engine/Clock.h"

// Ties each message number to its packet type and to the member function that takes it. All three
// are template arguments, so a pairing is fixed at compile time; a new reply needs a row here
// besides its declaration in the header.
void registerHometownResponses(ResponseTable& t) {
    t.add<PacketBuildingList, 40101, &HometownResponses::onBuidingListResponse>();
    t.add<PacketBShowUp, 40114, &HometownResponses::onBShowUpResponse>();
    t.add<PacketGetArray, 40115, &HometownResponses::onGetArrayResponse>();
    t.add<PacketCompensation, 40113, &HometownResponses::onCompensationResponse>();
    t.add<PacketResBreakID, 40117, &HometownResponses::onResBreakIDResponse>();
    t.add<PacketHouseEarnList, 40120, &HometownResponses::onHouseEarnListResponse>();
    t.add<PacketClearArray, 40116, &HometownResponses::onClearArrayResponse>();
    t.add<PacketHouseEarn, 40121, &HometownResponses::onHouseEarnResponse>();
}

// Stores the list whatever screen is up, so a reply that lands outside the home city still updates
// the data. Drawing needs the hometown state, a map that is found and a list not yet marked as
// shown.
void HometownResponses::onBuidingListResponse(PacketBuildingList* m) {
    BuildingListInfo* list = BuildingListInfo::getInstance();
    list->takeList(m->ownerId, m->count, m->buildings);
    if (Player::getInstance()->gameState != kGameStateHometown) return;
    HometownLayer* map = response::searched<HometownLayer>(HometownLayer::kTag);
    if (map && !list->listShown) map->showUpBuilding();
}

// Records the levels first, then unlocks the building that waits for this push, if there is one.
void HometownResponses::onBShowUpResponse(PacketBShowUp* m) {
    BuildingListInfo* list = BuildingListInfo::getInstance();
    list->addShownUp(m->levels);
    m->levels.clear();
    // 0 means that no building waits; the levels stay recorded and nothing is unlocked.
    const int32_t buildId = list->unlockingBuildId;
    if (buildId == 0) return;
    if (response::searched<HometownLayer>(HometownLayer::kTag)) {
        UnlockInfo::getInstance()->unlockBuilding(buildId, true);
        return;
    }
    const E_GameState state = Player::getInstance()->gameState;
    // Reached only when no home map was found. During a battle or its loading the battle type is
    // set before the unlock call; in other states it stays as it is.
    if (state == kGameStateBattleLoading || state == kGameStateBattle) Battle::getInstance()->battleType = kBattleTypeReplay;
    UnlockInfo::getInstance()->unlockBuilding(buildId, false);
}

// The count is used twice: as the third queue figure and as the length that goes with the bare
// pointer. It must therefore not exceed the entries in queues. Figures and entries are both in
// place before queueIndexLayer runs.
void HometownResponses::onGetArrayResponse(PacketGetArray* m) {
    Player* p = Player::getInstance();
    p->queueFigures = {m->trainingQueueFigure, m->buildingQueueFigure, m->count};
    p->setQueue(m->queues.data(), m->count);
    p->queueIndexLayer();
}

// With the map open the building changes state at once. Without it the id is put aside together
// with the arrival second, since there is no node to change.
void HometownResponses::onResBreakIDResponse(PacketResBreakID* m) {
    if (HometownLayer* map = response::searched<HometownLayer>(HometownLayer::kTag)) {
        map->setBuildingState(m->buildId);
        return;
    }
    BuildingListInfo::getInstance()->addPendingOccupation(m->buildId, engine::Clock::seconds());
}

// Works on the open map only; without one the reply leaves nothing behind.
void HometownResponses::onCompensationResponse(PacketCompensation* m) {
    if (HometownLayer* map = response::searched<HometownLayer>(HometownLayer::kTag)) map->resetBuildingState(m->nodeTag);
}

void HometownResponses::onHouseEarnListResponse(PacketHouseEarnList* m) {
    if (HometownLayer* map = response::searched<HometownLayer>(HometownLayer::kTag))
        map->setHouseEarn(m->count, m->entries.data());
}

namespace {
// These must equal the tags the panels are added under. AppClientHud.cpp has its own copy of the
// training tag, 1041, so change both together.
constexpr int kTagCityPanel = 1031;
constexpr int kTagLabPanel = 1033;
constexpr int kTagTrainingPanel = 1041;
constexpr int kTagLabTechnologyPage = 1;
}  // namespace

// The reply itself is not read: which cooldown ended is told by the panel that is open. The queue
// list is tried first, then the training panel, the city panel and the lab, and the first match
// ends the search.
void HometownResponses::onClearArrayResponse(PacketClearArray*) {
    Player* p = Player::getInstance();
    if (auto* list = response::searched<StateArrayLayer>(kTagStateArrayLayer)) {
        const int row = list->selectedRow;
        // A negative row or one without a queue clears nothing, yet the handler still stops here,
        // because the open list claims the reply.
        if (row >= 0 && p->getQueue(row)) {
            p->clearQueueCoolDown(row);
            list->updateSelect();
        }
        return;
    }
    // No return here: closing the dialog is only half the work, and the panel it belongs to is
    // looked for below. The tip hangs on the parent, not on the dialog being cancelled.
    if (auto* dialog = response::searched<TipsSmall>(kTagTipsSmall)) {
        if (engine::Node* parent = dialog->getParent())
            FloatingTip::flyTip(parent, "消除成功!", engine::Color3B{0, 0, 255}, 20.f);
        dialog->onCancel(nullptr, 0);
    }
    // A training panel showing another tab does not match, and the search goes on to the city and
    // the lab.
    if (auto* training = response::searched<TrainingLayer>(kTagTrainingPanel); training && training->stateTabEnabled) {
        training->cancelQueueInfo();
        return;
    }
    if (auto* city = response::searched<CityLayer>(kTagCityPanel)) {
        // The model is zeroed before the view is told, so both agree.
        CityInfo::getInstance()->levySeconds = 0;
        city->upDateLevyData(0);
        return;
    }
    if (auto* lab = response::searched<LabLayer>(kTagLabPanel)) {
        engine::Node* page = lab->getChildByTag(kTagLabTechnologyPage);
        // A lab open on another page keeps its research time.
        if (page && page->isVisible()) {
            LabInfo::getInstance()->researchSeconds = 0;
            lab->setResInfo();
        }
    }
}

void HometownResponses::onHouseEarnResponse(PacketHouseEarn* m) {
    auto* map = response::searched<HometownLayer>(HometownLayer::kTag);
    if (!map) return;
    for (int slot = 0; slot < PacketHouseEarn::kSlots; ++slot) {
        // A reference, so the zero written at the end of the pass lands in the message and the
        // same amount cannot be announced twice.
        int32_t& amount = m->collected[static_cast<size_t>(slot)];
        if (amount <= 0) continue;
        // Slots follow the house ids in order: slot 0 is kFirstHouse, slot 2 is kFirstHouse + 2.
        const int buildId = PacketHouseEarn::kFirstHouse + slot;
        char text[32];
        std::snprintf(text, sizeof text, "银币 +%i", amount);
        engine::Node* site = map->getChildByTag(HometownLayer::getBuildingTag(buildId));
        if (site) {
            if (engine::Node* coin = site->childAt(4)) coin->setVisible(false);
        }
        // The tip rises from the building's first child; without a building or child it falls back
        // to the running layer, so the gain is still shown.
        engine::Node* at = site ? site->childAt(0) : nullptr;
        if (!at) at = response::runningLayer();
        if (at) FloatingTip::flyTip(at, text, engine::Color3B{0, 255, 0}, FloatingTip::kDefaultSize);
        amount = 0;
    }
}
