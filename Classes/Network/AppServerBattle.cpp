// Request senders of the battle record and of the screens a battle returns to.
#include "Network/AppServerBattle.h"
#include "Network/Outgoing.h"
#include "Protocol/Adventure/AdventureMessages.h"
#include "Protocol/Battle/BattleMessages.h"
#include "Protocol/Dungeon/DungeonMessages.h"
#include "Protocol/LeagueWar/LeagueWarMessages.h"
#include "Protocol/WorldMap/WorldMapMessages.h"

// Both arguments are 16 bits wide, so a larger int is cut at the call: 70000 would arrive as 70000
// - 65536 = 4464.
int BattleRequests::sendPVE(short mode, short stage) {
    Outgoing<PacketPVE, 20401> message;
    if (!message) return 0;
    message->mode = mode;
    message->stage = stage;
    return message.send();
}

int BattleRequests::sendAggressionList(int request) {
    Outgoing<PacketAggressionList, 20508> message;
    // Tested before the first field is touched; an empty holder ends the call with 0 and nothing
    // is sent.
    if (!message) return 0;
    message->request = request;
    return message.send();
}

// Selects by kind, area and page together, whereas sendMineList takes no selection at all.
int BattleRequests::sendMineInfo(int kind, int area, int page) {
    Outgoing<PacketMineInfo, 20511> message;
    if (!message) return 0;
    message->kind = kind;
    message->area = area;
    message->page = page;
    return message.send();
}

int BattleRequests::sendMineList() {
    Outgoing<PacketMineList, 20510> message;
    return message ? message.send() : 0;
}

int BattleRequests::sendMFBList() {
    Outgoing<PacketMFBList, 22001> message;
    return message ? message.send() : 0;
}

int BattleRequests::sendLeagueWarMineInfo() {
    // The message class comes from the league war protocol, so a change to it there affects this
    // sender too.
    Outgoing<PacketLWMines, 22602> message;
    return message ? message.send() : 0;
}

int BattleRequests::sendUgCityEnter(int entrance) {
    Outgoing<PacketUgCityEnter, 23303> message;
    if (!message) return 0;
    message->entrance = entrance;
    return message.send();
}
