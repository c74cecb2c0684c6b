/*
 * Drives the SDK login, logout and payment steps, joining Java calls, HTTP requests and the game
 * connection. A payment needs a bill number: onExchange asks for one through onGetBillNo when none
 * is held, the HTTP answer is parsed and stored, and the caller has to call onExchange again.
 * After a payment result the number is discarded and a new one requested. An SDK logout goes
 * through logoutFromSDK, which writes the log-off to a live connection before that connection is
 * replaced or dropped, and then leads back to a login. The bill number is static, shared by the
 * whole process.
 */
#include "Platform/BIZInterface.h"

#include <cctype>
#include <chrono>
#include <climits>
#include <cstdio>
#include <thread>

#include "Config/TextTables.h"
#include "Network/AppServerLogin.h"
#include "Network/ClientSession.h"
#include "Network/AppConnect.h"
#include "Network/AppServer.h"
#include "Network/ClientConnect.h"
#include "Network/ResponseHelpers.h"
#include "Platform/HttpDownload.h"
#include "Platform/JniBridge.h"
#include "Platform/PlatformServices.h"
#include "Platform/SafeNames.h"
#include "System/Player/Player.h"
#include "System/Player/User.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/Settings.h"

namespace {

// The server check comes first, so the client connection is asked only when a server exists.
bool connectionUp() { return AppConnect::hasServer() && ClientConnect::getInstance()->connected(); }

// The base must not carry a query of its own, because a question mark is always added. Four ints
// of at most 11 characters and 33 characters of names make 77, well within the buffer.
std::string withQuery(const std::string& base, int gameId, int roleId, int zone, int accountId) {
    char query[160];
    std::snprintf(query, sizeof query, "?gameId=%d&roleId=%d&zone=%d&accountId=%d", gameId, roleId, zone, accountId);
    return base + query;
}

// An HTTP POST without body; false when the address is not a well-formed web address or the client
// refuses it.
bool postEmpty(const std::string& url, const char* tag, engine::Object* target, engine::HttpResponseCallback done) {
    if (!isSafeWebAddress(url)) {
        engine::log("BIZInterface: not a web address, nothing sent (%s)", tag);
        return false;
    }
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(url);
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setTag(tag);
    // Without a callback the request is sent and its answer goes unnoticed by the caller.
    if (done) request->setResponseCallback(target, std::move(done));
    return engine::HttpClient::getInstance()->send(request);
}

}  // namespace

// Sends the log-off and waits, at most `limit` seconds, until the send thread has written it: the
// connection is replaced or dropped right after, and bytes still in its ring would be lost. The ring
// is emptied before the socket write, so one more pass of the send thread after the ring is seen
// empty means the write has ended (the thread stays awake for several passes after a write).
void sendLogoffAndWait(double limit) {
    // Any result other than 1 means there is nothing to wait for.
    if (LoginRequests::get()->sendLogoff() != 1) return;
    using Clock = std::chrono::steady_clock;
    // One deadline covers both waits below, and the steady clock keeps it unaffected by changes to
    // the system time.
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(limit));
    ClientConnect* connection = ClientConnect::getInstance();
    // A true result means bytes are still waiting, despite what the name suggests.
    while (connection->writeDataFinish()) {
        if (Clock::now() >= end) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The count is taken only after the ring was seen empty. Taken earlier, a pass that ended
    // before the ring was emptied could be mistaken for the end of the write.
    const unsigned long passes = AppServer::sendThreadPasses();
    // Ends when the send thread sleeps, when its pass count changes, or at the deadline, whichever
    // is first.
    while (AppServer::sendThreadAwake() && AppServer::sendThreadPasses() == passes && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Without a settings store both addresses fall back to the built-in ones, so the call succeeds
// either way.
bool BIZInterface::init() {
    if (engine::Settings* settings = engine::Settings::getInstance()) {
        notifyAddress = settings->getString(kKeyNotifyAddress, kDefaultNotifyAddress);
        defaultLoginServer = settings->getString(kKeyLoginServer, ClientSession::kDefaultLoginHost);
    } else {
        notifyAddress = kDefaultNotifyAddress;
        defaultLoginServer = ClientSession::kDefaultLoginHost;
    }
    return true;
}

void BIZInterface::initBIZ() { engine::log("-------> BIZInterface::initBIZ"); }

void BIZInterface::onLogin() {
    state = kBIZStateLogin;
    loginGameJNI();
    engine::log("loginGameJNI......");
}

void BIZInterface::logOffPlatform() {
    ++logOffs;
    logoutSDKJNI();
}

void BIZInterface::onBIZCenter() { DKLogoff(); }

void BIZInterface::onLogOff() { Player::getInstance()->reconnectError(0); }

void BIZInterface::onGetBillNo() {
    state = kBIZStateBillNo;
    // Cleared before the request goes out, so onExchange cannot start a payment with the previous
    // number while the answer is pending or if it fails.
    s_billNo = 0;
    // Without a configuration the address consists of the query alone, with no scheme or host.
    const std::string base = ConfigBIZ::getInstance() ? ConfigBIZ::getInstance()->getBillNoURL(kPlatformType) : "";
    User* user = User::getInstance();
    const std::string url =
        withQuery(base, gameId, Player::getInstance()->playerId, user->currentZoneId, user->accountId);
    engine::log("billnoURL =%s", url.c_str());
    postEmpty(url, "Tag_BillNo", response::runningLayer(),
              [](engine::HttpClient* c, engine::HttpResponse* r) { BIZInterface::getInstance()->onBillNoAnswer(c, r); });
}

void BIZInterface::onBillNoAnswer(engine::HttpClient*, engine::HttpResponse* response) {
    // A failed answer leaves the number untouched, and as long as it is 0 the next onExchange asks
    // again.
    if (!response || !response->isSucceed()) return;
    getBillNoCallBack(parseBillNo(response->getResponseData()));
}

// Text after the digits is ignored: " 42abc" gives 42. A negative number such as "-7" is returned
// as it is, but onExchange treats it like a missing one.
int BIZInterface::parseBillNo(const std::string& body) {
    size_t i = 0;
    while (i < body.size() && std::isspace(static_cast<unsigned char>(body[i]))) ++i;
    bool negative = false;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) negative = body[i++] == '-';
    long long value = 0;
    bool any = false;
    for (; i < body.size() && std::isdigit(static_cast<unsigned char>(body[i])); ++i) {
        any = true;
        value = value * 10 + (body[i] - '0');
        // Testing after each digit keeps the sum far from overflowing, however long the body is.
        // The bound is one above INT_MAX so that "-2147483648" still gets through; the range check
        // below then turns down the positive 2147483648.
        if (value > static_cast<long long>(INT_MAX) + 1) return 0;
    }
    if (!any) return 0;
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN) return 0;
    return static_cast<int>(value);
}

int BIZInterface::onExchange(double amount) {
    // The payment is not remembered: once the number has arrived, the caller must call again with
    // the amount.
    if (s_billNo <= 0) {
        onGetBillNo();
        return kBillNoPending;
    }
    state = kBIZStatePay;
    char price[64];
    std::snprintf(price, sizeof price, "%.2lf", amount);
    char product[64];
    // Ten coins per currency unit, with fractions cut off: an amount of 6 gives the price "6.00"
    // and 60 coins, while 0.25 gives 2 coins.
    std::snprintf(product, sizeof product, "%i金币", static_cast<int>(amount * 10));
    Player* player = Player::getInstance();
    // The bill number is still held after this call; payResultCallBack replaces it by way of
    // onGetBillNo.
    PlatformServices::startPay(s_billNo, price, "金币", product, notifyAddress, player->playerId, player->name);
    return 0;
}

void BIZInterface::getBillNoCallBack(int number) { s_billNo = number; }

// Takes no outcome, so a failed or cancelled payment reported here also uses up its bill number.
void BIZInterface::payResultCallBack() {
    onGetBillNo();
    response::hideLoading(response::findSearched(kTagIAPLayer), 0);
}

// In any game state other than login, closing the page has no effect.
void BIZInterface::closePageViewCallBack() {
    if (Player::getInstance()->gameState == kGameStateLogin) onLogin();
}

void BIZInterface::submitGameInfo(int kind, const std::string& roleName, int level, int zone,
                                  const std::string& zoneName) {
    submitGameInfoJNI(kind, roleName, level, zone, zoneName);
}

void BIZInterface::setVerifyInfo(int kind, const std::string& text) { setGameInfoJNI(kind, text); }

void BIZInterface::showSDKToolBar() { showSDKToolBarJNI(); }

void BIZInterface::hideSDKToolBar() { hideSDKToolBarJNI(); }

void BIZInterface::checkAddiction() { checkAddictionSDKJNI(); }

void BIZInterface::registBIZPlatform() {
    if (registAddress.empty()) return;
    User* user = User::getInstance();
    // The platform is appended with an ampersand because withQuery has already opened the query.
    const std::string url =
        withQuery(registAddress, gameId, Player::getInstance()->playerId, user->currentZoneId, user->accountId) +
        "&platform=" + std::to_string(kPlatformType);
    postEmpty(url, "BIZRegist", nullptr, nullptr);
}

void BIZInterface::logOffCallBack() { onLogOff(); }

// Splits first on the game state, then, on the login screen only, on the form of the call. Outside
// that screen callbackForm makes no difference.
void BIZInterface::logoutFromSDK(bool callbackForm) {
    Player* player = Player::getInstance();
    if (player->gameState == kGameStateLogin) {
        response::hideLoading(response::runningLayer(), 0);
        if (callbackForm) {
            if (connectionUp()) {
                // Has to precede the reconnect, which replaces the connection whose ring holds the
                // log-off. With no live connection both steps are skipped and the SDK login starts
                // directly.
                sendLogoffAndWait(kLogoffWriteLimit);
                AppConnect::session()->reconnect(defaultLoginServer, ClientSession::kDefaultLoginPort, true);
            }
            onLogin();
        } else {
            AppConnect::stopConnect();
            loginSdkJNI();
        }
        // The login screen is already showing, so the teardown below is left out and the
        // downloader and HTTP client stay as they are.
        return;
    }
    // The session is marked offline before the wait, which can hold this thread for up to
    // kLogoffWriteLimit, one second.
    AppConnect::session()->online = 0;
    // Held while disconnected, a log-off would go out on the next session instead: only a live
    // connection gets it.
    if (connectionUp()) sendLogoffAndWait(kLogoffWriteLimit);
    HttpDownload::getInstance()->reset();
    engine::HttpClient::destroyInstance();
    // Comes last, when the log-off has had its chance to leave and the download and HTTP state is
    // gone.
    player->failToLogin(0);
}
