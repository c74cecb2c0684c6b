// Request senders of the login road, game entry and session resume.
#include "Network/ClientSession.h"
#include "Network/AppConnect.h"
#include "Network/AppServerLogin.h"
#include "Network/Outgoing.h"
#include "Network/ClientConnect.h"
#include "engine/Log.h"
#include "Protocol/Adventure/AdventureMessages.h"
#include "Protocol/Login/LoginMessages.h"
#include "Protocol/Mail/MailMessages.h"
#include "Protocol/Package/PackageMessages.h"
#include "Protocol/Player/PlayerMessages.h"
#include "Protocol/Session/SessionMessages.h"
#include "Protocol/Warrior/WarriorMessages.h"

namespace {

// Registration and login share the layout and the rule that the password leaves the shared object
// as soon as the frame is written (or held as an encoded copy).
template <class M, uint16_t Id>
int sendAccount(const std::string& account, const std::string& password) {
    Outgoing<M, Id> message;
    if (!message) return 0;
    message->account = account;
    message->password = password;
    const int sent = message.send();
    wipeSecret(message->password);
    return sent;
}

template <uint16_t Id>
int sendGetPlayerAs(int accountId, int zoneId) {
    Outgoing<PacketGetPlayer, Id> message;
    if (!message) return 0;
    message->accountId = accountId;
    message->zoneId = zoneId;
    return message.send();
}

}  // namespace

// 20004: resumes the game session after a reconnection.
int LoginRequests::sendReconnect(int playerId, const std::string& roleName) {
    Outgoing<PacketReconnect, 20004> message;
    if (!message) return 0;
    message->playerId = playerId;
    message->roleName = roleName;
    return message.send();
}

// The password (here and in sendLogin) travels as the login server's protocol asks; it is wiped
// from the shared message as soon as the frame is written (or held) and never logged.
int LoginRequests::sendRegist(const std::string& account, const std::string& password) {
    return sendAccount<PacketRegist, 30001>(account, password);
}

int LoginRequests::sendLogin(const std::string& account, const std::string& password) {
    return sendAccount<PacketLogin, 30002>(account, password);
}

int LoginRequests::sendCheckBIZNew(int channel, int userId, const std::string& text) {
    Outgoing<PacketCheckBIZNew, 30007> message;
    if (!message) return 0;
    message->channel = channel;
    message->userId = userId;
    message->userText = text;
    const int sent = message.send();
    // The SDK's user id is the account's credential here: keep it no longer than the frame needs.
    message->userId = 0;
    wipeSecret(message->userText);
    return sent;
}

// Sends nothing for an empty text.
int LoginRequests::sendCheckBIZ(int channel, const std::string& text, const char* data, int length) {
    if (text.empty()) return 0;
    Outgoing<PacketCheckBIZ, 30006> message;
    if (!message) return 0;
    message->channel = channel;
    message->text = text;
    message->data.assign(data && length > 0 ? data : "", data && length > 0 ? static_cast<size_t>(length) : 0);
    const int sent = message.send();
    wipeSecret(message->text);
    wipeSecret(message->data);
    return sent;
}

int LoginRequests::sendGZoneList() {
    return Outgoing<PacketGZoneList, 30005>().send();
}

int LoginRequests::sendLastGZone(const std::string& account, int zoneId) {
    Outgoing<PacketLastGZone, 30004> message;
    if (!message) return 0;
    message->account = account;
    message->requestZoneId = zoneId;
    return message.send();
}

int LoginRequests::sendGetPlayer(int accountId, int zoneId, int id) {
    // The caller picks the request id at run time; only the class's own request ids are sent.
    switch (id) {
    case 30101:
        return sendGetPlayerAs<30101>(accountId, zoneId);
    case 30104:
        return sendGetPlayerAs<30104>(accountId, zoneId);
    default:
        engine::log("sendGetPlayer: %d is not a request id of PacketGetPlayer, nothing sent", id);
        return 0;
    }
}

int LoginRequests::sendCreatePlayer(int accountId, const std::string& accountName, const std::string& roleName, int flag,
                                int zoneId) {
    Outgoing<PacketCreatePlayer, 30102> message;
    if (!message) return 0;
    message->accountId = accountId;
    message->accountName = accountName;
    message->roleName = roleName;
    message->flag = flag;
    message->zoneId = zoneId;
    return message.send();
}

int LoginRequests::sendGSInfo() { return Outgoing<PacketGSInfo, 30103>().send(); }

int LoginRequests::sendNewPName(int playerId, const std::string& name) {
    Outgoing<PacketNewPName, 20001> message;
    if (!message) return 0;
    message->playerId = playerId;
    message->roleName = name;
    return message.send();
}

int LoginRequests::sendNewPWarrior(int playerId, int heroId) {
    Outgoing<PacketNewPWarrior, 20002> message;
    if (!message) return 0;
    message->playerId = playerId;
    message->heroId = heroId;
    return message.send();
}

int LoginRequests::sendEnterGame(int playerId, const std::string& name) {
    Outgoing<PacketEnterGame, 20003> message;
    if (!message) return 0;
    message->playerId = playerId;
    message->roleName = name;
    return message.send();
}

int LoginRequests::sendLogoff() { return Outgoing<Packet, 20011>().send(); }

// ---- the game information asked for after entering the game
int LoginRequests::sendWarriorList(int playerId) {
    Outgoing<PacketWarriorList, 20201> message;
    if (!message) return 0;
    message->playerId = playerId;
    return message.send();
}

int LoginRequests::sendGetPack() { return Outgoing<PacketGetPack, 20601>().send(); }

int LoginRequests::sendWarriorEquiment() {
    return Outgoing<PacketWarEquipment, 20606>().send();
}

int LoginRequests::sendPVPEmailCount() { return Outgoing<PacketPVPEmailCount, 22303>().send(); }

int LoginRequests::sendTipAdventure() { return Outgoing<PacketTipAdventure, 21806>().send(); }
