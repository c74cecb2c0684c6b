// Request senders of the team and elite dungeons.
#include "Network/AppServerDungeon.h"
#include "Network/Outgoing.h"
#include "Protocol/Dungeon/DungeonMessages.h"

// Names the team by the same dungeon and team pair as sendMFBInviteAccept, but needs no hero,
// since none joins.
int DungeonRequests::sendMFBInviteRefuse(int dungeonId, int teamId, bool checked) {
    Outgoing<PacketMFBRefuse, 22012> message;
    if (!message) return 0;
    message->dungeonId = dungeonId;
    message->teamId = teamId;
    message->checked = checked;
    return message.send();
}

// Takes the same campaign and stage pair as sendSFBDetail, and adds the lowHpFight flag, which is
// passed on as given.
int DungeonRequests::sendSFBBattle(int campaignId, int stageId, bool lowHpFight) {
    Outgoing<PacketSFBBattle, 22203> message;
    if (!message) return 0;
    message->campaignId = campaignId;
    message->stageId = stageId;
    message->lowHpFight = lowHpFight;
    return message.send();
}

int DungeonRequests::sendSFBAll() {
    Outgoing<PacketSFBAll, 22205> message;
    return message ? message.send() : 0;
}

int DungeonRequests::sendMFBDetail(int dungeonId) {
    Outgoing<PacketMFBDetail, 22002> message;
    if (!message) return 0;
    message->dungeonId = dungeonId;
    return message.send();
}

// Carries no team id, unlike sendMFBJoin: the creator names only the dungeon, the limits and the
// hero.
int DungeonRequests::sendMFBCreate(int dungeonId, int powerLimit, int allianceOnly, int heroId) {
    Outgoing<PacketMFBCreate, 22003> message;
    if (!message) return 0;
    message->dungeonId = dungeonId;
    message->powerLimit = powerLimit;
    // The int argument becomes a flag here, and 1 alone counts as true: 0, 2 and -1 all give
    // false. A caller with another non-zero value for yes would get an unrestricted team.
    message->allianceOnly = allianceOnly == 1;
    message->heroId = heroId;
    return message.send();
}

// Both ids are needed to name the team, and the hero id tells which hero the player brings.
int DungeonRequests::sendMFBJoin(int dungeonId, int teamId, int heroId) {
    Outgoing<PacketMFBJoin, 22004> message;
    if (!message) return 0;
    message->dungeonId = dungeonId;
    message->teamId = teamId;
    message->heroId = heroId;
    return message.send();
}

int DungeonRequests::sendMFBQuit() {
    Outgoing<PacketMFBQuit, 22005> message;
    return message ? message.send() : 0;
}

// The two fields have general names, so their meaning is fixed by the caller and the server; this
// method passes both on unchanged.
int DungeonRequests::sendMFBKicked(int value, const std::string& text) {
    Outgoing<PacketMFBKicked, 22006> message;
    if (!message) return 0;
    message->value = value;
    message->text = text;
    return message.send();
}

int DungeonRequests::sendMFBDissolution() {
    Outgoing<PacketMFBDissolution, 22007> message;
    return message ? message.send() : 0;
}

// The packet type is PacketMFBView, without the Embattle of the method name, so search for that
// name when following this request.
int DungeonRequests::sendMFBViewEmbattle() {
    Outgoing<PacketMFBView, 22008> message;
    return message ? message.send() : 0;
}

int DungeonRequests::sendMFBActiveEmbattle(int embattleId) {
    Outgoing<PacketMFBActiveEb, 22009> message;
    if (!message) return 0;
    message->embattleId = embattleId;
    return message.send();
}

// Source slot, target slot and member tag are neighbouring ints. A move from slot 2 to slot 5 is
// written (embattleId, 2, 5, memberTag); with 5 and 2 exchanged it asks for the opposite move.
int DungeonRequests::sendMFBEmbattle(int embattleId, int fromSlot, int toSlot, int memberTag) {
    Outgoing<PacketMFBEmbattle, 22010> message;
    if (!message) return 0;
    message->embattleId = embattleId;
    message->fromSlot = fromSlot;
    message->toSlot = toSlot;
    message->memberTag = memberTag;
    return message.send();
}

int DungeonRequests::sendMFBInvite() {
    Outgoing<PacketMFBInvite, 22011> message;
    return message ? message.send() : 0;
}

// Accepting needs more than refusing: besides the dungeon and the team it carries the hero to
// bring and the flag fourth, which goes out as given.
int DungeonRequests::sendMFBInviteAccept(int dungeonId, int teamId, int heroId, bool fourth) {
    Outgoing<PacketMFBAccept, 22013> message;
    if (!message) return 0;
    message->dungeonId = dungeonId;
    message->teamId = teamId;
    message->heroId = heroId;
    message->fourth = fourth;
    return message.send();
}

int DungeonRequests::sendMFBStart() {
    Outgoing<PacketMFBStart, 22015> message;
    return message ? message.send() : 0;
}

// This sender fills a PacketMFBUpdate under id 22016, so the request is found under Update, not
// Remove, among the packet types.
int DungeonRequests::sendMFBRemove() {
    Outgoing<PacketMFBUpdate, 22016> message;
    return message ? message.send() : 0;
}

// The SFB queries narrow step by step: this one takes nothing, sendSFBList takes a campaign id,
// and sendSFBDetail takes a campaign id and a stage id.
int DungeonRequests::sendSFBCamp() {
    Outgoing<PacketSFBCamp, 22201> message;
    return message ? message.send() : 0;
}

int DungeonRequests::sendSFBList(int campaignId) {
    Outgoing<PacketSFBList, 22202> message;
    if (!message) return 0;
    message->campaignId = campaignId;
    return message.send();
}

int DungeonRequests::sendSFBDetail(int campaignId, int stageId) {
    Outgoing<PacketSFBDetail, 22204> message;
    if (!message) return 0;
    message->campaignId = campaignId;
    message->stageId = stageId;
    return message.send();
}
