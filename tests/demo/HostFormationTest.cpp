// The host against the demo server on loopback: the HUD's formation button asks for the formations
// and the list reply opens the formation screen.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "DemoServer.h"
#include "support/TempDir.h"

namespace {

TEST(HostFormation, TheFormationButtonOpensTheFormationScreen) {
    demo::S_DemoSettings settings;
    settings.gamePort = 0;
    settings.updatePort = 0;
    settings.account = "demo";
    settings.password = "formation-road";
    demo::DemoServer server(settings);
    ASSERT_TRUE(server.start());

    support::TempDir dir;
    const std::string command = "GAME_CLIENT_PASSWORD='" + settings.password + "' " + GAME_CLIENT_BINARY +
                                " --writable " + dir.writable() + " --run-seconds 9 --account demo --tap ui:onFormation" +
                                " --login 127.0.0.1:" + std::to_string(server.gamePort()) + " 2>&1";
    FILE* out = ::popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string log;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), out)) log += buf.data();
    const int status = ::pclose(out);
    server.stop();
    EXPECT_EQ(status, 0) << log;

    const char* steps[] = {"game state 3 -> 7", "tap: ui onFormation", "Send message 20301", "Recv message 40301",
                           "panel: EmbattleLayer 1044", "panel: closed 1044"};
    size_t at = 0;
    for (const char* step : steps) {
        const size_t found = log.find(step, at);
        ASSERT_NE(found, std::string::npos) << step << " missing or out of order\n" << log;
        at = found;
    }
    EXPECT_EQ(log.find("Assert error"), std::string::npos) << log;
}

}  // namespace
