// Request senders of the player state, tutorial, country, activities, anti-addiction and push token.
#include "Network/AppServer.h"
#include "Network/PacketManager.h"
#include "Protocol/Addiction/AddictionMessages.h"
#include "Protocol/Player/PlayerMessages.h"

namespace {

template <class M>
M* shared(unsigned id) {
    return dynamic_cast<M*>(PacketManager::getInstance()->getPacket(id, true));
}

}  // namespace

int AppServer::sendTutorial(short step) {
    auto* message = shared<PacketTutorial>(20005);
    if (!message) return 0;
    message->step = step;
    return sendMessage(message, 20005);
}

int AppServer::sendPowerTime() { return sendMessage(PacketManager::getInstance()->getPacket(20008, true), 20008); }

int AppServer::sendCountryInfo() { return sendMessage(PacketManager::getInstance()->getPacket(20006, true), 20006); }

int AppServer::sendChooseCountry(int countryId) {
    auto* message = shared<PacketCountry>(20007);
    if (!message) return 0;
    message->countryId = countryId;
    return sendMessage(message, 20007);
}

int AppServer::sendGetActivityList(int noticeId) {
    auto* message = shared<PacketActivityList>(20009);
    if (!message) return 0;
    message->requestNoticeId = noticeId;
    return sendMessage(message, 20009);
}

int AppServer::sendGetActReward(int noticeId) {
    auto* message = shared<PacketActivityReward>(20010);
    if (!message) return 0;
    message->noticeId = noticeId;
    return sendMessage(message, 20010);
}

int AppServer::sendAddictionCheck() { return sendMessage(PacketManager::getInstance()->getPacket(23401, true), 23401); }

int AppServer::sendAddictionUndo() { return sendMessage(PacketManager::getInstance()->getPacket(23402, true), 23402); }

int AppServer::sendDeviceToken(unsigned int value, const std::string& firstText, const std::string& secondText) {
    auto* message = shared<PacketSendToken>(22701);
    if (!message) return 0;
    message->value = value;
    message->firstText = firstText;
    message->secondText = secondText;
    return sendMessage(message, 22701);
}

int AppServer::sendGetAPN() { return sendMessage(PacketManager::getInstance()->getPacket(22702, true), 22702); }

int AppServer::sendSetAPN(int, int*) { return sendMessage(PacketManager::getInstance()->getPacket(22703, true), 22703); }

int AppServer::sendUpdatePlayerInfo() {
    return sendMessage(PacketManager::getInstance()->getPacket(20013, true), 20013);
}
