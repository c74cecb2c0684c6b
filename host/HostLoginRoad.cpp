#include "HostLoginRoad.h"
#include "HostNewPlayer.h"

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
#include "Platform/EditBoxAdditions.h"
#include "Process/LoginScene.h"
#include "Process/NewName.h"
#include "Network/ResponseHelpers.h"
#include "engine/Control.h"
#include "engine/Jni.h"
#include "engine/Touch.h"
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
int g_sdkUserAtScene = 0;    // the SDK user id to log in with once the login scene runs
std::string g_roleName;      // the name to give a new role in the role-name scene
bool g_confirmFirstHero = false;  // a named new role goes on to confirm its first hero

// What a player typing causes: began, the characters, ended with the return key.
void typeInto(engine::EditBox* box, const std::string& text) {
    box->openKeyboard();
    box->insertText(text);
    box->closeKeyboard(true);
}

// A layout selector of the scene, fired as its button would.
void fire(engine::SelectorResolver* scene, const char* selector) {
    if (engine::ControlHandler handler = scene->resolveSelector(selector))
        handler(nullptr, engine::kControlEventTouchUpInside);
}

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

// The own-account login through the form: account and password typed in, then "onLogin".
bool loginThroughForm(LoginScene* login, const std::string& account) {
    const char* password = ownPassword(account);
    if (!password) return true;  // nothing to log in with: the step is over
    EditBoxAdditions* accountBox = login->getEbAccount();
    EditBoxAdditions* passwordBox = login->getEbPassword();
    if (!accountBox || !passwordBox) {
        engine::log("road: the login form has no account or password box");
        return true;
    }
    typeInto(accountBox, account);
    typeInto(passwordBox, password);
    engine::log("road: login as %s", account.c_str());
    fire(login, "onLogin");
    return true;
}

bool handshakeDone() { return ClientConnect::getInstance()->sessionHandle() != 0; }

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
    engine::Scene* scene = LoginScene::scene();
    AppConnect::stopProcess();
    engine::Director::getInstance()->replaceScene(scene);
    AppConnect::resumeProcess();
    engine::log("road: connecting to %s:%d", host.c_str(), port);
    client->startServer();
    loginAtLoginScene(account);
}

void loginAtLoginScene(const std::string& account) {
    g_tracing = true;
    traceNetwork();
    // Without a password there is nothing to log in with: warn now, not at the login scene.
    if (ownPassword(account)) g_loginAtScene = account;
}

void sdkLoginAtLoginScene(int sdkUserId) {
    g_tracing = true;
    traceNetwork();
    g_sdkUserAtScene = sdkUserId;
}

void nameRoleAtNewName(const std::string& name) {
    g_tracing = true;
    traceNetwork();
    g_roleName = name;
    g_confirmFirstHero = true;
}

namespace {

// The login scene, running and shaken hands with its server, ready for a player.
LoginScene* readyLoginScene() {
    if (Player::getInstance()->gameState != kGameStateLogin || !handshakeDone()) return nullptr;
    LoginScene* login = response::running<LoginScene>();
    return login && login->isRunning() ? login : nullptr;
}

void tapStartScreen(int sdkUserId) {
    // The stand-in SDK answers its login with the user id, from a Java thread of its own.
    engine::jni::callVoid(engine::jni::staticMethod("standin/Control", "onCall", "(Ljava/lang/String;Ljava/lang/String;I)V"),
                          nullptr, std::string("initAndLoginGame"), std::string("sendLoginInfo"), sdkUserId);
    engine::log("road: the stand-in SDK answers initAndLoginGame with the demo user");
    engine::Director* director = engine::Director::getInstance();
    const engine::Size size = director->getWinSize();
    const engine::Point raw = director->getView()->designToRaw(engine::Point(size.width / 2, size.height / 2));
    engine::log("road: tapping the start screen");
    director->getTouchDispatcher()->touchBegan(0, raw);
    director->getTouchDispatcher()->touchEnded(0, raw);
}

// The role-name scene once the zone's answer is in: its indicator gone and the name box editable.
NewName* readyNewName() {
    if (Player::getInstance()->gameState != kGameStateNewName) return nullptr;
    NewName* naming = response::running<NewName>();
    if (!naming || !naming->isRunning() || naming->isLoadingShown()) return nullptr;
    EditBoxAdditions* box = naming->getEbName();
    return box && box->isEnabled() ? naming : nullptr;
}

}  // namespace

void traceLoginRoad() {
    if (!g_tracing) return;
    const Player* player = Player::getInstance();
    if (player->gameState != g_lastState) {
        engine::log("road: game state %d -> %d", static_cast<int>(g_lastState), static_cast<int>(player->gameState));
        g_lastState = player->gameState;
    }
    // The launch road ends in the login scene with the handshake done: log in there.
    if (!g_loginAtScene.empty()) {
        if (LoginScene* login = readyLoginScene()) {
            traceNetwork();  // the launch road has set the connection's own log sink since
            loginThroughForm(login, g_loginAtScene);
            g_loginAtScene.clear();
        }
    } else if (g_sdkUserAtScene != 0) {
        if (LoginScene* login = readyLoginScene(); login && login->isAcceptTouch()) {
            traceNetwork();
            tapStartScreen(g_sdkUserAtScene);
            g_sdkUserAtScene = 0;
        }
    }
    if (!g_roleName.empty()) {
        if (NewName* naming = readyNewName()) {
            engine::log("road: naming the new role");
            typeInto(naming->getEbName(), g_roleName);
            fire(naming, "onConfirm");
            g_roleName.clear();
        }
    } else if (g_confirmFirstHero && confirmFirstHeroIfShown()) {
        g_confirmFirstHero = false;
    }
    if (!g_entered && AppConnect::client()->online && player->gameState == kGameStateHometown) {
        g_entered = true;
        engine::log("road: entered the game as %s (%d), online", player->name.c_str(), player->playerId);
    }
}
