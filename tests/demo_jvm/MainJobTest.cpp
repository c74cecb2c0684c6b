// The host's main job from a clean writable directory against the demo server on ephemeral ports:
// unpacking, the update check and its package, tables, handshake and the login road to the home city.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unzip.h>

#include <array>
#include <cstdio>
#include <string>

#include "DemoServer.h"
#include "support/TempDir.h"
#include "support/ZipBuilder.h"

namespace {

// The built application package with the platform table's update address moved to `base`.
bool packageFor(const std::string& base, const std::string& target) {
    unzFile src = unzOpen(GAME_PACKAGE);
    if (!src) return false;
    support::ZipBuilder out;
    for (int rc = unzGoToFirstFile(src); rc == UNZ_OK; rc = unzGoToNextFile(src)) {
        char name[512];
        unz_file_info info;
        if (unzGetCurrentFileInfo(src, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        std::string data(info.uncompressed_size, '\0');
        if (unzOpenCurrentFile(src) != UNZ_OK) break;
        const int n = data.empty() ? 0 : unzReadCurrentFile(src, data.data(), static_cast<unsigned>(data.size()));
        unzCloseCurrentFile(src);
        if (n != static_cast<int>(data.size())) break;
        if (std::string(name) == "assets/biz_c.xml") {
            const std::string from = "http://127.0.0.1:8080/";
            for (size_t at = data.find(from); at != std::string::npos; at = data.find(from, at + base.size()))
                data.replace(at, from.size(), base);
        }
        out.add(name, data);
    }
    unzClose(src);
    return out.write(target);
}

TEST(MainJobTest, FromTheFirstStartToTheHomeCity) {
    demo::S_DemoSettings settings;
    settings.gamePort = 0;
    settings.updatePort = 0;
    settings.password = "main-job-pw";
    demo::DemoServer server(settings);
    ASSERT_TRUE(server.start());

    support::TempDir dir;
    const std::string package = dir.path() + "package.zip";
    ASSERT_TRUE(packageFor("http://127.0.0.1:" + std::to_string(server.updatePort()) + "/", package));
    // The run's wall time is bounded by the client's own run time.
    const std::string command = std::string("GAME_CLIENT_PASSWORD='main-job-pw' ") + GAME_CLIENT_BINARY +
                                " --jvm --writable " + dir.writable() + " --package " + package +
                                " --account demo --run-seconds 15 2>&1";
    FILE* out = ::popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string log;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), out)) log += buf.data();
    const int status = ::pclose(out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
    size_t at = 0;
    for (const char* step : {"scene: LogoScene", "scene: WelcomeScene", "/update?version=", "更新完成",
                             "连接服务器", "road: login as demo", "scene: LoginScene", "game state 3 -> 7",
                             "road: entered the game as", "scene: HometownScene"}) {
        const size_t found = log.find(step, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << step << "\n" << log;
        at = found;
    }
    EXPECT_EQ(log.find("main-job-pw"), std::string::npos);
    EXPECT_TRUE(dir.exists("writable/update/notes.txt")) << "the resource package was not unpacked";
}

TEST(MainJobTest, TapsInTheHomeCity) {
    demo::S_DemoSettings settings;
    settings.gamePort = 0;
    settings.updatePort = 0;
    settings.password = "tap-pw";
    demo::DemoServer server(settings);
    ASSERT_TRUE(server.start());
    support::TempDir dir;
    const std::string package = dir.path() + "package.zip";
    ASSERT_TRUE(packageFor("http://127.0.0.1:" + std::to_string(server.updatePort()) + "/", package));
    // The game entry asks for the building list before the home screen is up. Then a coin, the main city, the occupied house (build id 4), then the tavern, whose requests the
    // demo server leaves unanswered: the tap ends in the home screen's time-out tip.
    const std::string command = std::string("GAME_CLIENT_PASSWORD='tap-pw' ") + GAME_CLIENT_BINARY +
                                " --jvm --writable " + dir.writable() + " --package " + package +
                                " --account demo --tap coin2,118,105,104 --run-seconds 40 2>&1";
    FILE* out = ::popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string log;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), buf.size(), out)) log += buf.data();
    const int status = ::pclose(out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
    size_t at = 0;
    for (const char* step :
         {"Send message 20101", "scene: HometownScene", "Recv message 40101", "Send message 20119",
          "Recv message 40120", "tap: coin of house 2", "Send message 20120", "Recv message 40121", "tip: 银币 +120",
          "tap: site 118", "Send message 20116", "Send message 20102", "Recv message 40102", "tap: site 105",
          "panel: TipsSmall 1051", "panel: closed 1051", "tap: site 104", "Send message 20803",
          "Send message 20801", "tip: 请检查网络，稍后再试"}) {
        const size_t found = log.find(step, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << step << "\n" << log;
        at = found;
    }
}

}  // namespace
