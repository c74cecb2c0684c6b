/*
 * Prepares and clears the surroundings that the launch tests share, and supplies helpers for
 * scripting replies and reading records. Setup resets the shared singletons, starts a loopback
 * HTTP server and writes its address into the platform table, so the server must exist before the
 * table is written. A test then routes a reply line, runs frames until a condition holds and looks
 * at the recorded requests and Java calls. Teardown stops the scenes first and waits for
 * background work before it takes the server away.
 */
#include "LaunchFixture.h"

#include "Config/TextTables.h"
#include "Network/AppClient.h"
#include "Network/AppConnect.h"
#include "Network/ClientConnect.h"
#include "Network/Packet.h"
#include "Platform/HttpDownload.h"
#include "Platform/PlatformServices.h"
#include "Process/WelcomeScene.h"
#include "System/Player/Player.h"
#include "System/Player/User.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "support/JavaControl.h"
#include "support/RunUntil.h"
#include "support/Services.h"

namespace launchtest {


// Other fields, such as the delay and the truncation, keep their defaults, and callers set them on
// the returned value.
support::HttpReply reply(int status, const std::string& body) {
    support::HttpReply r;
    r.status = status;
    r.body = body;
    return r;
}

void LaunchTest::SetUp() {
    harness::EngineTest::SetUp();
    support::resetServices();
    support::JavaControl::reset();
    support::JavaControl::setStorageDirectory(temp().writable());
    support::JavaControl::setPackagePath(temp().packagePath());
    // Has to follow the storage directory set above, because the writable path is derived from it.
    PlatformServices::installFileLocations();
    // The count is shared by the whole process, so failures from an earlier test would otherwise
    // shorten the repetitions in this one.
    PlatformServices::resetNetworkFailureCount();
    engine::FileUtils::getInstance()->addSearchPath(GAME_RESOURCES_DIR);
    engine::Application::setCurrentLanguage(1);
    HttpDownload::getInstance()->reset();
    HttpDownload::getInstance()->setBaseAddress(HttpDownload::defaultBaseAddress());
    Player::getInstance()->gameState = kGameStateNone;
    WelcomeScene::loadingProgress().store(0);

    server = std::make_unique<support::HttpTestServer>();
    temp().write("writable/biz_c.xml",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><biz><item><type>2</type><title>t</title>"
                 "<appId>1</appId><appKey>k</appKey><updateURL>" +
                     server->url("/update") +
                     "</updateURL><BillNo>http://127.0.0.1/b</BillNo><BBS>0</BBS><appExt></appExt></item></biz></config>\n");
    // Drops the table already held in memory, so that the next use reads the file just written.
    ConfigBIZ::destroyInstance();

    AppConnect::purge();
    ClientConnect::getInstance()->init();
    // The client's own dispatcher: the handshake reply moves the welcome scene on.
    Packet::setResponseHandler(nullptr);
    ASSERT_TRUE(peer.start());
    peer.onFrame(20012, [](testpeer::ScriptedPeer& p, const testpeer::ReceivedFrame&) {
        p.send(40015, testpeer::BodyBuilder().u16(9), 9);
    });
    // Comes last, so that a test does not find calls made by the setup in its record.
    support::JavaControl::clearCalls();
}

void LaunchTest::TearDown() {
    engine::Director::getInstance()->reset();
    HttpDownload::getInstance()->reset();
    // Unzips write files in the background. The wait is limited to 20 seconds and its result is
    // ignored, so teardown goes on either way.
    support::runUntil([] { return HttpDownload::runningUnzips() == 0; }, 20);
    support::JavaControl::awaitThreads();
    AppConnect::purge();
    ClientConnect::getInstance()->init();
    Packet::setResponseHandler(nullptr);
    peer.stop();
    server.reset();
    ConfigBIZ::destroyInstance();
    engine::FileUtils::getInstance()->clearSearchPaths();
    harness::EngineTest::TearDown();
}

// Returns false when the time runs out, so callers have to check the result.
bool LaunchTest::pumpUntil(const std::function<bool()>& done, double seconds) {
    return support::runUntil(done, seconds, [] { harness::step(1); });
}

std::vector<std::string> LaunchTest::javaCalls(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& c : support::JavaControl::calls())
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
}

std::vector<support::HttpRecord> LaunchTest::checks() const {
    std::vector<support::HttpRecord> out;
    for (const auto& r : server->requests())
        if (r.path == "/update") out.push_back(r);
    return out;
}

std::string LaunchTest::replyLine(const std::string& version, const std::string& forced,
                                  const std::vector<std::pair<std::string, int>>& packages, int resourceNumber,
                                  const std::string& logAddress, const std::string& host, int port) {
    std::string line = version + "," + forced + ",http://store.example/app,http://res.example/base," +
                       "http://pay.example:8081/notify," + logAddress + "," + std::to_string(2 * packages.size());
    // The count before these pairs is in fields, not packages: two packages announce 4. An empty
    // log address still keeps its place between the commas.
    for (const auto& [address, size] : packages) line += "," + address + "," + std::to_string(size);
    line += "," + std::to_string(resourceNumber) + "," + host + "," + std::to_string(port) + ",http://reg.example/r\n";
    return line;
}

void LaunchTest::routeCheck(const std::string& body, int status) { server->route("/update", reply(status, body)); }

}  // namespace launchtest
