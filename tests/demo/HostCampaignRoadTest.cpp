// The host's --campaign road against the demo server on loopback: from the home city through the
// campaign map, the stage list and the stage detail to the stage battle and its record.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "DemoServer.h"
#include "support/TempDir.h"

namespace {

TEST(HostCampaignRoad, LogsEachStepFromHomeToTheStageBattle) {
    demo::S_DemoSettings settings;
    settings.gamePort = 0;
    settings.updatePort = 0;
    settings.account = "demo";
    settings.password = "campaign-road";
    demo::DemoServer server(settings);
    ASSERT_TRUE(server.start());

    support::TempDir dir;
    const std::string command = std::string("GAME_CLIENT_PASSWORD='campaign-road' ") + GAME_CLIENT_BINARY +
                                " --writable " + dir.writable() + " --run-seconds 15 --account demo --campaign --login 127.0.0.1:" +
                                std::to_string(server.gamePort()) + " 2>&1";
    FILE* out = ::popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string log;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), out)) log += buf.data();
    const int status = ::pclose(out);
    server.stop();
    EXPECT_EQ(status, 0) << log;

    // In this order: each request, its reply, each scene and tap.
    const char* steps[] = {"game state 3 -> 7",
                           "road: campaign: asking for the campaigns",
                           "Send message 21008",
                           "Recv message 41010",
                           "game state 7 -> 8",
                           "road: campaign: scene CampaignScene",
                           "road: campaign: tap campaign 1",
                           "road: campaign: tap stage 101",
                           "Send message 22401",
                           "Send message 21005",
                           "Recv message 42401",
                           "Recv message 41005",
                           "road: campaign: detail of stage 101",
                           "road: campaign: tap battle",
                           "Send message 21003",
                           "Recv message 40401",
                           "Recv message 41003",
                           "Recv message 41006",
                           "Recv message 41013"};
    size_t at = 0;
    for (const char* step : steps) {
        const size_t found = log.find(step, at);
        ASSERT_NE(found, std::string::npos) << step << " missing or out of order\n" << log;
        at = found;
    }
    // The battle starts once the record is in; the receive thread logs the later replies, so their
    // lines may come before or after the state change.
    const size_t record = log.find("Recv message 40401");
    EXPECT_NE(log.find("game state 8 -> 9", record), std::string::npos) << log;
    EXPECT_EQ(log.find("Assert error"), std::string::npos) << log;
}

}  // namespace
