/*
 * Builds and tears down the connection environment the tests share. SetUp resets the connection
 * layer, installs a recording response handler, starts the peer and points the client at its port.
 * The first AppConnect::server() call then connects, so host and port must be set before it. The
 * peer's handshake reply is executed during engine steps and reaches recordAndHandle, which stores
 * the handle and releases the held requests.
 */
#include "ConnectionFixture.h"

#include <chrono>
#include <thread>

#include "support/RunUntil.h"
#include "Network/Packet.h"
#include "engine/Log.h"

namespace conntest {

namespace {

// Lives outside the fixture because the response handler is a plain function pointer and cannot
// carry a fixture object.
std::vector<uint16_t> g_executed;

// Stand-in for the dispatcher: records the id; the handshake reply takes the handle from its
// body and sends the held requests, as the session handler does.
void recordAndHandle(Packet* message) {
    g_executed.push_back(message->receivedId);
    if (message->receivedId == 40015 || message->receivedId == 20012) {
        auto* reply = dynamic_cast<PacketGetHandle*>(message);
        if (!reply) return;
        ClientConnect* connect = ClientConnect::getInstance();
        MessageFrame& frame = connect->frame();
        // A handle of -1 means no session, so it never overwrites the last real one.
        if (frame.sessionHandle != -1) frame.previousHandle = frame.sessionHandle;
        // Has to be set before sendSavedPacket, since requests are held as long as no handle is
        // known.
        frame.sessionHandle = reply->sessionHandle;
        connect->sendSavedPacket();
    }
}

}  // namespace

std::vector<uint16_t>& ConnectionTest::executed() { return g_executed; }

size_t ConnectionTest::executedCount(uint16_t id) {
    size_t n = 0;
    for (uint16_t e : g_executed) n += e == id;
    return n;
}

void ConnectionTest::SetUp() {
    harness::EngineTest::SetUp();
    m_dir = std::make_unique<support::TempDir>();
    AppConnect::purge();
    m_connect = ClientConnect::getInstance();
    m_connect->init();
    m_connect->setConnectTimeoutMs(ClientConnect::kConnectTimeoutMs);
    g_executed.clear();
    Packet::setResponseHandler(&recordAndHandle);
    ASSERT_TRUE(m_peer.start());
    // Every session gets a handle of its own: 7, then 8, ...
    m_nextHandle = kHandle;
    m_peer.onFrame(20012, [this](testpeer::ScriptedPeer& peer, const testpeer::ReceivedFrame&) {
        const uint16_t handle = m_nextHandle.fetch_add(1);
        peer.send(40015, testpeer::BodyBuilder().u16(handle), handle);
    });
    m_client = AppConnect::client();
    m_client->host = "127.0.0.1";
    m_client->port = m_peer.port();
}

void ConnectionTest::TearDown() {
    // The client side goes first, while the peer and the directory it logs to still exist.
    AppConnect::purge();
    m_connect->init();
    Packet::setResponseHandler(nullptr);
    m_peer.stop();
    m_dir.reset();
    harness::EngineTest::TearDown();
}

bool ConnectionTest::pumpUntil(const std::function<bool()>& done, double seconds) {
    return support::runUntil(done, seconds, [] { harness::step(1); });
}

bool ConnectionTest::waitUntil(const std::function<bool()>& done, double seconds) {
    // Executes no messages, so a condition on executedCount would only time out here; use
    // pumpUntil for that.
    return support::runUntil(done, seconds, [] {});
}

AppServer* ConnectionTest::connectAndShake() {
    AppServer* server = AppConnect::server();
    EXPECT_TRUE(m_connect->connected());
    // Counts replies since SetUp, so a second call in one test would not wait for a new one.
    EXPECT_TRUE(pumpUntil([&] { return executedCount(40015) >= 1; })) << "no handshake reply";
    return server;
}

std::vector<testpeer::ReceivedFrame> ConnectionTest::peerFrames(uint16_t id) const {
    std::vector<testpeer::ReceivedFrame> out;
    for (const auto& f : m_peer.frames())
        if (f.header.id == id) out.push_back(f);
    return out;
}

int ConnectionTest::sendText(const std::string& text) { return AppConnect::server()->sendTest(text); }

int ConnectionTest::sendResume(int32_t playerId, const std::string& name) {
    return AppConnect::server()->sendReconnect(playerId, name);
}

std::string ConnectionTest::logFile() const { return m_dir->read("writable/log.txt"); }

}  // namespace conntest
