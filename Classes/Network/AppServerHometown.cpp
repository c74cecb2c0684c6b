// Request senders of the home city.
#include "Network/ClientSession.h"
#include "Network/AppConnect.h"
#include "Network/AppServerHometown.h"
#include "Network/Outgoing.h"
#include "Protocol/Building/BuildingMessages.h"

namespace {

// The requests whose body is the header alone.
template <class M, uint16_t Id>
int sendBare() {
    Outgoing<M, Id> message;
    return message.send();
}

// The requests of owner id, build id and building type.
template <class M, uint16_t Id>
int sendBuilding(int ownerId, int buildId, int buildingType) {
    Outgoing<M, Id> message;
    if (!message) return 0;
    // Three fields of these names must exist in M, or the instantiation does not compile; that is
    // the only tie between this helper and the packet types.
    message->ownerId = ownerId;
    message->buildId = buildId;
    message->buildingType = buildingType;
    return message.send();
}

// The requests of one owner id and one int16 choice.
template <class M, uint16_t Id, auto Choice>
int sendOwnerChoice(int ownerId, short choice) {
    Outgoing<M, Id> message;
    if (!message) return 0;
    message->ownerId = ownerId;
    // Choice is a pointer to the member to fill, which lets packets with differently named fields
    // share this body. Overloading -> does not supply ->*, so the operator is applied to what
    // get() returns. For sendBGetLevy(7, 2) this line writes 2 to levyKind.
    message.get()->*Choice = choice;
    return message.send();
}

}  // namespace

int HometownRequests::sendBuildingList(int playerId) {
    Outgoing<PacketBuildingList, 20101> message;
    if (!message) return 0;
    message->playerId = playerId;
    return message.send();
}

// Also remembers the build id as the one whose check reply is awaited.
int HometownRequests::sendBuildingCheck(int ownerId, int buildId, int buildingType) {
    // Stored before the request goes out, so the id is already in place when a reply is handled.
    // The field holds one id: after checks of building 3 and then building 5 it holds 5, and the 3
    // is gone.
    AppConnect::session()->lastCheckedBuilding = buildId;
    return sendBuilding<PacketBuildingCheck, 20102>(ownerId, buildId, buildingType);
}

int HometownRequests::sendBToCityLevy(int playerId) {
    Outgoing<PacketBCityLevy, 20103> message;
    if (!message) return 0;
    message->playerId = playerId;
    return message.send();
}

// Passes the address of levyKind as the template argument, so the shared helper knows which member
// receives the choice; a wrong type and member pair fails to compile.
int HometownRequests::sendBGetLevy(int ownerId, short levyKind) {
    return sendOwnerChoice<PacketBuildGetLevy, 20104, &PacketBuildGetLevy::levyKind>(ownerId, levyKind);
}

int HometownRequests::sendBLevyEvent(int ownerId, short choice) {
    return sendOwnerChoice<PacketBLevyEvent, 20105, &PacketBLevyEvent::choice>(ownerId, choice);
}

// Two choices do not fit sendOwnerChoice, which fills a single member, so the fields are set here
// one by one.
int HometownRequests::sendBAvoidWar(int ownerId, short firstOption, short secondOption) {
    Outgoing<PacketBAvoidWar, 20106> message;
    if (!message) return 0;
    message->ownerId = ownerId;
    message->firstOption = firstOption;
    message->secondOption = secondOption;
    return message.send();
}

// Takes the same three values as sendBuildingCheck through the same helper, but leaves
// lastCheckedBuilding alone; only a check changes the awaited id.
int HometownRequests::sendBuildOrUp(int ownerId, int buildId, int buildingType) {
    return sendBuilding<PacketBuildOrUp, 20107>(ownerId, buildId, buildingType);
}

int HometownRequests::sendBAlchemyFree(int first, int second, int third) {
    Outgoing<PacketBAlchemy, 20108> message;
    if (!message) return 0;
    // The three values have no names of their own in the packet, so their position is their
    // meaning; keep the order first, second, third.
    message->arguments = {first, second, third};
    return message.send();
}

int HometownRequests::sendBMarketCheck(int ownerId) {
    Outgoing<PacketBMarketCheck, 20109> message;
    if (!message) return 0;
    message->ownerId = ownerId;
    return message.send();
}

// The action is a short and the amount an int. Both are sent as given, so the caller decides which
// action an amount belongs to.
int HometownRequests::sendBMarketBusy(int ownerId, short action, int amount) {
    Outgoing<PacketBMBusiness, 20110> message;
    if (!message) return 0;
    message->ownerId = ownerId;
    message->action = action;
    message->amount = amount;
    return message.send();
}

int HometownRequests::sendBTechnology() { return sendBare<PacketBTechnology, 20111>(); }

int HometownRequests::sendBTechStudy(int technologyId) {
    Outgoing<PacketBTechStudy, 20112> message;
    if (!message) return 0;
    message->technologyId = technologyId;
    return message.send();
}

// The node tag stays in the message for the reply; only build id and type are sent.
int HometownRequests::sendCompensation(int buildId, int buildingType, int nodeTag) {
    Outgoing<PacketCompensation, 20113> message;
    if (!message) return 0;
    message->buildId = buildId;
    message->buildingType = buildingType;
    message->nodeTag = nodeTag;
    return message.send();
}

int HometownRequests::sendGetArray() { return sendBare<PacketGetArray, 20114>(); }

// The queue is named by id and type together, both ints, with the id first.
int HometownRequests::sendClearArray(int queueId, int queueType) {
    Outgoing<PacketClearArray, 20115> message;
    if (!message) return 0;
    message->queueId = queueId;
    message->queueType = queueType;
    return message.send();
}

int HometownRequests::sendGetFreeOfWar() { return sendBare<PacketGetFreeOfWar, 20116>(); }

int HometownRequests::sendGetLevyCount() { return sendBare<PacketLevyCount, 20117>(); }

int HometownRequests::sendBuySilver(int gold) {
    Outgoing<PacketBuySilver, 20118> message;
    if (!message) return 0;
    message->gold = gold;
    return message.send();
}

int HometownRequests::sendHouseEarnList() { return sendBare<PacketHouseEarnList, 20119>(); }

// Only the ten houses (build ids 2 to 11) have an income slot: another id sends nothing (0).
int HometownRequests::sendHouseEarn(int buildId) {
    // Checked before a message is built, because the slot computed below is used as an array index
    // and an id outside the houses would give one outside their range.
    if (!PacketHouseEarn::isHouse(buildId)) return 0;
    Outgoing<PacketHouseEarn, 20120> message;
    if (!message) return 0;
    // Turns the build id into a slot that counts from 0. With houses at 2 to 11, id 2 gives slot
    // 0, id 7 gives slot 5 and id 11 gives slot 9.
    message->slot = buildId - PacketHouseEarn::kFirstHouse;
    // The id is stored in the entry of its own slot, so house 7 lands in requestedIds[5]; the
    // other entries are not touched here. The cast would turn a negative slot into a huge index,
    // which the isHouse test above rules out.
    message->requestedIds[static_cast<size_t>(message->slot)] = buildId;
    return message.send();
}
