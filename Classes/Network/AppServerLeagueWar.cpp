// Request senders of the alliance war: the prop claim, moves and attacks, the battles and armies of a
// mine, the hall's ranking reward, silver collection, summoning, the rally order and the rules.
#include "Network/AppServerLeagueWar.h"
#include "Network/Outgoing.h"
#include "Protocol/LeagueWar/LeagueWarMessages.h"

// The request has no field to fill, so the test and the send fit in one expression. A message that
// tests false gives 0 and send() is not called.
int LeagueWarRequests::sendLeagueWarINRewardGet() {
    Outgoing<PacketLeagueWarGetINReward, 22604> message;
    return message ? message.send() : 0;
}

int LeagueWarRequests::sendLeagueWarMove(int mine) {
    Outgoing<PacketLWMove, 22605> message;
    // The test must come before the first use of message->, because the fields may only be written
    // when the message is usable. The 0 tells the caller that this request was not sent.
    if (!message) return 0;
    message->targetMine = mine;
    return message.send();
}

// All three arguments are plain ints, so a swapped pair still compiles. For example, (3, 1, 10)
// fills mine 3, page 1 and pageSize 10, with no conversion of the page number.
int LeagueWarRequests::sendLeagueWarCheck(int mine, int page, int pageSize) {
    Outgoing<PacketLWCheck, 22606> message;
    if (!message) return 0;
    message->mine = mine;
    message->page = page;
    message->pageSize = pageSize;
    return message.send();
}

// Takes the same arguments as sendLeagueWarCheck but fills a different message class under 22607,
// so a change to the paging has to be made in both.
int LeagueWarRequests::sendLeagueWarArmy(int mine, int page, int pageSize) {
    Outgoing<PacketLWArmy, 22607> message;
    if (!message) return 0;
    message->mine = mine;
    message->page = page;
    message->pageSize = pageSize;
    return message.send();
}

int LeagueWarRequests::sendLeagueWarRankRewardGet() {
    Outgoing<PacketLeagueWarRankRewardGet, 22610> message;
    return message ? message.send() : 0;
}

int LeagueWarRequests::sendLeagueWarGetSilver() {
    Outgoing<PacketLeagueWarGetSilver, 22611> message;
    return message ? message.send() : 0;
}

// The troops value goes out as passed; any limit on it has to be applied before the call.
int LeagueWarRequests::sendLeagueWarSummu(int mine, int troops) {
    Outgoing<PacketLWSummu, 22612> message;
    if (!message) return 0;
    message->mine = mine;
    message->troops = troops;
    return message.send();
}

int LeagueWarRequests::sendLeagueWarOrder(int mine) {
    Outgoing<PacketLWOrder, 22613> message;
    if (!message) return 0;
    message->mine = mine;
    return message.send();
}

int LeagueWarRequests::sendLeagueWarHelpInfo() {
    Outgoing<PacketLeagueWarHelpInfo, 22614> message;
    return message ? message.send() : 0;
}
