// Request senders of the mine fights, the military-rank reward and the battle reports.
#include "Network/AppServerMines.h"
#include "Network/Outgoing.h"
#include "Protocol/Adventure/AdventureMessages.h"
#include "Protocol/Mail/MailMessages.h"
#include "Protocol/WorldMap/WorldMapMessages.h"

// The two values keep their order from the parameters to the fields: (4, 9) gives first 4 and
// second 9. Both are ints, so the compiler does not catch a swap.
int MinesRequests::sendMineWar(int first, int second) {
    Outgoing<PacketMineWar, 20503> message;
    if (!message) return 0;
    message->first = first;
    message->second = second;
    return message.send();
}

// Same shape as sendMineWar; the message class and the id 20504 are what tell the two requests
// apart.
int MinesRequests::sendSpiritWar(int first, int second) {
    Outgoing<PacketSpiritWar, 20504> message;
    if (!message) return 0;
    message->first = first;
    message->second = second;
    return message.send();
}

// With no field to fill, a temporary is enough: it lives until the end of the full expression, so
// send() has returned before it is destroyed.
int MinesRequests::sendGetReward() { return Outgoing<PacketGetReward, 21101>().send(); }

int MinesRequests::sendRankState() { return Outgoing<PacketRankState, 21102>().send(); }

int MinesRequests::sendRevenge(int reportId) {
    Outgoing<PacketRevenge, 22302> message;
    if (!message) return 0;
    message->reportId = reportId;
    return message.send();
}

// Takes the same kind of argument as sendRevenge, so only the choice of method decides whether a
// report is answered or deleted.
int MinesRequests::sendPVPDelete(int reportId) {
    Outgoing<PacketPVPDelete, 22304> message;
    if (!message) return 0;
    message->reportId = reportId;
    return message.send();
}
