#pragma once
// A fresh engine, writable directory, settings store, downloader and Java side per test; the
// shipped layouts on the search path; a loopback update server named by the platform table; and a
// scripted game server that answers the handshake, whose reply the client's own dispatcher handles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/EngineHarness.h"
#include "support/HttpTestServer.h"
#include "support/ScriptedPeer.h"

namespace launchtest {

class LaunchTest : public harness::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Steps frames until the predicate holds (wall-time limit).
    bool pumpUntil(const std::function<bool()>& done, double seconds = 20);
    // Java calls recorded since the last clear whose text starts with `prefix`.
    std::vector<std::string> javaCalls(const std::string& prefix) const;
    // Requests the update server got for its check path.
    std::vector<support::HttpRecord> checks() const;
    // The reply line for the update check (also used by routeCheck).
    static std::string replyLine(const std::string& version, const std::string& forced,
                                 const std::vector<std::pair<std::string, int>>& packages, int resourceNumber,
                                 const std::string& logAddress = "", const std::string& host = "127.0.0.1",
                                 int port = 7000);
    void routeCheck(const std::string& body, int status = 200);

    std::unique_ptr<support::HttpTestServer> server;
    testpeer::ScriptedPeer peer;
};

support::HttpReply reply(int status, const std::string& body);

}  // namespace launchtest
