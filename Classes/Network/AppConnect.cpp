/*
 * Holds the client and the server as two objects built on first use and kept until purge, plus one
 * flag that is stored and read here but acted on elsewhere. Asking for the server may open a
 * connection, so code that only wants to know whether one exists asks hasServer.
 */
#include "Network/AppConnect.h"

#include "Network/AppClient.h"
#include "Network/AppServer.h"
#include "Network/ClientConnect.h"

namespace {
AppClient* g_client = nullptr;
AppServer* g_server = nullptr;
bool g_processing = true;
}  // namespace

AppClient* AppConnect::client() {
    if (!g_client) {
        g_client = new AppClient();
        g_client->init();
    }
    return g_client;
}

ClientSession* AppConnect::session() { return client(); }

AppServer* AppConnect::server() {
    if (!g_server) {
        // Stored before init runs: connecting sends the handshake, which reaches back here.
        g_server = new AppServer();
        g_server->init();
    }
    return g_server;
}

bool AppConnect::hasServer() { return g_server != nullptr; }

void AppConnect::stopConnect() {
    if (g_client) {
        g_client->online = 0;
        g_client->reconnectCount = 0;
    }
    if (g_server) g_server->stopConnect(true, kConnectAll, true);
}

bool AppConnect::processing() { return g_processing; }
void AppConnect::stopProcess() { g_processing = false; }
void AppConnect::resumeProcess() { g_processing = true; }

void AppConnect::purge() {
    if (g_server) {
        AppServer* server = g_server;
        // The pointer is cleared before the teardown, so hasServer() is already false while the
        // connections close. The client goes second because closing may still reach session().
        g_server = nullptr;
        server->stopConnect(true, kConnectAll, true);
        server->release();
    }
    if (g_client) {
        AppClient* client = g_client;
        g_client = nullptr;
        client->setLogToFile(false);
        client->release();
    }
    g_processing = true;
}
