// One frame of the home screen read from the shipped layouts, without and with the tutorial overlay
// on it: a dialog step typing a long text, the trainer standing, the finger running and the screen
// dimmed around a rectangle. The run ends with the ratio of the two frame times (budget 1.1).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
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
constexpr int kRestartFrames = 200;

std::string longText() {
    std::string text;
    for (int i = 0; i < 400; ++i) text += "引";
    return text;
}

void writeTable(support::TempDir& dir) {
    const std::string row =
        "<item><Id>1</Id><type>0</type><content>" + longText() +
        "</content><contentSize>{360,100}</contentSize><pointTo>{520,190}</pointTo>"
        "<touchRect>{{600,400},{100,80}}</touchRect><rectVisible>1</rectVisible><event>20</event>"
        "<tipDirection>0</tipDirection><nextId>0</nextId><param1>0</param1><param2>0</param2><param3></param3>"
        "<trainerPos>{170,200}</trainerPos><trainerType>1</trainerType><fingerPos>{650,440}</fingerPos>"
        "<fingerType>1</fingerType><boardRect>{{280,110},{460,160}}</boardRect>"
        "<maskRect>{{590,390},{120,100}}</maskRect><skipEnable>1</skipEnable></item>";
    dir.write("writable/tutorial_c.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n  <tutorial>\n    " +
                                             row + "\n  </tutorial>\n</config>\n");
}

void BM_HomeFrame(benchmark::State& state) {
    const bool withOverlay = state.range(0) != 0;
    harness::resetEngine();
    engine::LogRecorder::setEcho(false);
    support::TempDir dir;
    installPlatformLayerKindFactory();
    installWidgetKindFactories();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->addSearchPath(GAME_RESOURCES_DIR);
    files->addSearchPath(GAME_PICTURES_DIR);
    writeTable(dir);
    configregistry::destroyAll();
    Player* p = Player::getInstance();
    p->tutorialsOn = withOverlay ? 1 : 0;
    HometownScene* home = HometownScene::layer();
    harness::runScene(home);
    if (!home) {
        state.SkipWithError("the home screen did not load");
        return;
    }
    TutorialLayer* overlay = nullptr;
    auto show = [&] {
        if (!withOverlay) return;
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
    if (withOverlay && !overlay) {
        state.SkipWithError("the overlay did not open");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    for (int i = 0; i < 30; ++i) director->mainLoop(0.042);
    int frames = 0;
    for (auto _ : state) {
        director->mainLoop(0.042);
        if (withOverlay && ++frames % kRestartFrames == 0) {
            // Typing again, so that every measured frame carries the typewriter.
            state.PauseTiming();
            overlay->setTutorialId(0);
            show();
            state.ResumeTiming();
        }
    }
    configregistry::destroyAll();
}
BENCHMARK(BM_HomeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The console report plus the ratio of the frame with the overlay to the frame without it.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.iterations > 0 && run.run_type == Run::RT_Iteration)
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    int finish() const {
        const auto without = m_times.find("BM_HomeFrame/0");
        const auto with = m_times.find("BM_HomeFrame/1");
        if (without == m_times.end() || with == m_times.end() || without->second <= 0) return 0;
        const double ratio = with->second / without->second;
        std::printf("overlay frame / plain frame: %.3f (budget %.1f)%s\n", ratio, kBudget,
                    ratio <= kBudget ? "" : " OVER BUDGET");
        return ratio <= kBudget ? 0 : 1;
    }

private:
    std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.finish();
}
