// The host's HUD taps against the demo server on loopback: the opened functions arrive at entry, and
// the HUD's speed-up button asks for the queues and opens the queue list.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "DemoServer.h"
#include "support/TempDir.h"

namespace {

std::string runClient(const demo::DemoServer& server, const std::string& password, const std::string& taps,
                      int& status) {
    support::TempDir dir;
    const std::string command = "GAME_CLIENT_PASSWORD='" + password + "' " + GAME_CLIENT_BINARY + " --writable " +
                                dir.writable() + " --run-seconds 9 --account demo --tap " + taps +
                                " --login 127.0.0.1:" + std::to_string(server.gamePort()) + " 2>&1";
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) {
        status = -1;
        return {};
    }
    std::string log;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), out)) log += buf.data();
    status = ::pclose(out);
    return log;
}

TEST(HostHud, TheSpeedUpButtonAsksForTheQueuesAndOpensTheQueueList) {
    demo::S_DemoSettings settings;
    settings.gamePort = 0;
    settings.updatePort = 0;
    settings.account = "demo";
    settings.password = "hud-road";
    demo::DemoServer server(settings);
    ASSERT_TRUE(server.start());
    int status = 0;
    const std::string log = runClient(server, settings.password, "ui:onSpeedUp", status);
    server.stop();
    EXPECT_EQ(status, 0) << log;

    const char* steps[] = {"Recv message 40007",      "game state 3 -> 7",           "tap: ui onSpeedUp",
                           "Send message 20114",      "Recv message 40115",          "panel: StateArrayLayer 1042",
                           "panel: closed 1042"};
    size_t at = 0;
    for (const char* step : steps) {
        const size_t found = log.find(step, at);
        ASSERT_NE(found, std::string::npos) << step << " missing or out of order\n" << log;
        at = found;
    }
    EXPECT_EQ(log.find("Assert error"), std::string::npos) << log;
}

TEST(HostHud, AnUnknownSelectorIsLoggedAndPressesNothing) {
    demo::S_DemoSettings settings;
    settings.gamePort = 0;
    settings.updatePort = 0;
    settings.account = "demo";
    settings.password = "hud-road-2";
    demo::DemoServer server(settings);
    ASSERT_TRUE(server.start());
    int status = 0;
    const std::string log = runClient(server, settings.password, "ui:onNothing", status);
    server.stop();
    EXPECT_EQ(status, 0) << log;
    EXPECT_NE(log.find("tap: no button onNothing"), std::string::npos) << log;
    EXPECT_EQ(log.find("Send message 20114"), std::string::npos) << log;
}

}  // namespace
