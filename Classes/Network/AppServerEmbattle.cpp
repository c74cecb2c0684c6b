// Request senders of the formation screen.
#include "Network/AppServerEmbattle.h"
#include "Network/Outgoing.h"
#include "Protocol/Embattle/EmbattleMessages.h"

// Needs the formation id alone; the seat requests below repeat that id, so they do not depend on
// an earlier call in this class.
int EmbattleRequests::sendEmbattleActive(int embattleId) {
    Outgoing<PacketEmbattleActive, 20302> message;
    if (!message) return 0;
    message->embattleId = embattleId;
    return message.send();
}

// Seats count 1 .. 9.
int EmbattleRequests::sendEmbattleIn(int embattleId, int seat, int heroId) {
    Outgoing<PacketEmbattleIn, 20303> message;
    if (!message) return 0;
    message->embattleId = embattleId;
    message->seat = seat;
    message->heroId = heroId;
    return message.send();
}

// The hero comes before the seat here, the reverse of sendEmbattleIn. Hero 300 on seat 5 of
// formation 1 is (1, 5, 300) there and (1, 300, 5) here.
int EmbattleRequests::sendEmbattleOut(int embattleId, int heroId, int seat) {
    Outgoing<PacketEmbattleOut, 20304> message;
    if (!message) return 0;
    message->embattleId = embattleId;
    message->seat = seat;
    message->heroId = heroId;
    return message.send();
}

// Names the hero as well as both seats. Seats go out as given, so the caller keeps them within 1
// .. 9.
int EmbattleRequests::sendEmbattleMove(int embattleId, int heroId, int fromSeat, int toSeat) {
    Outgoing<PacketEmbattleMove, 20305> message;
    if (!message) return 0;
    message->embattleId = embattleId;
    message->fromSeat = fromSeat;
    message->toSeat = toSeat;
    message->heroId = heroId;
    return message.send();
}
