// The desktop host, started with --login against scripted servers, logs the road from the handshake
// to the game entry; its start-up refusals (no Java part, no password) are plain on stderr.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/ScriptedPeer.h"
#include "support/TempDir.h"

namespace {

using testpeer::BodyBuilder;
using testpeer::ReceivedFrame;
using testpeer::ScriptedPeer;

struct S_HostRun {
    int status = -1;
    std::string out;  // stdout: the client's log
    std::string err;  // stderr
};

// Runs the host binary on the writable directory of `dir`; `env` goes before the command
// ("NAME=value", "env -u NAME"), `args` after the writable directory.
S_HostRun runHost(const support::TempDir& dir, const std::string& env, const std::string& args) {
    S_HostRun run;
    const std::string command = env + " " + GAME_CLIENT_BINARY + " --no-jvm --writable " + dir.writable() + " " + args +
                                " 2>" + dir.path() + "host-stderr.txt";
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return run;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), out)) run.out += buf.data();
    run.status = ::pclose(out);
    run.err = dir.read("host-stderr.txt");
    return run;
}

bool exitedWith(const S_HostRun& run, int code) { return WIFEXITED(run.status) && WEXITSTATUS(run.status) == code; }

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

TEST(HostTest, LoginOptionLogsTheRoadToTheGame) {
    ScriptedPeer login, zone, game;
    ASSERT_TRUE(login.start());
    ASSERT_TRUE(zone.start());
    ASSERT_TRUE(game.start());
    const std::pair<ScriptedPeer*, uint16_t> shakes[] = {{&login, 11}, {&zone, 21}, {&game, 31}};
    for (auto [peer, handle] : shakes)
        peer->onFrame(20012, [handle = handle](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(40015, BodyBuilder().u16(handle), handle);
        });
    login.onFrame(30002, [&](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(50002, BodyBuilder().i32(901).str("hostuser"), 11);
        p.send(50004,
               BodyBuilder().i32(0).i32(0).i32(1).i32(1).str("z").str("Zone").str("127.0.0.1").i32(zone.port()).i32(1),
               11);
    });
    zone.onFrame(30101, [](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(50101, BodyBuilder().i32(2).i32(5001).str("Hero"), 21);
    });
    zone.onFrame(30103, [&](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(50103, BodyBuilder().i32(1).i32(1).str("127.0.0.1").i32(game.port()).i32(0), 21);
    });
    game.onFrame(20003, [](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(40002, BodyBuilder(), 31);
        p.send(40005, BodyBuilder().i32(1).i16(999), 31);
        BodyBuilder info;
        info.i32(5001).str("Hero");
        for (int i = 0; i < 19; ++i) info.i32(i);
        info.i16(0).i32(0).i32(0).i32(0).i16(100).i32(10002).i32(0).i32(0).i32(0).i32(0);
        p.send(40001, info, 31);
    });
    game.onFrame(21806, [](ScriptedPeer& p, const ReceivedFrame&) { p.send(41806, BodyBuilder().i32(0), 31); });

    support::TempDir dir;
    // A table the writable directory already holds (an earlier run's, an update's) is the one loaded.
    const std::string ownErrors = "<errordes><item code=\"1\" des=\"own\"/></errordes>";
    dir.write("writable/errordes.xml", ownErrors);
    const S_HostRun run = runHost(dir, "GAME_CLIENT_PASSWORD='open-sesame'",
                                  "--run-seconds 6 --account hostuser --login 127.0.0.1:" + std::to_string(login.port()));
    const std::string log = run.out + run.err;
    EXPECT_TRUE(exitedWith(run, 0)) << log;

    for (const char* step : {"road: connecting to 127.0.0.1:", "Send message 20012", "Recv message 40015",
                             "Send message 30002", "Recv message 50004", "Send message 30101", "Recv message 50101",
                             "Send message 30103", "Recv message 50103", "Send message 20003", "Recv message 40002",
                             "Recv message 40001", "Send message 21806", "Recv message 41806", "game state 3 -> 7",
                             "road: entered the game as Hero (5001), online"})
        EXPECT_NE(log.find(step), std::string::npos) << step << "\n" << log;
    // The tables came from the resources before the login, as the launch road would have them.
    EXPECT_EQ(log.find("fail !!!!"), std::string::npos) << log;
    EXPECT_LT(log.find("tables copied from"), log.find("road: connecting to")) << log;
    EXPECT_TRUE(dir.exists("writable/hero_c.xml"));
    EXPECT_EQ(dir.read("writable/errordes.xml"), ownErrors);
    EXPECT_EQ(log.find("open-sesame"), std::string::npos);
    // The password went to the login server as its protocol asks.
    bool sent = false;
    for (const auto& f : login.frames())
        if (f.header.id == 30002) {
            const std::string body(f.body.begin(), f.body.end());
            sent = body.find("open-sesame") != std::string::npos;
        }
    EXPECT_TRUE(sent);
}

TEST(HostTest, AMissingJavaPartIsAnErrorBeforeAnyVmStarts) {
    support::TempDir dir;
    const S_HostRun run = runHost(dir, "", "--jvm --jar " + dir.path() + "absent.jar --run-seconds 2");
    EXPECT_TRUE(exitedWith(run, 1)) << run.out << run.err;
    EXPECT_NE(run.err.find(dir.path() + "absent.jar is missing"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("Java VM started"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("设备空间不足"), std::string::npos) << run.out;
}

// With an own account but no password the host never logs in with an empty one: it says so once on
// stderr, and the road stops at the login scene.
struct S_NoPasswordCase {
    const char* name;
    const char* env;
    bool loginOption;  // --login HOST:PORT, else the launch road's login scene
};

class HostNoPasswordTest : public ::testing::TestWithParam<S_NoPasswordCase> {};

TEST_P(HostNoPasswordTest, WarnsOnceAndSendsNoLogin) {
    ScriptedPeer login;
    ASSERT_TRUE(login.start());
    login.onFrame(20012, [](ScriptedPeer& p, const ReceivedFrame&) { p.send(40015, BodyBuilder().u16(11), 11); });
    support::TempDir dir;
    std::string args = "--run-seconds 2 --account hostuser";
    if (GetParam().loginOption) args += " --login 127.0.0.1:" + std::to_string(login.port());
    const S_HostRun run = runHost(dir, GetParam().env, args);
    EXPECT_TRUE(exitedWith(run, 0)) << run.out << run.err;
    EXPECT_EQ(count(run.err, "GAME_CLIENT_PASSWORD is not set: not logging in as hostuser"), 1u) << run.err;
    // The client's own log is complete once it has exited: no login went out.
    EXPECT_EQ(run.out.find("road: login as"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Send message 30002"), std::string::npos) << run.out;
    if (GetParam().loginOption) {
        // The road got as far as the handshake, which the login would have followed.
        EXPECT_NE(run.out.find("Recv message 40015"), std::string::npos) << run.out;
        ASSERT_TRUE(login.waitForFrames(1, std::chrono::seconds(5)));
    }
    for (const auto& f : login.frames()) EXPECT_NE(f.header.id, 30002);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostNoPasswordTest,
                         ::testing::Values(S_NoPasswordCase{"UnsetWithLogin", "env -u GAME_CLIENT_PASSWORD", true},
                                           S_NoPasswordCase{"EmptyWithLogin", "GAME_CLIENT_PASSWORD=''", true},
                                           S_NoPasswordCase{"UnsetAtTheLoginScene", "env -u GAME_CLIENT_PASSWORD", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
