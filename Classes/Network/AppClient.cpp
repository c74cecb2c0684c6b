/*
 * Sets up the receiving session and deals with its connection. After init, a received message goes
 * to the AppConnect client's onResponse, and error codes get their text through
 * errorTextsFromTable. startServer stores the host and port that connectFail later logs, while
 * requests pass straight on to the AppConnect server.
 */
#include "Network/AppClient.h"

#include "Network/AppConnect.h"
#include "Network/AppServer.h"
#include "Network/NetworkLog.h"
#include "Config/TextTables.h"
#include "Network/MessageFrame.h"
#include "Network/Packet.h"
#include "Network/PlayerLinks.h"
#include "Network/ResponseHelpers.h"
#include "Platform/BIZInterface.h"
#include "Platform/LabelEffects.h"
#include "Platform/PlatformServices.h"
#include "System/Player/Player.h"

ClientSession::ClientSession() = default;
ClientSession::~ClientSession() = default;

bool ClientSession::init() {
    // Every received message's execute ends in the dispatcher (unless a stand-in is installed).
    if (!Packet::responseHandler())
        Packet::setResponseHandler([](Packet* message) { AppConnect::client()->onResponse(message, nullptr); });
    // Passes the function rather than its result, so the choice between table and fallback falls
    // at the time of the call.
    MessageFrame::setErrorTextSource(&ClientSession::errorTextsFromTable);
    installPlayerLinks();
    return true;
}

MessageFrame::ErrorTextLookup ClientSession::errorTextsFromTable() {
    // Asking for the table loads it when it is not there yet.
    ConfigError* table = ConfigError::getInstance();
    if (!table) return &ConfigError::absentMessage;
    // The lambda keeps a bare pointer, so the table must outlive each lookup handed out.
    return [table](int code) { return table->getErrorMessage(code); };
}

AppServer* ClientSession::startServer() { return AppConnect::server(); }

AppServer* ClientSession::startServer(const std::string& newHost, int newPort) {
    host = newHost;
    port = newPort;
    return AppConnect::server();
}

int ClientSession::onRequest(unsigned short id, void* data) { return AppConnect::server()->sendRequest(id, data); }

void ClientSession::connectFail(bool fromSender) {
    logLine("connectFail (" + host + ":" + std::to_string(port) + ")");
    Player* player = Player::getInstance();
    if (fromSender) {
        player->reconnectError(0);
        return;
    }
    PlatformServices::ignorInteractionEvents(false, 0, true);
    if (player->gameState == kGameStateLogin) BIZInterface::getInstance()->onLogin();
    // The login state, after its onLogin call, still goes through this test; nothing returns in
    // between.
    if (player->gameState > kGameStateWelcome)
        response::hideLoading(response::runningLayer(), 0);
    else
        player->failToLogin(0);
}

// Two switches move together: the flag governs this session's logLine, the sink governs
// NetworkLog.
void ClientSession::setLogToFile(bool on) {
    logToFile = on ? 1 : 0;
    if (on)
        NetworkLog::setSink([](const std::string& line) { PlatformServices::logFile(line); });
    else
        NetworkLog::setSink(nullptr);
}

void ClientSession::logLine(const std::string& line) const {
    if (logToFile) PlatformServices::logFile(line);
}
