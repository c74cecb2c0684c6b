// The desktop host, started with --login against scripted servers, logs the road from the handshake
// to the game entry.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "support/ScriptedPeer.h"
#include "support/TempDir.h"

namespace {

using testpeer::BodyBuilder;
using testpeer::ReceivedFrame;
using testpeer::ScriptedPeer;

// Plays all three servers in this process and runs the host binary as a child, then judges it by
// its exit status, its printed log and the frames the login peer kept. Each handler answers one
// request id, and the answers lead the child on: the login reply carries the zone's port and the
// zone reply carries the game's port.
TEST(HostTest, LoginOptionLogsTheRoadToTheGame) {
    ScriptedPeer login, zone, game;
    ASSERT_TRUE(login.start());
    ASSERT_TRUE(zone.start());
    ASSERT_TRUE(game.start());
    // Each server hands out its own session handle, and its later replies have to repeat the same
    // number: 11 for login, 21 for zone, 31 for game.
    const std::pair<ScriptedPeer*, uint16_t> shakes[] = {{&login, 11}, {&zone, 21}, {&game, 31}};
    // The handle is copied into the lambda because the handler runs long after this loop iteration
    // has ended.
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
        // Nineteen integers stand between the name and the first 16-bit field, the same count that
        // playerInfoBody() in LoginFixture.cpp writes.
        for (int i = 0; i < 19; ++i) info.i32(i);
        info.i16(0).i32(0).i32(0).i32(0).i16(100).i32(10002).i32(0).i32(0).i32(0).i32(0);
        p.send(40001, info, 31);
    });
    game.onFrame(21806, [](ScriptedPeer& p, const ReceivedFrame&) { p.send(41806, BodyBuilder().i32(0), 31); });

    support::TempDir dir;
    // The password travels in the child's environment, not among its arguments, and 2>&1 folds the
    // error stream into the one pipe that is read below.
    const std::string command = std::string("GAME_CLIENT_PASSWORD='open-sesame' ") + GAME_CLIENT_BINARY +
                                " --writable " + dir.writable() + " --run-seconds 6 --account hostuser --login 127.0.0.1:" +
                                std::to_string(login.port()) + " 2>&1";
    FILE* out = ::popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string log;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), out)) log += buf.data();
    const int status = ::pclose(out);
    // WEXITSTATUS means something only after a normal exit, so a child ended by a signal fails
    // here too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;

    // Each step is searched for in the whole log, so this proves presence and not order.
    for (const char* step : {"road: connecting to 127.0.0.1:", "Send message 20012", "Recv message 40015",
                             "Send message 30002", "Recv message 50004", "Send message 30101", "Recv message 50101",
                             "Send message 30103", "Recv message 50103", "Send message 20003", "Recv message 40002",
                             "Recv message 40001", "Send message 21806", "Recv message 41806", "game state 3 -> 7",
                             "road: entered the game as Hero (5001), online"})
        EXPECT_NE(log.find(step), std::string::npos) << step << "\n" << log;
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

}  // namespace
