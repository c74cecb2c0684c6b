#pragma once
// The login fixture (scripted login, zone and game servers, the real dispatcher) plus the Java side,
// a loopback HTTP server named as platform 12's bill address, a known player and account, and the
// zone server standing in for the built-in login server (address 127.0.0.1, port 7000).
#include <memory>
#include <string>
#include <vector>

#include "LoginFixture.h"
#include "support/HttpTestServer.h"

namespace biztest {

inline constexpr int kPlayerId = 1001;
inline constexpr const char* kPlayerName = "名字";
inline constexpr int kZoneId = 5;
inline constexpr int kAccountId = 77;

class BIZTest : public logintest::LoginTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the platform table with platform 12's bill address (and reloads it on next use).
    void writePlatformTable(const std::string& billAddress);
    // Runs an exported native on a Java thread and waits for that thread; the work is then queued.
    static void fire(const std::string& callback, int arg = 0);
    // The Java calls recorded since the last clear, without the activity look-ups.
    static std::vector<std::string> javaCalls();
    // Sends a GET to the HTTP server and steps frames until its completion has run: every request
    // sent before it has been answered and its completion run by then.
    void httpMarker();
    std::vector<support::HttpRecord> requestsTo(const std::string& path) const;

    std::unique_ptr<support::HttpTestServer> http;
};

}  // namespace biztest
