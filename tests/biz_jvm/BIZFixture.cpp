/*
 * Puts the bill interface between two ends that a test controls: a Java side that records calls
 * and fires callbacks, and a loopback HTTP server that answers the bill address. SetUp builds on
 * the login fixture, clears the singletons, then starts the server and writes its address into the
 * platform table. A test fires a callback, steps frames, and reads what reached either end through
 * javaCalls and requestsTo. TearDown goes the other way: Java threads first, then the HTTP client,
 * and only then the server it talks to.
 */
#include "BIZFixture.h"

#include "Config/TextTables.h"
#include "Platform/BIZInterface.h"
#include "Platform/JniBridge.h"
#include "System/Player/Player.h"
#include "System/Player/User.h"
#include "engine/HttpClient.h"
#include "engine/Settings.h"
#include "support/JavaControl.h"
#include "support/JvmEnvironment.h"

namespace biztest {

void BIZTest::SetUp() {
    logintest::LoginTest::SetUp();
    ASSERT_TRUE(support::JvmEnvironment::vm());
    // Being static, the registration runs once in the process, and later tests reuse its result.
    static const bool registered = registerBridgeNatives();
    ASSERT_TRUE(registered);
    support::JavaControl::reset();
    engine::Settings::destroyInstance();
    BIZInterface::destroyInstance();
    BIZInterface::getInstance()->getBillNoCallBack(0);
    // The server has to be up before the table is written, because the table holds its URL.
    http = std::make_unique<support::HttpTestServer>();
    writePlatformTable(http->url("/bill"));
    Player* player = Player::getInstance();
    player->playerId = kPlayerId;
    player->name = kPlayerName;
    User* user = User::getInstance();
    user->currentZoneId = kZoneId;
    user->accountId = kAccountId;
    // The built-in login server with port 7000 is taken to the one the update check named: here the
    // zone server, so that a return to the login flow never reaches whatever listens on port 7000.
    m_client->detectedHost = "127.0.0.1";
    m_client->detectedPort = m_zone.port();
}

void BIZTest::TearDown() {
    // Waits for Java threads first, so that none calls into objects destroyed below.
    support::JavaControl::awaitThreads();
    engine::HttpClient::destroyInstance();
    http.reset();
    ConfigBIZ::destroyInstance();
    BIZInterface::destroyInstance();
    logintest::LoginTest::TearDown();
}

// The type 2 item comes first and has a different bill address, so code that took the first item
// instead of looking for type 12 would miss the test server.
void BIZTest::writePlatformTable(const std::string& billAddress) {
    temp().write("writable/biz_c.xml",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><biz>"
                 "<item><type>2</type><title>t</title><appId>1</appId><appKey>k</appKey>"
                 "<updateURL>http://127.0.0.1/u</updateURL><BillNo>http://127.0.0.1/wrong</BillNo><BBS>0</BBS>"
                 "<appExt></appExt></item>"
                 "<item><type>12</type><title>t</title><appId>1</appId><appKey>k</appKey>"
                 "<updateURL>http://127.0.0.1/u</updateURL><BillNo>" +
                     billAddress + "</BillNo><BBS>0</BBS><appExt></appExt></item></biz></config>\n");
    ConfigBIZ::destroyInstance();
}

void BIZTest::fire(const std::string& callback, int arg) {
    support::JavaControl::fire(callback, arg);
    ASSERT_TRUE(support::JavaControl::awaitThreads());
    // Callbacks that went wrong on the Java thread leave a record containing "failed", which would
    // otherwise go unnoticed here.
    for (const std::string& f : support::JavaControl::firedCallbacks())
        EXPECT_EQ(f.find("failed"), std::string::npos) << f;
}

// Activity look-ups are left out, so tests can compare the remaining calls as an exact list.
std::vector<std::string> BIZTest::javaCalls() {
    std::vector<std::string> out;
    for (const std::string& c : support::JavaControl::calls())
        if (c != "getActivity()") out.push_back(c);
    return out;
}

void BIZTest::httpMarker() {
    bool done = false;
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(http->url("/marker"));
    request->setRequestType(engine::HttpRequest::Type::GET);
    // The flag lives on this stack frame and is captured by reference, so the method has to keep
    // stepping frames until the completion has set it.
    request->setResponseCallback(nullptr, [&done](engine::HttpClient*, engine::HttpResponse*) { done = true; });
    ASSERT_TRUE(engine::HttpClient::getInstance()->send(request));
    ASSERT_TRUE(pumpUntil([&] { return done; })) << "no answer to the marker request";
}

// Matches the exact path and keeps the order of arrival, so the marker's own requests do not show
// up among those for "/bill".
std::vector<support::HttpRecord> BIZTest::requestsTo(const std::string& path) const {
    std::vector<support::HttpRecord> out;
    for (const auto& r : http->requests())
        if (r.path == path) out.push_back(r);
    return out;
}

}  // namespace biztest
