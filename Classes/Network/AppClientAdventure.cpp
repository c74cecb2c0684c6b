// The replies of the exploration screen, its reward bag and the underground city: the models are
// written first, then the open screen (if any) shows them; the board only in its own game state.
#include <limits>

#include "Network/AppClientAdventure.h"
#include "Network/ResponseHelpers.h"
#include "Network/ResponseTable.h"
#include "Protocol/Adventure/AdventureMessages.h"
#include "System/Adventure/AdvPackageLayer.h"
#include "System/Adventure/Adventure.h"
#include "System/Adventure/AdventureLayer.h"
#include "System/Hometown/HometownScene.h"
#include "System/Player/Player.h"
#include "System/UgCity/UgCityEntrance.h"
#include "System/UgCity/UgCityInfo.h"
#include "System/UgCity/UgCityScene.h"
#include "engine/Director.h"

// Each row ties a packet type and a message id to the member that answers it. Ids 43306 and 43307
// share one packet type and one handler, which tells them apart by receivedId.
void registerAdventureResponses(ResponseTable& t) {
    t.add<PacketAdventureRecord, 41801, &AdventureResponses::onAdventureRecordResponse>();
    t.add<PacketAdventurePackage, 41802, &AdventureResponses::onAdventurePackageResponse>();
    t.add<PacketGetPackageItems, 41803, &AdventureResponses::onResGetItemsResultResponse>();
    t.add<PacketAdventureBegin, 41804, &AdventureResponses::onAdventureResultResponse>();
    t.add<PacketGetAdventureTime, 41805, &AdventureResponses::onAdventureTimeResponse>();
    t.add<PacketUgCityInfo, 43301, &AdventureResponses::onUgCityInfoResponse>();
    t.add<PacketUgCityAdd, 43302, &AdventureResponses::onUgCityAddResponse>();
    t.add<PacketUgCityEnter, 43303, &AdventureResponses::onUgCityEnterResponse>();
    t.add<PacketUgCityExit, 43304, &AdventureResponses::onUgCityExitResponse>();
    t.add<PacketUgCityStart, 43305, &AdventureResponses::onUgCityStartResponse>();
    t.add<PacketUgCityEvent, 43306, &AdventureResponses::onUgCityEventResponse>();
    t.add<PacketUgCityEvent, 43307, &AdventureResponses::onUgCityEventResponse>();
}

void AdventureResponses::onAdventureRecordResponse(PacketAdventureRecord*) {}

// The reply describes the bag anew: old entries go, the new ones are added one by one, and an open
// bag screen gets the same entries together with their start, count and total.
void AdventureResponses::onAdventurePackageResponse(PacketAdventurePackage* m) {
    Adventure* adventure = Adventure::getInstance();
    // Must come before the refill, or the new entries would join those an earlier reply left. The
    // largest int32_t serves as a count that no bag can exceed.
    adventure->delAdvPackageItem(0, std::numeric_limits<int32_t>::max());
    for (const S_AdventureItems& entry : m->entries) adventure->addAdvPackageItemsId(entry);
    if (auto* bag = response::searched<AdvPackageLayer>(AdvPackageLayer::kTag))
        bag->loadPackageData(m->entries, m->start, m->count, m->total);
}

void AdventureResponses::onResGetItemsResultResponse(PacketGetPackageItems* m) {
    // The id of the take this reply answers, not whatever a later take left in the message.
    const int32_t id = m->answeredId();
    // Here the open screen is updated before the model, unlike in the other handlers of this file.
    // Both get the same id and amount, so they stay in step.
    if (auto* bag = response::searched<AdvPackageLayer>(AdvPackageLayer::kTag)) bag->deleteItem(id, m->taken);
    Adventure::getInstance()->delAdvPackageItem(id, m->taken);
}

void AdventureResponses::onAdventureResultResponse(PacketAdventureBegin* m) {
    Adventure* adventure = Adventure::getInstance();
    // The ids go into the model twice, one at a time through addAllItemsId and then as a whole
    // list through addItemsId.
    for (int32_t id : m->ids) adventure->addAllItemsId(id);
    adventure->addItemsId(m->ids);
    if (auto* screen = response::direct<AdventureLayer>(AdventureLayer::kTag)) {
        screen->adventureAnimation();
        screen->changeBtnState(m->seconds);
    }
}

// The seconds are not stored in the model; with the screen closed the reply has no effect.
void AdventureResponses::onAdventureTimeResponse(PacketGetAdventureTime* m) {
    if (auto* screen = response::direct<AdventureLayer>(AdventureLayer::kTag)) screen->changeBtnState(m->seconds);
}


// The entrance is created without arguments, so the slots have to be filled before it is built and
// displayed.
void AdventureResponses::onUgCityInfoResponse(PacketUgCityInfo* m) {
    UgCityInfo* city = UgCityInfo::getInstance();
    city->slots[UgCityInfo::kCity] = m->city;
    city->slots[UgCityInfo::kEntriesLeft] = m->entriesLeft;
    city->slots[UgCityInfo::kEntryCost] = m->entryCost;
    engine::Node* layer = response::runningLayer();
    if (layer)
        if (UgCityEntrance* entrance = UgCityEntrance::layer()) {
            layer->addChild(entrance, 10, UgCityEntrance::kTag);
            entrance->display(true);
        }
    // Reached whether or not an entrance was opened; otherwise the hometown would go on waiting
    // for an answer.
    if (auto* home = response::running<HometownScene>()) home->awaitingReply = false;
    response::hideLoading(layer, 0);
}

// Changes only the entries left and their cost; the city slot keeps what the info reply put there.
// showFigures takes no arguments, so the slots are written first.
void AdventureResponses::onUgCityAddResponse(PacketUgCityAdd* m) {
    UgCityInfo* city = UgCityInfo::getInstance();
    city->slots[UgCityInfo::kEntriesLeft] = m->entriesLeft;
    city->slots[UgCityInfo::kEntryCost] = m->entryCost;
    if (auto* entrance = response::direct<UgCityEntrance>(UgCityEntrance::kTag)) entrance->showFigures();
}

void AdventureResponses::onUgCityEnterResponse(PacketUgCityEnter* m) {
    UgCityInfo* city = UgCityInfo::getInstance();
    city->slots[UgCityInfo::kCity] = m->city;
    city->slots[UgCityInfo::kNode] = m->node;
    city->slots[UgCityInfo::kFacing] = m->facing;
    city->slots[UgCityInfo::kArrivalEvent] = m->event;
    // cells must hold at least cellCount elements, since only a bare pointer and the count are
    // passed.
    city->setMap(m->cellCount, m->cells.data());
    // Comes before UgCityScene::scene(), so handlers that the new scene registers while it is
    // built are not removed along with the old ones.
    engine::Director::getInstance()->getTouchDispatcher()->removeAllHandlers();
    response::replaceScene(UgCityScene::scene());
}

void AdventureResponses::onUgCityExitResponse(PacketUgCityExit*) { response::replaceScene(HometownScene::scene()); }

void AdventureResponses::onUgCityStartResponse(PacketUgCityStart* m) {
    UgCityInfo* city = UgCityInfo::getInstance();
    city->setStep(m->stepCount, m->steps.data());
    city->setEvent(m->eventType, m->eventValue, m->itemCount, m->items.data(), m->extraCount, m->extraSteps.data(),
                   m->teleportNode, m->teleportFacing, m->cityValue, m->holderId, m->cityExtra, m->holderName);
    // Steps and event are already in the model at this point; outside the underground city's game
    // state they stay there and no movement starts.
    if (Player::getInstance()->gameState != kGameStateUgCity) return;
    if (auto* board = response::running<UgCityScene>()) board->startAction();
}

void AdventureResponses::onUgCityEventResponse(PacketUgCityEvent* m) {
    // Id 43306 ends here without effect; only 43307 closes the tip and finishes the board's
    // action.
    if (m->receivedId != 43307 || Player::getInstance()->gameState != kGameStateUgCity) return;
    auto* board = response::running<UgCityScene>();
    if (!board) return;
    board->closeEventTip();
    board->actionFinished();
}
