// Request senders of the player state, tutorial, country, activities, anti-addiction and push token.
#include "Network/AppServerPlayer.h"
#include "Network/Outgoing.h"
#include "Protocol/Addiction/AddictionMessages.h"
#include "Protocol/Player/PlayerMessages.h"

// The step is a short, so a caller that holds an int narrows it on the way in: values above 32767
// do not fit.
int PlayerRequests::sendTutorial(short step) {
    Outgoing<PacketTutorial, 20005> message;
    if (!message) return 0;
    message->step = step;
    return message.send();
}

// A request without fields is built as a temporary and sent in the same statement; the temporary
// is destroyed only after send() has returned.
int PlayerRequests::sendPowerTime() { return Outgoing<PacketPowerTime, 20008>().send(); }

int PlayerRequests::sendCountryInfo() { return Outgoing<PacketCountryInfo, 20006>().send(); }

// The id is not compared with the list of countries here, so the caller must pass a valid choice.
int PlayerRequests::sendChooseCountry(int countryId) {
    Outgoing<PacketCountry, 20007> message;
    if (!message) return 0;
    message->countryId = countryId;
    return message.send();
}

// Fills requestNoticeId, while sendGetActReward fills noticeId: two message classes with their own
// field names, although both methods take the same kind of id.
int PlayerRequests::sendGetActivityList(int noticeId) {
    Outgoing<PacketActivityList, 20009> message;
    if (!message) return 0;
    message->requestNoticeId = noticeId;
    return message.send();
}

int PlayerRequests::sendGetActReward(int noticeId) {
    Outgoing<PacketActivityReward, 20010> message;
    if (!message) return 0;
    message->noticeId = noticeId;
    return message.send();
}

int PlayerRequests::sendAddictionCheck() { return Outgoing<PacketAddictionCheck, 23401>().send(); }

int PlayerRequests::sendAddictionUndo() { return Outgoing<PacketAddictionUndo, 23402>().send(); }

// The two texts have the same type, so their order matters: the second argument lands in firstText
// and the third in secondText. The number is unsigned, so a negative int passed in would wrap to a
// large value.
int PlayerRequests::sendDeviceToken(unsigned int value, const std::string& firstText, const std::string& secondText) {
    Outgoing<PacketSendToken, 22701> message;
    if (!message) return 0;
    message->value = value;
    message->firstText = firstText;
    message->secondText = secondText;
    return message.send();
}

int PlayerRequests::sendGetAPN() { return Outgoing<PacketGetAPN, 22702>().send(); }

int PlayerRequests::sendSetAPN(int, int*) { return Outgoing<PacketSetAPN, 22703>().send(); }

int PlayerRequests::sendUpdatePlayerInfo() {
    return Outgoing<PacketUpdatePlayerInfo, 20013>().send();
}
