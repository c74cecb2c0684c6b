#include "HostLoginRoad.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "Config/ConfigPreload.h"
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
#include "engine/FileUtils.h"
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

// The own account's password comes from the environment only. Without one (unset or empty) there
// is no login: the caller stops, and the user is told once on stderr.
const char* ownPassword(const std::string& account) {
    const char* password = std::getenv("GAME_CLIENT_PASSWORD");
    if (password && *password) return password;
    static bool warned = false;
    if (!warned) {
        warned = true;
        std::fprintf(stderr, "game-client: GAME_CLIENT_PASSWORD is not set: not logging in as %s\n", account.c_str());
    }
    return nullptr;
}

// The own-account login on the current connection.
void sendOwnLogin(const std::string& account) {
    const char* password = ownPassword(account);
    if (!password) return;
    User* user = User::getInstance();
    user->accountName = account;
    user->password = password;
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

void loadTablesForLogin(const std::string& resourcesDir) {
    namespace fs = std::filesystem;
    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    std::error_code ec;
    int copied = 0;
    for (fs::directory_iterator it(fs::path(resourcesDir) / "tables", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!it->is_regular_file(ec)) continue;
        std::error_code copyError;
        if (fs::copy_file(it->path(), writable + name, fs::copy_options::skip_existing, copyError)) ++copied;
        else if (copyError) engine::log("road: cannot copy the table %s: %s", name.c_str(), copyError.message().c_str());
    }
    if (ec) engine::log("road: cannot read the tables of %s: %s", resourcesDir.c_str(), ec.message().c_str());
    engine::log("road: %d tables copied from %s/tables", copied, resourcesDir.c_str());
    preloadConfig();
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
    // Without a password there is nothing to log in with: warn now, not at the login scene.
    if (ownPassword(account)) g_loginAtScene = account;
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
