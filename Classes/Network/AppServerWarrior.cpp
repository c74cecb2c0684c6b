// Request senders of the hero screen: practice and rebirth figures, taking a worn piece off, and the
// seat and record requests that nothing calls.
#include "Network/AppServerWarrior.h"
#include "Network/Outgoing.h"
#include "Protocol/Package/PackageMessages.h"
#include "Protocol/Warrior/WarriorMessages.h"

// Each call wraps its arguments in one message with a fixed id and returns what send() gives, or 0
// when the message object tests false. Hero, part and item ids are passed on unchecked, so callers
// must supply valid ones.
int WarriorRequests::sendPracticeInfo(int heroId) {
    Outgoing<PacketPrctInfo, 20203> message;
    if (!message) return 0;
    message->heroId = heroId;
    return message.send();
}

int WarriorRequests::sendAddWarrior() {
    Outgoing<PacketAddWarrior, 20205> message;
    return message ? message.send() : 0;
}

int WarriorRequests::sendReplaceWarrior() {
    Outgoing<PacketReplaceWarrior, 20207> message;
    return message ? message.send() : 0;
}

// Carries the same single field as sendPracticeInfo; only the packet type and id, 20213 against
// 20203, separate the two.
int WarriorRequests::sendPracticeMax(int heroId) {
    Outgoing<PacketPrctMax, 20213> message;
    if (!message) return 0;
    message->heroId = heroId;
    return message.send();
}

int WarriorRequests::sendRebirthInfo(int heroId) {
    Outgoing<PacketWarriorRebirth, 20215> message;
    if (!message) return 0;
    message->heroId = heroId;
    return message.send();
}

// The piece is identified by hero and part together with its item id, all three copied unchanged.
int WarriorRequests::sendTakeEquiment(int heroId, int part, int itemId) {
    Outgoing<PacketTakeEquipment, 20605> message;
    if (!message) return 0;
    message->heroId = heroId;
    message->part = part;
    message->itemId = itemId;
    return message.send();
}
