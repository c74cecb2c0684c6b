#include "HostLoginRoad.h"

#include <cstdlib>

#include "Network/AppClient.h"
#include "Network/AppConnect.h"
#include "Network/AppServer.h"
#include "Network/ClientConnect.h"
#include "Network/NetworkLog.h"
#include "Network/Packet.h"
#include "Process/LoginScene.h"
#include "System/Player/Player.h"
#include "System/Player/User.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace {

E_GameState g_lastState = kGameStateNone;
bool g_tracing = false;
bool g_entered = false;
std::string g_loginAtScene;  // the account to log in with once the login scene runs

void traceNetwork() {
    // The connection's own lines (frames sent and received) go to the host's log.
    NetworkLog::setSink([](const std::string& line) { engine::log("road: %s", line.c_str()); });
}

// The own-account login on the current connection; the password comes from the environment.
void sendOwnLogin(const std::string& account) {
    const char* password = std::getenv("GAME_CLIENT_PASSWORD");
    User* user = User::getInstance();
    user->accountName = account;
    user->password = password ? password : "";
    engine::log("road: login as %s", account.c_str());
    AppConnect::server()->sendLogin(account, user->password);
}

}  // namespace

bool parseHostPort(const std::string& text, std::string& host, int& port) {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
    char* end = nullptr;
    const long p = std::strtol(text.c_str() + colon + 1, &end, 10);
    if (!end || *end != '\0' || p <= 0 || p > 65535) return false;
    host = text.substr(0, colon);
    port = static_cast<int>(p);
    return true;
}

void startLoginRoad(const std::string& host, int port, const std::string& account) {
    g_tracing = true;
    traceNetwork();
    AppClient* client = AppConnect::client();
    client->host = host;
    client->port = port;
    LoginScene* login = LoginScene::layer();
    login->setState(kLoginStateLogin);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(login);
    AppConnect::stopProcess();
    engine::Director::getInstance()->replaceScene(scene);
    AppConnect::resumeProcess();
    engine::log("road: connecting to %s:%d", host.c_str(), port);
    client->startServer();
    sendOwnLogin(account);
}

void loginAtLoginScene(const std::string& account) {
    g_tracing = true;
    traceNetwork();
    g_loginAtScene = account;
}

void traceLoginRoad() {
    if (!g_tracing) return;
    const Player* player = Player::getInstance();
    if (player->gameState != g_lastState) {
        engine::log("road: game state %d -> %d", static_cast<int>(g_lastState), static_cast<int>(player->gameState));
        g_lastState = player->gameState;
    }
    // The launch road ends in the login scene with the handshake done: log in there.
    if (!g_loginAtScene.empty() && player->gameState == kGameStateLogin &&
        ClientConnect::getInstance()->sessionHandle() != 0) {
        traceNetwork();  // the launch road has set the connection's own log sink since
        sendOwnLogin(g_loginAtScene);
        g_loginAtScene.clear();
    }
    if (!g_entered && AppConnect::client()->online && player->gameState == kGameStateHometown) {
        g_entered = true;
        engine::log("road: entered the game as %s (%d), online", player->name.c_str(), player->playerId);
    }
}
