// Request senders of the hero screen's practice and rebirth tabs.
#include "Network/AppServerPractice.h"
#include "Network/Outgoing.h"
#include "Protocol/Warrior/WarriorMessages.h"

namespace {

// The request id is a template argument of Outgoing, so it must be fixed at compile time. This
// template lets the rebirth senders share one body and differ only in the id they name.
template <uint16_t Id>
int sendRebirthKind(int heroId) {
    Outgoing<PacketWarriorRebirth, Id> message;
    if (!message) return 0;
    message->heroId = heroId;
    return message.send();
}

}  // namespace

// The two wrappers below end here too, and the method is virtual, so an override in a derived
// class also changes what they send.
int PracticeRequests::sendPractice(int heroId, int practiceType, int practiceMode) {
    Outgoing<PacketPractice, 20202> message;
    if (!message) return 0;
    message->heroId = heroId;
    message->practiceType = practiceType;
    message->practiceMode = practiceMode;
    return message.send();
}

// Sends the first, third and fourth arguments (hero, type, mode); the others are not sent.
int PracticeRequests::sendBattlePractice(int heroId, int, int practiceType, int practiceMode, int, int, int) {
    // Called with (7, 0, 2, 1, 0, 0, 0), this passes on hero 7, type 2 and mode 1.
    return sendPractice(heroId, practiceType, practiceMode);
}

int PracticeRequests::sendSkillsPractice(int heroId, int, int practiceType, int practiceMode, int, int, int) {
    return sendPractice(heroId, practiceType, practiceMode);
}

// 20214 keeps the rolled practice, 20219 discards it; another id sends nothing (0).
int PracticeRequests::sendPracticeReplace(int requestId, int heroId, int practiceType) {
    // The two Outgoing types differ in their id, so the lambda takes auto& to serve both. Its
    // return type is deduced, so the 0 and the result of send() must both be int.
    auto fill = [&](auto& message) {
        if (!message) return 0;
        message->heroId = heroId;
        message->practiceType = practiceType;
        return message.send();
    };
    // The run-time id is matched against constants because the template needs a compile-time one;
    // the message is created only inside the matching branch. With 20215 neither branch runs and
    // the result is 0.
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

int PracticeRequests::sendRebirth(int heroId) { return sendRebirthKind<20216>(heroId); }
// Sends the same 20216 request as sendRebirth, so a change to one should be made to both.
int PracticeRequests::sendWarriorRebirth(int heroId) { return sendRebirthKind<20216>(heroId); }
int PracticeRequests::sendRebirthAuto(int heroId) { return sendRebirthKind<20217>(heroId); }
int PracticeRequests::sendRebirthDown(int heroId) { return sendRebirthKind<20218>(heroId); }
