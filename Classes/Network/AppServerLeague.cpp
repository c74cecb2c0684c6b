// Request senders of the alliances.
#include "Network/AppServer.h"
#include "Protocol/League/LeagueMessages.h"

int AppServer::sendLeagueList(int page, int pageSize) {
    Outgoing<PacketLeagueList, 21701> message;
    if (!message) return 0;
    message->page = page;
    message->pageSize = pageSize;
    return message.send(*this);
}

int AppServer::sendLeagueOwnerId() {
    Outgoing<PacketLeagueOwner, 21717> message;
    return message ? message.send(*this) : 0;
}
