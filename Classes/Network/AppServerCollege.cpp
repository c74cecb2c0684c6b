// Request senders of the college, the forge's success rate and the training ground.
#include "Network/AppServerCollege.h"
#include "Network/Outgoing.h"
#include "Protocol/Tavern/TavernMessages.h"
#include "Protocol/Warrior/WarriorMessages.h"

// 21208 when `choice` is true, else 21202.
int CollegeRequests::sendLearnSkills(int heroId, bool choice) {
    // Outgoing takes the id as a template argument, which must be known at compile time. A choice
    // made at run time therefore needs two separate blocks, each with its own Outgoing type,
    // though both fill the same PacketLearnSkills.
    if (choice) {
        Outgoing<PacketLearnSkills, 21208> message;
        if (!message) return 0;
        message->heroId = heroId;
        return message.send();
    }
    Outgoing<PacketLearnSkills, 21202> message;
    if (!message) return 0;
    message->heroId = heroId;
    return message.send();
}

int CollegeRequests::sendLearnSkillsCount(int bookKind) {
    Outgoing<PacketLearnSkillCount, 21203> message;
    if (!message) return 0;
    message->bookKind = bookKind;
    return message.send();
}

int CollegeRequests::sendInventSkills(int bookKind) {
    Outgoing<PacketInventSkills, 21201> message;
    if (!message) return 0;
    message->bookKind = bookKind;
    return message.send();
}

int CollegeRequests::sendInventSkillsInfo(int bookKind) {
    Outgoing<PacketInventSkillInfo, 21204> message;
    if (!message) return 0;
    message->bookKind = bookKind;
    return message.send();
}

int CollegeRequests::sendPreDebrisSize() {
    Outgoing<PacketPreDebrisSize, 21205> message;
    // There is no field to fill, so the test and the send fit in one expression; a message that
    // tests false gives 0 without a call to send().
    return message ? message.send() : 0;
}

// Two kinds together name what is to be deleted. Both are plain ints, so their order, book before
// card, is up to the caller.
int CollegeRequests::sendDeleteDebris(int bookKind, int cardKind) {
    Outgoing<PacketDeleteDebris, 21207> message;
    if (!message) return 0;
    message->bookKind = bookKind;
    message->cardKind = cardKind;
    return message.send();
}

int CollegeRequests::sendStrengthenRate() {
    Outgoing<PacketStrengthenRate, 20703> message;
    return message ? message.send() : 0;
}

// The mode comes before the hero id, while sendLearnSkills takes the hero first; exchanged ints
// would compile without a warning.
int CollegeRequests::sendTaniningWarrior(int mode, int heroId) {
    Outgoing<PacketTaniningWarrior, 20209> message;
    if (!message) return 0;
    message->mode = mode;
    message->heroId = heroId;
    return message.send();
}

int CollegeRequests::sendBBuySeat(int mode) {
    Outgoing<PacketBBuySeat, 20210> message;
    if (!message) return 0;
    message->mode = mode;
    return message.send();
}
