// Request senders of the login road, game entry and session resume.
#include "Network/AppClient.h"
#include "Network/AppConnect.h"
#include "Network/AppServer.h"
#include "Network/ClientConnect.h"
#include "Network/PacketManager.h"
#include "Protocol/Adventure/AdventureMessages.h"
#include "Protocol/Login/LoginMessages.h"
#include "Protocol/Mail/MailMessages.h"
#include "Protocol/Package/PackageMessages.h"
#include "Protocol/Player/PlayerMessages.h"
#include "Protocol/Session/SessionMessages.h"
#include "Protocol/Warrior/WarriorMessages.h"

namespace {

template <class M>
M* shared(unsigned id) {
    return dynamic_cast<M*>(PacketManager::getInstance()->getPacket(id, true));
}

// Registration and login share the layout and the rule that the password leaves the shared object
// as soon as the frame is written (or held as an encoded copy).
template <class M>
int sendAccount(AppServer& server, unsigned short id, const std::string& account, const std::string& password) {
    M* message = shared<M>(id);
    if (!message) return 0;
    message->account = account;
    message->password = password;
    const int sent = server.sendMessage(message, id);
    wipeSecret(message->password);
    return sent;
}

}  // namespace

void AppServer::restartConnect() {
    initConnect(kConnectLogin);
    ClientConnect* connection = ClientConnect::getInstance();
    if (connection->currentSocket(true) > 1) stopConnect(false, kConnectLogin, false);
    if (connection->connected()) sendGetHandle();
}

int AppServer::sendReconnect(int playerId, const std::string& roleName) {
    auto* message = shared<PacketReconnect>(20004);
    if (!message) return 0;
    message->playerId = playerId;
    message->roleName = roleName;
    return sendMessage(message, 20004);
}

int AppServer::sendRegist(const std::string& account, const std::string& password) {
    return sendAccount<PacketRegist>(*this, 30001, account, password);
}

int AppServer::sendLogin(const std::string& account, const std::string& password) {
    return sendAccount<PacketLogin>(*this, 30002, account, password);
}

int AppServer::sendCheckBIZNew(int channel, int userId, const std::string& text) {
    auto* message = shared<PacketCheckBIZNew>(30007);
    if (!message) return 0;
    message->channel = channel;
    message->userId = userId;
    message->userText = text;
    const int sent = sendMessage(message, 30007);
    // The SDK's user id is the account's credential here: keep it no longer than the frame needs.
    message->userId = 0;
    wipeSecret(message->userText);
    return sent;
}

int AppServer::sendCheckBIZ(int channel, const std::string& text, const char* data, int length) {
    if (text.empty()) return 0;
    auto* message = shared<PacketCheckBIZ>(30006);
    if (!message) return 0;
    message->channel = channel;
    message->text = text;
    message->data.assign(data && length > 0 ? data : "", data && length > 0 ? static_cast<size_t>(length) : 0);
    const int sent = sendMessage(message, 30006);
    wipeSecret(message->text);
    wipeSecret(message->data);
    return sent;
}

int AppServer::sendGZoneList() {
    Packet* message = PacketManager::getInstance()->getPacket(30005, true);
    return sendMessage(message, 30005);
}

int AppServer::sendLastGZone(const std::string& account, int zoneId) {
    auto* message = shared<PacketLastGZone>(30004);
    if (!message) return 0;
    message->account = account;
    message->requestZoneId = zoneId;
    return sendMessage(message, 30004);
}

int AppServer::sendGetPlayer(int accountId, int zoneId, int id) {
    auto* message = shared<PacketGetPlayer>(static_cast<unsigned>(id));
    if (!message) return 0;
    message->accountId = accountId;
    message->zoneId = zoneId;
    return sendMessage(message, static_cast<unsigned short>(id));
}

int AppServer::sendCreatePlayer(int accountId, const std::string& accountName, const std::string& roleName, int flag,
                                int zoneId) {
    auto* message = shared<PacketCreatePlayer>(30102);
    if (!message) return 0;
    message->accountId = accountId;
    message->accountName = accountName;
    message->roleName = roleName;
    message->flag = flag;
    message->zoneId = zoneId;
    return sendMessage(message, 30102);
}

int AppServer::sendGSInfo() { return sendMessage(PacketManager::getInstance()->getPacket(30103, true), 30103); }

int AppServer::sendNewPName(int playerId, const std::string& name) {
    auto* message = shared<PacketNewPName>(20001);
    if (!message) return 0;
    message->playerId = playerId;
    message->roleName = name;
    return sendMessage(message, 20001);
}

int AppServer::sendNewPWarrior(int playerId, int heroId) {
    auto* message = shared<PacketNewPWarrior>(20002);
    if (!message) return 0;
    message->playerId = playerId;
    message->heroId = heroId;
    return sendMessage(message, 20002);
}

int AppServer::sendEnterGame(int playerId, const std::string& name) {
    auto* message = shared<PacketEnterGame>(20003);
    if (!message) return 0;
    message->playerId = playerId;
    message->roleName = name;
    return sendMessage(message, 20003);
}

int AppServer::sendLogoff() { return sendMessage(PacketManager::getInstance()->getPacket(20011, true), 20011); }

int AppServer::sendWarriorList(int playerId) {
    auto* message = shared<PacketWarriorList>(20201);
    if (!message) return 0;
    message->playerId = playerId;
    return sendMessage(message, 20201);
}

int AppServer::sendGetPack() { return sendMessage(PacketManager::getInstance()->getPacket(20601, true), 20601); }

int AppServer::sendWarriorEquiment() {
    return sendMessage(PacketManager::getInstance()->getPacket(20606, true), 20606);
}

int AppServer::sendPVPEmailCount() { return sendMessage(PacketManager::getInstance()->getPacket(22303, true), 22303); }

int AppServer::sendTipAdventure() { return sendMessage(PacketManager::getInstance()->getPacket(21806, true), 21806); }
