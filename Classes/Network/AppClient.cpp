#include "Network/AppClient.h"

#include "Network/AppConnect.h"
#include "Network/NetworkLog.h"
#include "Platform/PlatformServices.h"

AppClient::AppClient() = default;

bool AppClient::init() { return true; }

AppServer* AppClient::startServer() { return AppConnect::server(); }

AppServer* AppClient::startServer(const std::string& newHost, int newPort) {
    host = newHost;
    port = newPort;
    return AppConnect::server();
}

void AppClient::connectFail(bool fromSender) {
    logLine("connectFail (" + host + ":" + std::to_string(port) + ")");
    if (!fromSender) PlatformServices::ignorInteractionEvents(false, 0, true);
}

void AppClient::resumeConnect(float) {}

void AppClient::setLogToFile(bool on) {
    logToFile = on ? 1 : 0;
    if (on)
        NetworkLog::setSink([](const std::string& line) { PlatformServices::logFile(line); });
    else
        NetworkLog::setSink(nullptr);
}

void AppClient::logLine(const std::string& line) const {
    if (logToFile) PlatformServices::logFile(line);
}
