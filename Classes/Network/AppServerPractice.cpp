// Request senders of the hero screen's practice and rebirth tabs.
#include "Network/AppServer.h"
#include "Protocol/Warrior/WarriorMessages.h"

namespace {

template <uint16_t Id>
int sendRebirthKind(AppServer& server, int heroId) {
    Outgoing<PacketWarriorRebirth, Id> message;
    if (!message) return 0;
    message->heroId = heroId;
    return message.send(server);
}

}  // namespace

int AppServer::sendPractice(int heroId, int practiceType, int practiceMode) {
    Outgoing<PacketPractice, 20202> message;
    if (!message) return 0;
    message->heroId = heroId;
    message->practiceType = practiceType;
    message->practiceMode = practiceMode;
    return message.send(*this);
}

int AppServer::sendBattlePractice(int heroId, int, int practiceType, int practiceMode, int, int, int) {
    return sendPractice(heroId, practiceType, practiceMode);
}

int AppServer::sendSkillsPractice(int heroId, int, int practiceType, int practiceMode, int, int, int) {
    return sendPractice(heroId, practiceType, practiceMode);
}

int AppServer::sendPracticeReplace(int requestId, int heroId, int practiceType) {
    auto fill = [&](auto& message) {
        if (!message) return 0;
        message->heroId = heroId;
        message->practiceType = practiceType;
        return message.send(*this);
    };
    if (requestId == 20214) {
        Outgoing<PacketPrctReplace, 20214> keep;
        return fill(keep);
    }
    if (requestId == 20219) {
        Outgoing<PacketPrctReplace, 20219> discard;
        return fill(discard);
    }
    return 0;
}

int AppServer::sendRebirth(int heroId) { return sendRebirthKind<20216>(*this, heroId); }
int AppServer::sendWarriorRebirth(int heroId) { return sendRebirthKind<20216>(*this, heroId); }
int AppServer::sendRebirthAuto(int heroId) { return sendRebirthKind<20217>(*this, heroId); }
int AppServer::sendRebirthDown(int heroId) { return sendRebirthKind<20218>(*this, heroId); }
