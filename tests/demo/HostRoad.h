#pragma once
// The real host against a demo server of its own on loopback, logged in with the demo account: the
// host's whole log, and the check that its lines come in order.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "DemoServer.h"
#include "support/TempDir.h"

namespace hostroad {

struct S_HostRun {
    std::string log;
    int status = -1;  // the host's exit status (-1: it could not be started)
};

// Starts a demo server whose account password is `password`, runs the host for `seconds` with
// `arguments` added, and stops the server.
inline S_HostRun runAgainstDemo(const std::string& password, const std::string& arguments, int seconds) {
    S_HostRun run;
    demo::S_DemoSettings settings;
    settings.gamePort = 0;
    settings.updatePort = 0;
    settings.account = "demo";
    settings.password = password;
    demo::DemoServer server(settings);
    if (!server.start()) {
        run.log = "the demo server did not start";
        return run;
    }
    support::TempDir dir;
    const std::string command = "GAME_CLIENT_PASSWORD='" + password + "' " + GAME_CLIENT_BINARY + " --no-jvm --writable " +
                                dir.writable() + " --run-seconds " + std::to_string(seconds) + " --account demo " +
                                arguments + " --login 127.0.0.1:" + std::to_string(server.gamePort()) + " 2>&1";
    if (FILE* out = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> buf{};
        while (std::fgets(buf.data(), buf.size(), out)) run.log += buf.data();
        run.status = ::pclose(out);
    }
    server.stop();
    return run;
}

// Each step is found after the one before it; and no assertion box was raised.
inline void expectInOrder(const std::string& log, std::initializer_list<const char*> steps) {
    size_t at = 0;
    for (const char* step : steps) {
        const size_t found = log.find(step, at);
        ASSERT_NE(found, std::string::npos) << step << " missing or out of order\n" << log;
        at = found;
    }
    EXPECT_EQ(log.find("Assert error"), std::string::npos) << log;
}

}  // namespace hostroad
