// Request senders of the exploration screen, its reward bag and the underground city.
#include "Network/AppServerAdventure.h"
#include "Network/Outgoing.h"
#include "Protocol/Adventure/AdventureMessages.h"

int AdventureRequests::sendAdventureRecord() {
    Outgoing<PacketAdventureRecord, 21801> message;
    return message.send();
}

int AdventureRequests::sendAdventurePackage(int start, int count) {
    Outgoing<PacketAdventurePackage, 21802> message;
    if (!message) return 0;
    message->start = start;
    message->count = count;
    return message.send();
}

int AdventureRequests::sendGetPackageItems(int entryId) {
    Outgoing<PacketGetPackageItems, 21803> message;
    if (!message) return 0;
    message->entryId = entryId;
    const int sent = message.send();
    // The reply is matched with the oldest take still waiting.
    if (sent) message->sentIds.push_back(entryId);
    return sent;
}

int AdventureRequests::sendAdventureBegin(int tier, int mode) {
    Outgoing<PacketAdventureBegin, 21804> message;
    if (!message) return 0;
    message->tier = tier;
    message->mode = mode;
    return message.send();
}

int AdventureRequests::sendUgCityAdd() { return Outgoing<PacketUgCityAdd, 23302>().send(); }

int AdventureRequests::sendUgCityExit() { return Outgoing<PacketUgCityExit, 23304>().send(); }

int AdventureRequests::sendUgCityStart(int startTag) {
    Outgoing<PacketUgCityStart, 23305> message;
    if (!message) return 0;
    message->startTag = startTag;
    return message.send();
}

// Only 23306 and 23307 are sent; another id sends nothing (0).
int AdventureRequests::sendUgCityEvent(int id) {
    // The id comes from a layout's button tag: only the two answers of a landing go out.
    if (id == 23306) return Outgoing<PacketUgCityEvent, 23306>().send();
    if (id == 23307) return Outgoing<PacketUgCityEvent, 23307>().send();
    return 0;
}
