// Request senders of the tavern, the forge and the skill store.
#include "Network/AppServerTavern.h"
#include "Network/Outgoing.h"
#include "Protocol/Tavern/TavernMessages.h"
#include "Protocol/Warrior/WarriorMessages.h"

// Each call here builds a single message whose template arguments fix the packet type and the id,
// sets the fields the request needs and passes back what send() returns. A message that tests
// false ends the call with 0 before any field is touched. The calls keep no state between them, so
// none depends on another having run first.
int TavernRequests::sendBPubUnlock() {
    Outgoing<PacketBPubInfo, 20801> message;
    return message ? message.send() : 0;
}

int TavernRequests::sendBPubFired() {
    Outgoing<PacketBPubFired, 20803> message;
    return message ? message.send() : 0;
}

// The mode comes first here, while the strengthening requests take theirs last.
int TavernRequests::sendBPubEnlistId(int mode, int heroId) {
    Outgoing<PacketBPubEnlist, 20802> message;
    if (!message) return 0;
    message->mode = mode;
    message->heroId = heroId;
    return message.send();
}

int TavernRequests::sendFiredWarrior(int heroId) {
    Outgoing<PacketFiredWarrior, 20206> message;
    if (!message) return 0;
    message->heroId = heroId;
    return message.send();
}

int TavernRequests::sendWarriorInfo(int heroId) {
    Outgoing<PacketWarriorInfo, 20211> message;
    if (!message) return 0;
    message->heroId = heroId;
    return message.send();
}

// ---- the forge's strengthening and the skill store's capacity
int TavernRequests::sendStrengthenFromB(int packageIndex, int itemId, int mode) {
    // This form names the piece by its package index and item id; sendStrengthenFromW names it by
    // hero, part and item id.
    Outgoing<PacketStrengthenFromB, 20701> message;
    if (!message) return 0;
    message->packageIndex = packageIndex;
    message->itemId = itemId;
    message->mode = mode;
    return message.send();
}

int TavernRequests::sendStrengthenFromW(int heroId, int part, int itemId, int mode) {
    Outgoing<PacketStrengthenFromW, 20702> message;
    if (!message) return 0;
    message->heroId = heroId;
    message->part = part;
    message->itemId = itemId;
    message->mode = mode;
    return message.send();
}

// No field is set, so the id alone tells the request apart.
int TavernRequests::sendBuyDebrisSize() {
    Outgoing<PacketBuyDebrisSize, 21206> message;
    return message ? message.send() : 0;
}
