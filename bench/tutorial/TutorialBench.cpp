// One frame of the home screen read from the shipped layouts, without and with the tutorial overlay
// on it: a dialog step typing its text, the trainer standing, the finger running and the screen
// dimmed around a rectangle. The run ends with the ratio of the two frame times (budget 1.1).
//
// Both frames are measured alternately in the same run on the same screen, so that the machine's
// load weighs on both alike: "without" hides the overlay and holds its timers and actions, as if it
// were not there.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "Common/TutorialLayer.h"
#include "Config/ConfigTable.h"
#include "Platform/PlatformLayer.h"
#include "Platform/WidgetKinds.h"
#include "System/Hometown/HometownScene.h"
#include "System/Player/Player.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "support/EngineHarness.h"
#include "support/TempDir.h"

namespace {

constexpr double kBudget = 1.1;
constexpr double kFrame = 0.042;
// A dialog of sixty characters types for about thirty frames; then it starts again.
constexpr int kTextLength = 60;
constexpr int kRestartFrames = 30;
constexpr int kOpenFunctions = 10;
double g_ratio = 0;

void unpack(support::TempDir& dir, const std::string& file) {
    std::ifstream in(std::string(GAME_RESOURCES_DIR) + "/" + file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    dir.write("writable/" + file, text.str());
}

void writeTable(support::TempDir& dir) {
    std::string text;
    for (int i = 0; i < kTextLength; ++i) text += "引";
    const std::string row =
        "<item><Id>1</Id><type>0</type><content>" + text +
        "</content><contentSize>{360,100}</contentSize><pointTo>{520,190}</pointTo>"
        "<touchRect>{{600,400},{100,80}}</touchRect><rectVisible>1</rectVisible><event>20</event>"
        "<tipDirection>0</tipDirection><nextId>0</nextId><param1>0</param1><param2>0</param2><param3></param3>"
        "<trainerPos>{170,200}</trainerPos><trainerType>1</trainerType><fingerPos>{650,440}</fingerPos>"
        "<fingerType>1</fingerType><boardRect>{{280,110},{460,160}}</boardRect>"
        "<maskRect>{{590,390},{120,100}}</maskRect><skipEnable>1</skipEnable></item>";
    dir.write("writable/tutorial_c.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n  <tutorial>\n    " + row +
                  "\n  </tutorial>\n</config>\n");
}

void BM_HomeFrameOverlay(benchmark::State& state) {
    harness::resetEngine();
    engine::LogRecorder::setEcho(false);
    support::TempDir dir;
    installPlatformLayerKindFactory();
    installWidgetKindFactories();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->addSearchPath(GAME_RESOURCES_DIR);
    files->addSearchPath(GAME_PICTURES_DIR);
    for (const char* file : {TutorialLayer::kFingerFile, TutorialLayer::kTrainerFile}) unpack(dir, file);
    writeTable(dir);
    configregistry::destroyAll();
    Player* p = Player::getInstance();
    p->tutorialsOn = 1;
    // The functions a player has opened by the time the tour reaches the home city's menus.
    for (int id = 0; id < kOpenFunctions; ++id) p->appendOpenFunc(id);
    HometownScene* home = HometownScene::layer();
    if (!home) {
        state.SkipWithError("the home screen did not load");
        return;
    }
    harness::runScene(home);
    TutorialLayer* overlay = nullptr;
    auto show = [&] {
        if (overlay) overlay->setTutorialId(0);  // no such step: the overlay closes
        p->removeTutorial(1);
        p->checkForTutorial(home, {1, 0});
        overlay = dynamic_cast<TutorialLayer*>(home->getChildByTag(kTagTutorialLayer));
        if (!overlay) return;
        // The dialog's mask and finger as they stand once the player has read on.
        overlay->maskOrigin = engine::Point(590, 390);
        overlay->maskCorner = engine::Point(710, 490);
        if (overlay->sprFinger) overlay->sprFinger->setVisible(true);
    };
    show();
    if (!overlay) {
        state.SkipWithError("the overlay did not open");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    for (int i = 0; i < 30; ++i) director->mainLoop(kFrame);
    using Clock = std::chrono::steady_clock;
    Clock::duration plain{}, with{};
    int64_t frames = 0;
    for (auto _ : state) {
        overlay->setVisible(false);
        overlay->pauseSchedulerAndActions();
        const auto t0 = Clock::now();
        director->mainLoop(kFrame);
        const auto t1 = Clock::now();
        overlay->setVisible(true);
        overlay->resumeSchedulerAndActions();
        const auto t2 = Clock::now();
        director->mainLoop(kFrame);
        const auto t3 = Clock::now();
        plain += t1 - t0;
        with += t3 - t2;
        state.SetIterationTime(std::chrono::duration<double>((t1 - t0) + (t3 - t2)).count());
        if (++frames % kRestartFrames == 0) show();
    }
    const double plainSeconds = std::chrono::duration<double>(plain).count();
    const double withSeconds = std::chrono::duration<double>(with).count();
    if (frames > 0 && plainSeconds > 0) {
        g_ratio = withSeconds / plainSeconds;
        state.counters["plainFrameUs"] = plainSeconds / static_cast<double>(frames) * 1e6;
        state.counters["overlayFrameUs"] = withSeconds / static_cast<double>(frames) * 1e6;
        state.counters["ratio"] = g_ratio;
    }
    configregistry::destroyAll();
}
BENCHMARK(BM_HomeFrameOverlay)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_ratio <= 0) return 0;
    std::printf("overlay frame / plain frame: %.3f (budget %.1f)%s\n", g_ratio, kBudget,
                g_ratio <= kBudget ? "" : " OVER BUDGET");
    return g_ratio <= kBudget ? 0 : 1;
}
