// Request senders of the world map, its mines and the attacks on other players.
#include "Network/AppServerWorldMap.h"
#include "Network/Outgoing.h"
#include "Protocol/WorldMap/WorldMapMessages.h"

// Each call turns its arguments into one message of a fixed packet type and id, then returns the
// result of send(). If the message object tests false the call returns 0 and sets no field. Ids,
// pages and amounts are copied without checks, and nothing is remembered between calls, so any
// rule about values or sequence has to be kept by the caller.
int WorldMapRequests::sendAgainst(int targetId, int attackKind, int confirm) {
    Outgoing<PacketAgainst, 20502> message;
    if (!message) return 0;
    message->targetId = targetId;
    message->attackKind = attackKind;
    message->confirm = confirm;
    return message.send();
}

int WorldMapRequests::sendWarInfo(int first, int second) {
    Outgoing<PacketWarinfo, 20505> message;
    if (!message) return 0;
    message->first = first;
    message->second = second;
    return message.send();
}

int WorldMapRequests::sendMineFighting(int targetId, int source) {
    Outgoing<PacketMineFighting, 20512> message;
    if (!message) return 0;
    message->targetId = targetId;
    message->source = source;
    return message.send();
}

// Shares its one slotId field with sendGiveUpMine; the ids 20513 and 20514 are what tell doubling
// from giving up, so they must not be mixed up.
int WorldMapRequests::sendDoubleMine(int slotId) {
    Outgoing<PacketDoubleMine, 20513> message;
    if (!message) return 0;
    message->slotId = slotId;
    return message.send();
}

int WorldMapRequests::sendGiveUpMine(int slotId) {
    Outgoing<PacketGiveUpMine, 20514> message;
    if (!message) return 0;
    message->slotId = slotId;
    return message.send();
}

int WorldMapRequests::sendReceiveOutput(int noticeId) {
    Outgoing<PacketReceiveOutput, 20516> message;
    if (!message) return 0;
    message->noticeId = noticeId;
    return message.send();
}

int WorldMapRequests::sendWorldMapList() {
    Outgoing<PacketWorldMapList, 20901> message;
    return message ? message.send() : 0;
}

// The amount is forwarded as given, including zero or a negative number.
int WorldMapRequests::sendMapInvest(int mapId, int amount) {
    Outgoing<PacketMapInvest, 20904> message;
    if (!message) return 0;
    message->mapId = mapId;
    message->amount = amount;
    return message.send();
}

int WorldMapRequests::sendWorldMapInfo(int mapId) {
    Outgoing<PacketWorldMapInfo, 20902> message;
    if (!message) return 0;
    message->mapId = mapId;
    return message.send();
}

// Takes the same mapId as sendWorldMapInfo, but under 20903 instead of 20902.
int WorldMapRequests::sendMapRemoval(int mapId) {
    Outgoing<PacketMapRemoval, 20903> message;
    if (!message) return 0;
    message->mapId = mapId;
    return message.send();
}

int WorldMapRequests::sendAreaList(int areaId, int page) {
    Outgoing<PacketAreaList, 20905> message;
    if (!message) return 0;
    // The area and page go into the fields prefixed with request, as they do in sendSpiritList,
    // which differs in packet type and id.
    message->requestAreaId = areaId;
    message->requestPage = page;
    return message.send();
}

int WorldMapRequests::sendSpiritList(int areaId, int page) {
    Outgoing<PacketSpiritList, 20907> message;
    if (!message) return 0;
    message->requestAreaId = areaId;
    message->requestPage = page;
    return message.send();
}

int WorldMapRequests::sendCityInfo(int first, int second) {
    Outgoing<PacketCityInfo, 20906> message;
    if (!message) return 0;
    message->first = first;
    message->second = second;
    return message.send();
}

int WorldMapRequests::sendGiveUp(int first, int second, int third) {
    Outgoing<PacketGiveUp, 20908> message;
    if (!message) return 0;
    // The three numbers are stored by position, so the argument order is the order in the message:
    // a call with 5, 2, 9 gives values 5, 2, 9.
    message->values = {first, second, third};
    return message.send();
}

int WorldMapRequests::sendHarvest(int first, int second, int third) {
    Outgoing<PacketHarvest, 20909> message;
    if (!message) return 0;
    // Filled by position just as in sendGiveUp; the packet type and id 20909 make it a different
    // request.
    message->values = {first, second, third};
    return message.send();
}
