// Request senders of the college, the forge's success rate and the training ground.
#include "Network/AppServer.h"
#include "Protocol/Tavern/TavernMessages.h"
#include "Protocol/Warrior/WarriorMessages.h"

int CollegeRequests::sendLearnSkills(int heroId, bool choice) {
    if (choice) {
        Outgoing<PacketLearnSkills, 21208> message;
        if (!message) return 0;
        message->heroId = heroId;
        return message.send(*this);
    }
    Outgoing<PacketLearnSkills, 21202> message;
    if (!message) return 0;
    message->heroId = heroId;
    return message.send(*this);
}

int CollegeRequests::sendLearnSkillsCount(int bookKind) {
    Outgoing<PacketLearnSkillCount, 21203> message;
    if (!message) return 0;
    message->bookKind = bookKind;
    return message.send(*this);
}

int CollegeRequests::sendInventSkills(int bookKind) {
    Outgoing<PacketInventSkills, 21201> message;
    if (!message) return 0;
    message->bookKind = bookKind;
    return message.send(*this);
}

int CollegeRequests::sendInventSkillsInfo(int bookKind) {
    Outgoing<PacketInventSkillInfo, 21204> message;
    if (!message) return 0;
    message->bookKind = bookKind;
    return message.send(*this);
}

int CollegeRequests::sendPreDebrisSize() {
    Outgoing<PacketPreDebrisSize, 21205> message;
    return message ? message.send(*this) : 0;
}

int CollegeRequests::sendDeleteDebris(int bookKind, int cardKind) {
    Outgoing<PacketDeleteDebris, 21207> message;
    if (!message) return 0;
    message->bookKind = bookKind;
    message->cardKind = cardKind;
    return message.send(*this);
}

int CollegeRequests::sendStrengthenRate() {
    Outgoing<PacketStrengthenRate, 20703> message;
    return message ? message.send(*this) : 0;
}

int CollegeRequests::sendTaniningWarrior(int mode, int heroId) {
    Outgoing<PacketTaniningWarrior, 20209> message;
    if (!message) return 0;
    message->mode = mode;
    message->heroId = heroId;
    return message.send(*this);
}

int CollegeRequests::sendBBuySeat(int mode) {
    Outgoing<PacketBBuySeat, 20210> message;
    if (!message) return 0;
    message->mode = mode;
    return message.send(*this);
}
