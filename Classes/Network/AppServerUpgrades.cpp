// Request senders of the item upgrades: the magic-stone workshop, smelting and the gem workshop.
#include <algorithm>

#include "Network/AppServerUpgrades.h"
#include "Network/Outgoing.h"
#include "Protocol/MagicStone/MagicStoneMessages.h"
#include "Protocol/Package/PackageMessages.h"

// Builds one message per call for magic stones, smelting or gems, fills it from the arguments and
// returns the result of send(), or 0 if the message object tests false. Arguments are copied as
// they come, without a range check; only the fusion request adjusts its input, capping the count
// and padding its cell list. No call stores anything in the object, so the order of calls is left
// to the caller.
int UpgradesRequests::sendMagicStoneOutput() {
    Outgoing<PacketMagicOutput, 22101> message;
    return message ? message.send() : 0;
}

int UpgradesRequests::sendMagicStoneCall(int summoner) {
    Outgoing<PacketMagicCall, 22102> message;
    if (!message) return 0;
    message->summoner = summoner;
    return message.send();
}

int UpgradesRequests::sendMagicStonePickup(int cell) {
    Outgoing<PacketMagicPickup, 22103> message;
    if (!message) return 0;
    message->cell = cell;
    return message.send();
}

int UpgradesRequests::sendMagicStoneSell(int cell, int source) {
    Outgoing<PacketMagicSell, 22104> message;
    if (!message) return 0;
    message->cell = cell;
    // The source argument travels in the field called sellSource.
    message->sellSource = source;
    return message.send();
}

int UpgradesRequests::sendMagicStonePackage(int place) {
    Outgoing<PacketMagicPackage, 22105> message;
    if (!message) return 0;
    message->place = place;
    return message.send();
}

// Both ends are a place and cell pair, origin first; swapping the pairs reverses the move and
// still compiles.
int UpgradesRequests::sendMagicStoneEquip(int fromPlace, int fromCell, int toPlace, int toCell) {
    Outgoing<PacketMagicEquip, 22106> message;
    if (!message) return 0;
    message->fromPlace = fromPlace;
    message->fromCell = fromCell;
    message->toPlace = toPlace;
    message->toCell = toCell;
    return message.send();
}

// The count is cut to 6 (-1 stays: fuse all, no cells); only that many cells are read.
int UpgradesRequests::sendMagicStoneFusion(int count, int mainCell, const int* cells) {
    Outgoing<PacketMagicFusion, 22107> message;
    if (!message) return 0;
    // The minimum limits only the upper end: 9 becomes 6, while 3 and -1 pass unchanged. It must
    // be stored before the copy loop, which takes its bound from this field and not from the
    // argument.
    message->count = std::min(count, PacketMagicFusion::kMaxMaterials);
    message->mainCell = mainCell;
    // Filling first gives each unused cell the value -1. With count 2 and cells 4 and 7, the list
    // starts 4, 7 and holds -1 after that. A count of -1 or a null pointer copies nothing, so the
    // whole list stays -1.
    message->cells.fill(-1);
    if (cells)
        for (int i = 0; i < message->count; ++i) message->cells[static_cast<size_t>(i)] = cells[i];
    return message.send();
}

int UpgradesRequests::sendSmelt(int recipeId) {
    Outgoing<PacketSmelt, 20613> message;
    if (!message) return 0;
    message->recipeId = recipeId;
    return message.send();
}

int UpgradesRequests::sendProcessGem(int gemId, int mode) {
    Outgoing<PacketProcessGem, 22902> message;
    if (!message) return 0;
    message->gemId = gemId;
    message->mode = mode;
    return message.send();
}

int UpgradesRequests::sendSettingGem(int gemId, int heroId, int part) {
    Outgoing<PacketSettingGem, 22903> message;
    if (!message) return 0;
    message->gemId = gemId;
    message->heroId = heroId;
    message->part = part;
    return message.send();
}

int UpgradesRequests::sendRemoveGem(int heroId, int part) {
    Outgoing<PacketRemoveGem, 22904> message;
    if (!message) return 0;
    message->heroId = heroId;
    message->part = part;
    return message.send();
}
