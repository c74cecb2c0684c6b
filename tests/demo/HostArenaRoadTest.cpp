// The host's arena tap against the demo server on loopback: the groups arrive at entry, the arena
// building asks for the figures and the reply opens the arena panel.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "DemoServer.h"
#include "support/TempDir.h"

namespace {

TEST(HostArenaRoad, TheArenaSiteOpensTheArena) {
    demo::S_DemoSettings settings;
    settings.gamePort = 0;
    settings.updatePort = 0;
    settings.account = "demo";
    settings.password = "arena-road";
    demo::DemoServer server(settings);
    ASSERT_TRUE(server.start());

    support::TempDir dir;
    const std::string command = std::string("GAME_CLIENT_PASSWORD='arena-road' ") + GAME_CLIENT_BINARY +
                                " --writable " + dir.writable() + " --run-seconds 9 --account demo --tap 121 --login 127.0.0.1:" +
                                std::to_string(server.gamePort()) + " 2>&1";
    FILE* out = ::popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string log;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), out)) log += buf.data();
    const int status = ::pclose(out);
    server.stop();
    EXPECT_EQ(status, 0) << log;

    const char* steps[] = {"Recv message 43006", "scene: HometownScene", "tap: site 121", "Send message 23001",
                           "Recv message 43001", "panel: ArenaLayer 1106"};
    size_t at = 0;
    for (const char* step : steps) {
        const size_t found = log.find(step, at);
        ASSERT_NE(found, std::string::npos) << step << " missing or out of order\n" << log;
        at = found;
    }
    EXPECT_EQ(log.find("Assert error"), std::string::npos) << log;
}

}  // namespace
