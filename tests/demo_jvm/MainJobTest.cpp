// The host's main job from a clean writable directory against the demo server on ephemeral ports:
// unpacking, the update check and its package, tables, handshake and the login road to the home city
// (through the SDK tap, or an own account typed into the form), and the new player's road through the
// first-hero scene into the game.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unzip.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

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

// A run of the host against a fresh demo server from a clean writable directory.
template <class Base = ::testing::Test>
class MainJobRun : public Base {
protected:
    void SetUp() override {
        demo::S_DemoSettings settings;
        settings.gamePort = 0;
        settings.updatePort = 0;
        settings.password = "main-job-pw";
        m_server = std::make_unique<demo::DemoServer>(settings);
        ASSERT_TRUE(m_server->start());
        ASSERT_TRUE(packageFor("http://127.0.0.1:" + std::to_string(m_server->updatePort()) + "/", m_package));
    }

    // Whatever the road, the demo server answered every request the client sent, and no panel waited
    // in vain for one.
    void TearDown() override {
        if (!m_server) return;
        EXPECT_GT(m_server->requestCount(), 0u);
        EXPECT_EQ(m_server->unansweredCount(), 0u);
        EXPECT_EQ(m_log.find("请检查网络"), std::string::npos) << m_log;
    }

    // The host's log (stdout and stderr) of a run of `seconds` with the extra arguments, on the host's
    // defaults (which start the stand-in Java part: its jar is built with the host).
    std::string run(const std::string& args, int seconds) {
        // The run's wall time is bounded by the client's own run time.
        const std::string command = std::string("GAME_CLIENT_PASSWORD='main-job-pw' ") + GAME_CLIENT_BINARY +
                                    " --writable " + m_dir.writable() + " --package " + m_package + " " + args +
                                    " --run-seconds " + std::to_string(seconds) + " 2>&1";
        FILE* out = ::popen(command.c_str(), "r");
        EXPECT_NE(out, nullptr);
        if (!out) return {};
        std::string log;
        std::array<char, 4096> buf{};
        while (std::fgets(buf.data(), buf.size(), out)) log += buf.data();
        const int status = ::pclose(out);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
        m_log += log;
        return log;
    }

    static void expectInOrder(const std::string& log, std::initializer_list<const char*> steps) {
        size_t at = 0;
        for (const char* step : steps) {
            const size_t found = log.find(step, at);
            ASSERT_NE(found, std::string::npos) << "missing or out of order: " << step << "\n" << log;
            at = found;
        }
    }

    support::TempDir m_dir;
    std::string m_package = m_dir.path() + "package.zip";
    std::unique_ptr<demo::DemoServer> m_server;
    std::string m_log;
};

using MainJobTest = MainJobRun<>;

TEST_F(MainJobTest, FromTheFirstStartThroughTheSdkLoginToTheHomeCity) {
    const std::string log = run("", 15);
    expectInOrder(log, {"game-client: Java VM started", "scene: LogoScene", "scene: WelcomeScene", "/update?version=", "更新完成", "连接服务器",
                        "scene: LoginScene", "road: tapping the start screen", "loginGameJNI......",
                        "Send message 30007", "Recv message 50002", "Recv message 50004", "Send message 30101",
                        "Send message 30103", "Send message 20003", "game state 3 -> 7", "road: entered the game as",
                        "scene: HometownScene"});
    EXPECT_TRUE(m_dir.exists("writable/update/notes.txt")) << "the resource package was not unpacked";
    // The SDK user id is the account's credential: never in the log.
    EXPECT_EQ(log.find("123456789"), std::string::npos);
    EXPECT_EQ(log.find("road: login as"), std::string::npos) << "no own-account login on the SDK road";
}

TEST_F(MainJobTest, AnOwnAccountLogsInThroughTheForm) {
    const std::string log = run("--account DEMO", 15);
    // Typed in capitals, sent in lower case, which the demo server knows.
    expectInOrder(log, {"scene: LoginScene", "road: login as DEMO", "Send message 30002", "Recv message 50002",
                        "Recv message 50004", "game state 3 -> 7", "scene: HometownScene"});
    EXPECT_EQ(log.find("Send message 30007"), std::string::npos);
    EXPECT_EQ(log.find("main-job-pw"), std::string::npos);
}

TEST_F(MainJobTest, ANewPlayerNamesTheRoleConfirmsTheFirstHeroAndEntersTheGame) {
    const std::string log = run("--role-name Newbie", 20);
    expectInOrder(log, {"scene: LoginScene", "Send message 30007", "Recv message 50006", "Recv message 50004",
                        "Send message 30101", "scene: NewName", "Send message 30101", "road: naming the new role",
                        "Send message 30004", "Recv message 50005", "Send message 30102", "Recv message 50102",
                        "Send message 30103", "Recv message 50103", "Send message 20001", "Recv message 40001",
                        "game state 4 -> 5", "scene: NewWarrior", "road: confirming the first hero",
                        "Send message 20002", "Recv message 40002", "Recv message 40001",
                        "road: entered the game as Newbie", "scene: HometownScene"});
    EXPECT_EQ(log.find("123456790"), std::string::npos);
}

TEST_F(MainJobTest, TheCampaignRoadPlaysAStageBattleAndComesBackToTheStageList) {
    // The battle's packaged scene and actors are unpacked, its music downloaded; the record plays to
    // the result screen, whose close ends the battle back in the stage list.
    const std::string log = run("--campaign", 45);
    expectInOrder(log, {"road: entered the game as", "road: campaign: asking for the campaigns", "Send message 21008",
                        "Recv message 41010", "road: campaign: scene CampaignScene", "road: campaign: tap campaign 1",
                        "road: campaign: tap stage 101", "Recv message 41005", "road: campaign: detail of stage 101",
                        "road: campaign: tap battle", "Send message 21003", "Recv message 40401",
                        "road: campaign: scene BattleLoading",
                        "road: campaign: scene BattleScene", "BattleScene: fire 0", "Battle: state 7",
                        "road: campaign: close the result", "Battle: state 8", "road: campaign: scene CampaignScene",
                        "road: campaign: stage list of campaign 1 back"});
    EXPECT_EQ(log.find("could not be unpacked"), std::string::npos) << log;
    EXPECT_EQ(log.find("could not be downloaded"), std::string::npos) << log;
}

TEST_F(MainJobTest, TheHudOpensTheQueueListShopHeroesAllianceFormationsAndWorldMap) {
    // The demo server opens every function at the game entry; each button's request is answered and
    // its panel opens, its own close button closes it, and the world-map entry ends in its scene.
    const std::string log = run("--tap press:onSpeedUp,press:onClose,press:onShop,press:onClose,press:onSwitchOption,press:onWarrior,"
                                "press:onClose,press:onLeague,press:onClose,press:onFormation,press:onClose,call:onWorldMap",
                                48);
    expectInOrder(log, {"Recv message 40007", "scene: HometownScene", "press: onSpeedUp", "Send message 20114",
                        "Recv message 40115", "panel: StateArrayLayer 1042", "panel: closed 1042", "press: onShop",
                        "Send message 22501", "Recv message 42501", "panel: ShopLayer 1101", "panel: closed 1101",
                        "press: onWarrior",
                        "panel: WarriorInfoLayer 1002", "panel: closed 1002", "press: onLeague", "Send message 21701",
                        "Recv message 41701", "Send message 21702", "Recv message 41702",
                        "panel: closed 1056", "press: onFormation",
                        "Send message 20301", "Recv message 40301", "panel: EmbattleLayer 1044",
                        "panel: closed 1044", "tap: call onWorldMap", "Send message 20901",
                        "Recv message 40901", "scene: WorldMapScene"});
    EXPECT_NE(log.find("panel: LeagueLayer 1056"), std::string::npos) << log;
    EXPECT_EQ(log.find("not shown"), std::string::npos) << log;
    EXPECT_EQ(log.find("tap: nothing at"), std::string::npos) << log;
    EXPECT_EQ(log.find("Assert error"), std::string::npos) << log;
}

TEST_F(MainJobTest, TapsInTheHomeCity) {
    // The game entry asks for the building list before the home screen is up. Then a coin, the main
    // city (its hall panel opens and its close button closes it), the occupied house (build id 4, its
    // dialog cancelled), the arena (its groups were pushed at the entry, closed), then the tavern, whose
    // recruitable heroes open its panel.
    const std::string log = run("--tap coin2,118,press:onClose,105,press:onCancel,121,press:onClose,104", 45);
    expectInOrder(log, {"Send message 20101", "scene: HometownScene", "Recv message 40101", "Send message 20119",
                        "Recv message 40120", "tap: coin of house 2", "Send message 20120", "Recv message 40121",
                        "tip: 银币 +120", "tap: site 118", "Send message 20116", "Send message 20102",
                        "Recv message 40102", "panel: CityLayer 1031", "panel: closed 1031", "tap: site 105",
                        "panel: TipsSmall 1051", "panel: closed 1051", "tap: site 121", "Send message 23001",
                        "Recv message 43001", "panel: ArenaLayer 1106", "panel: closed 1106", "tap: site 104",
                        "Send message 20803", "Send message 20801", "Recv message 40801", "panel: PubLayer"});
    EXPECT_NE(log.find("Recv message 43006"), std::string::npos) << log;
}

// A part of run.sh's default road (scripts/main-road.txt): its tap items and the panels and screens
// whose closing lines it logs, in order.
struct S_RoadPart {
    std::string name;
    std::string taps;
    std::vector<std::string> panels;
};

void PrintTo(const S_RoadPart& part, std::ostream* out) { *out << part.name; }

std::string trimmed(const std::string& text) {
    const size_t from = text.find_first_not_of(' ');
    const size_t to = text.find_last_not_of(' ');
    return from == std::string::npos ? std::string() : text.substr(from, to - from + 1);
}

std::vector<S_RoadPart> roadParts() {
    std::vector<S_RoadPart> parts;
    std::ifstream in(MAIN_ROAD_FILE);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t bar1 = line.find('|'), bar2 = line.find('|', bar1 + 1);
        if (bar2 == std::string::npos) continue;
        S_RoadPart part{trimmed(line.substr(0, bar1)), trimmed(line.substr(bar1 + 1, bar2 - bar1 - 1)), {}};
        std::istringstream panels(line.substr(bar2 + 1));
        for (std::string panel; panels >> panel;) part.panels.push_back(panel);
        parts.push_back(part);
    }
    return parts;
}

class MainJobRoadTest : public MainJobRun<::testing::TestWithParam<S_RoadPart>> {};

TEST_P(MainJobRoadTest, EachPanelOpensShowsItsTitleAndAFigureAndClosesWithItsOwnButton) {
    const S_RoadPart& part = GetParam();
    ASSERT_FALSE(part.panels.empty());
    // The road ends the run when it is done; the time is a bound only.
    const std::string log = run("--tap " + part.taps, 120);
    EXPECT_NE(log.find("tap: the road is done"), std::string::npos) << log;
    size_t at = 0;
    for (const std::string& panel : part.panels) {
        const size_t found = log.find("panel: " + panel + ": opened, showed \"", at);
        ASSERT_NE(found, std::string::npos) << "no closing line of " << panel << " (or out of order)\n" << log;
        const std::string line = log.substr(found, log.find('\n', found) - found);
        // A title and one figure or the word that there is none, then its close.
        EXPECT_EQ(line.find("showed \"\""), std::string::npos) << "no title: " << line;
        // The road's last screen (the world map) stays open at its end.
        const bool last = &panel == &part.panels.back();
        EXPECT_TRUE(line.ends_with(", closed") || (last && line.ends_with(", open at the road's end"))) << line;
        at = found + 1;
    }
    EXPECT_EQ(log.find("not shown"), std::string::npos) << log;
    EXPECT_EQ(log.find("Assert error"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(DefaultRoad, MainJobRoadTest, ::testing::ValuesIn(roadParts()),
                         [](const ::testing::TestParamInfo<S_RoadPart>& info) {
                             std::string name;
                             for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// The tavern's recruit joins the heroes: after 20802 the hero screen counts one hero more.
TEST_F(MainJobTest, ARecruitedHeroJoinsTheHeroList) {
    const std::string log = run("--tap 104,press:onEnlist,press:onClose,press:onSwitchOption,press:onWarrior,press:onClose", 60);
    expectInOrder(log, {"Send message 20801", "Recv message 40801", "press: onEnlist", "Send message 20802",
                        "Recv message 40802", "tip: 招募成功", "panel: PubLayer: opened", "press: onWarrior",
                        "panel: WarriorInfoLayer: opened, showed \"赵云\" and 4/5, closed"});
}

}  // namespace
