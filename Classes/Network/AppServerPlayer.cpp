// Request senders of the player state, tutorial, country, activities, anti-addiction and push token.
#include "Network/AppServer.h"
#include "Protocol/Addiction/AddictionMessages.h"
#include "Protocol/Player/PlayerMessages.h"

int PlayerRequests::sendTutorial(short step) {
    Outgoing<PacketTutorial, 20005> message;
    if (!message) return 0;
    message->step = step;
    return message.send(*this);
}

int PlayerRequests::sendPowerTime() { return Outgoing<PacketPowerTime, 20008>().send(*this); }

int PlayerRequests::sendCountryInfo() { return Outgoing<PacketCountryInfo, 20006>().send(*this); }

int PlayerRequests::sendChooseCountry(int countryId) {
    Outgoing<PacketCountry, 20007> message;
    if (!message) return 0;
    message->countryId = countryId;
    return message.send(*this);
}

int PlayerRequests::sendGetActivityList(int noticeId) {
    Outgoing<PacketActivityList, 20009> message;
    if (!message) return 0;
    message->requestNoticeId = noticeId;
    return message.send(*this);
}

int PlayerRequests::sendGetActReward(int noticeId) {
    Outgoing<PacketActivityReward, 20010> message;
    if (!message) return 0;
    message->noticeId = noticeId;
    return message.send(*this);
}

int PlayerRequests::sendAddictionCheck() { return Outgoing<PacketAddictionCheck, 23401>().send(*this); }

int PlayerRequests::sendAddictionUndo() { return Outgoing<PacketAddictionUndo, 23402>().send(*this); }

int PlayerRequests::sendDeviceToken(unsigned int value, const std::string& firstText, const std::string& secondText) {
    Outgoing<PacketSendToken, 22701> message;
    if (!message) return 0;
    message->value = value;
    message->firstText = firstText;
    message->secondText = secondText;
    return message.send(*this);
}

int PlayerRequests::sendGetAPN() { return Outgoing<PacketGetAPN, 22702>().send(*this); }

int PlayerRequests::sendSetAPN(int, int*) { return Outgoing<PacketSetAPN, 22703>().send(*this); }

int PlayerRequests::sendUpdatePlayerInfo() {
    return Outgoing<PacketUpdatePlayerInfo, 20013>().send(*this);
}
