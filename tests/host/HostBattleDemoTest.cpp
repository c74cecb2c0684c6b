// The desktop host's battle demonstration: no server, the picker's demonstration button, every
// state, scene and fire in the log, the result view, then the end of the run.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

TEST(HostBattleDemo, PlaysTheDemonstrationBattleToItsResultAndEnds) {
    support::TempDir dir;
    // The demonstration starts the Java VM, whose own allocations stay at exit: a leak-checking build
    // is told to pass over those of the VM and its zip reader only.
    dir.write("lsan.supp", "leak:libjvm.so\nleak:libzip.so\nleak:libjava.so\nleak:Java_java_util_zip\nleak:inflateInit2_\n");
    const std::string command = "LSAN_OPTIONS=suppressions=" + dir.path() + "lsan.supp " +
                                std::string(GAME_CLIENT_BINARY) + " --battle-demo --run-seconds 60 --writable " +
                                dir.writable() + " 2>" + dir.path() + "stderr.txt";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), pipe)) out += buf.data();
    const int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out << dir.read("stderr.txt");

    // In this order: picker, loading, scene, fight, the ten fires, the result (a victory: with no
    // login both player ids are 0), the end.
    std::vector<std::string> expected = {"Battle: state 1", "scene 11BattleLevel", "button -1", "Battle: state 2",
                                         "Battle: state 3", "Battle: state 5"};
    for (int i = 0; i < 10; ++i) expected.push_back("BattleScene: fire " + std::to_string(i) + " side ");
    expected.insert(expected.end(), {"Battle: state 7", "result view shown: victory", "battle demo: done"});
    size_t at = 0;
    for (const std::string& line : expected) {
        const size_t found = out.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << line << "\n" << out;
        at = found + line.size();
    }
    EXPECT_NE(out.find("fire 0 side own seat 2 skill 1 targets [own:2]"), std::string::npos);
    EXPECT_NE(out.find("fire 1 side enemy seat 5 skill 1 targets [own:2 own:1 own:5]"), std::string::npos);
    EXPECT_EQ(out.find("战斗数据错误"), std::string::npos);
}

}  // namespace
