#pragma once
// A fresh engine, writable directory and connection layer per test, a scripted game server on
// 127.0.0.1 that answers the handshake, and a stand-in for the response dispatcher that records
// every executed message and takes the handshake reply's handle (then sends the held requests).
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "support/EngineHarness.h"
#include "support/ScriptedPeer.h"
#include "support/TempDir.h"
#include "Network/AppClient.h"
#include "Network/AppConnect.h"
#include "Network/AppServer.h"
#include "Network/ClientConnect.h"
#include "Network/PacketManager.h"
#include "Protocol/Session/SessionMessages.h"

namespace conntest {

inline constexpr uint16_t kHandle = 7;
inline constexpr double kWallLimit = 10.0;

class ConnectionTest : public harness::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Steps one frame at a time until the predicate holds (wall-time limit).
    bool pumpUntil(const std::function<bool()>& done, double seconds = kWallLimit);
    // Waits on the real threads only, without stepping the engine.
    bool waitUntil(const std::function<bool()>& done, double seconds = kWallLimit);

    // Creates the sending side (connects and sends the handshake) and runs until the reply has
    // been executed.
    AppServer* connectAndShake();
    // Frames of one id the peer received, in order.
    std::vector<testpeer::ReceivedFrame> peerFrames(uint16_t id) const;
    size_t peerCount(uint16_t id) const { return peerFrames(id).size(); }
    // The test request 11023 with a text body (AppServer::sendTest).
    int sendText(const std::string& text);
    // The resume request 20004 (player id, role name) (AppServer::sendReconnect).
    int sendResume(int32_t playerId, const std::string& name);
    std::string logFile() const;

    static std::vector<uint16_t>& executed();
    static size_t executedCount(uint16_t id);

    std::unique_ptr<support::TempDir> m_dir;
    std::atomic<uint16_t> m_nextHandle{kHandle};
    testpeer::ScriptedPeer m_peer;
    ClientConnect* m_connect = nullptr;
    AppClient* m_client = nullptr;
};

}  // namespace conntest
