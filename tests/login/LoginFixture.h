#pragma once
// A fresh engine, models and connection layer per test, with the real dispatcher, and three scripted
// servers on 127.0.0.1: the account login server, a zone's server and the game server. Each answers
// the handshake with a handle of its own; the tests script the rest.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Network/AppClient.h"
#include "Network/AppConnect.h"
#include "Network/AppServer.h"
#include "Network/ClientConnect.h"
#include "support/EngineHarness.h"
#include "support/ScriptedPeer.h"

namespace logintest {

using testpeer::BodyBuilder;
using testpeer::ReceivedFrame;
using testpeer::ScriptedPeer;
using Bytes = std::vector<uint8_t>;
// Requests as the server received them: id and body, in order.
using Sent = std::vector<std::pair<uint16_t, Bytes>>;

inline constexpr uint16_t kLoginHandle = 11;
inline constexpr uint16_t kZoneHandle = 21;
inline constexpr uint16_t kGameHandle = 31;
inline constexpr double kWallLimit = 15.0;

// The body of a zone record.
void zoneRecord(BodyBuilder& b, int32_t id, const std::string& text, const std::string& name, const std::string& host,
                int32_t port, int32_t state);
// The 31 fields of the player-info push, with recognisable values.
BodyBuilder playerInfoBody(int32_t playerId, const std::string& name);

// One request sender's row in a byte table: what it is, the id it must send, the call, the body.
struct SenderCase {
    const char* what;
    uint16_t id;
    std::function<int()> send;
    Bytes body;
};

class LoginTest : public harness::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Steps one frame (then lets the I/O threads run for `pace`) until the predicate holds.
    bool pumpUntil(const std::function<bool()>& done, double seconds = kWallLimit,
                   std::chrono::microseconds pace = std::chrono::microseconds(15000));
    // Waits on wall time only (the engine does not move).
    bool waitUntil(const std::function<bool()>& done, double seconds = kWallLimit);
    // Steps the engine clock by `seconds` in frames of the director's interval.
    void stepSeconds(double seconds);

    // Connects to the login server and runs until its handshake reply has been executed.
    void connectToLogin();
    uint16_t sessionHandle() const { return static_cast<uint16_t>(ClientConnect::getInstance()->sessionHandle()); }
    // The handle each server gave its latest session (every handshake gets a new one).
    uint16_t loginHandle() const { return m_loginHandle; }
    uint16_t zoneHandle() const { return m_zoneHandle; }
    uint16_t gameHandle() const { return m_gameHandle; }

    static std::vector<ReceivedFrame> framesOf(const ScriptedPeer& peer, uint16_t id);
    static std::vector<uint16_t> idsOf(const ScriptedPeer& peer);
    // Asserts the frame as the client must write it: its id, the body bytes, the announced length,
    // result 0, flag 1, the sent session handle and the check word.
    static void expectFrame(const ReceivedFrame& frame, uint16_t id, const Bytes& body);

    // Sends a request no scripted server answers (the zone list, id kMarkerId) on the current
    // connection, whose session must be established (else the request waits for a new handshake),
    // and waits until `peer` has it. Frames go out in the order they were queued, so a
    // frame still missing then was never sent before it: absence without waiting on the wall clock.
    static constexpr uint16_t kMarkerId = 30005;
    void sendMarker(ScriptedPeer& peer);
    // The requests that reached the game server since the last call (a marker waited for first),
    // heartbeats, handshakes and markers left out; the server's record of them is cleared.
    Sent sent();
    // Runs every sender (each must report one frame sent), then checks on the game server that each
    // id came exactly once with its body, in the table's order.
    void expectSenders(const std::vector<SenderCase>& cases);

    // Connects to the game server and runs until its handshake reply has been executed.
    void connectToGame();
    // Runs the pushes, then a marker push from the game server, and runs until the marker was
    // handled: every frame pushed before it has been dispatched by then.
    void deliver(const std::function<void()>& pushes);
    // The channel SDK logins started since the log was last cleared (each logs its start).
    static int sdkLoginsLogged();
    // Floating tip texts under a node.
    static std::vector<std::string> tipsOn(engine::Node* node);

    // Pushes a frame to the client under the peer's handle.
    static void push(ScriptedPeer& peer, uint16_t id, const BodyBuilder& body, uint16_t handle, uint16_t result = 0);

    ScriptedPeer m_login;
    ScriptedPeer m_zone;
    ScriptedPeer m_game;
    AppClient* m_client = nullptr;
    std::atomic<uint16_t> m_loginHandle{kLoginHandle};
    std::atomic<uint16_t> m_zoneHandle{kZoneHandle};
    std::atomic<uint16_t> m_gameHandle{kGameHandle};
    int m_marker = 0;
};

}  // namespace logintest
