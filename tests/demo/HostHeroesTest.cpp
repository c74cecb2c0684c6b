// The host against the demo server on loopback: after entering the home city the client asks for its
// heroes and takes the demo's three heroes on five seats without a fault.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "DemoServer.h"
#include "support/TempDir.h"

namespace {

TEST(HostHeroes, TheHeroListArrivesAfterTheGameEntry) {
    demo::S_DemoSettings settings;
    settings.gamePort = 0;
    settings.updatePort = 0;
    settings.account = "demo";
    settings.password = "hero-road";
    demo::DemoServer server(settings);
    ASSERT_TRUE(server.start());

    support::TempDir dir;
    const std::string command = std::string("GAME_CLIENT_PASSWORD='hero-road' ") + GAME_CLIENT_BINARY + " --writable " +
                                dir.writable() + " --run-seconds 6 --account demo --login 127.0.0.1:" +
                                std::to_string(server.gamePort()) + " 2>&1";
    FILE* out = ::popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string log;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), out)) log += buf.data();
    const int status = ::pclose(out);
    server.stop();
    EXPECT_EQ(status, 0) << log;

    const char* steps[] = {"Send message 20201", "Recv message 40201", "game state 3 -> 7"};
    for (const char* step : steps) EXPECT_NE(log.find(step), std::string::npos) << step << " missing\n" << log;
    EXPECT_EQ(log.find("Assert error"), std::string::npos) << log;
}

}  // namespace
