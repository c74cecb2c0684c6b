// The alliance panel's member grid.
//   BM_LoadSvMembers200: 200 members in five job groups (40 each) laid out by loadSvMembers on the
//   shipped layout, each card read from "charater-union" (budget: at most 4.2 ms, a tenth of a frame).
#include <benchmark/benchmark.h>

#include <string>

#include "Platform/PlatformLayer.h"
#include "System/League/LeagueLayer.h"
#include "System/League/LeagueModels.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"

namespace {

// Times loadSvMembers on an alliance panel that is already open. The benchmark fills the shared
// LeagueInfo first, then puts the panel on a running scene and runs one frame, and after that
// reloads the same grid in each iteration. The card count of the last load is reported with the
// time.
constexpr double kFrame = 0.042;

void BM_LoadSvMembers200(benchmark::State& state) {
    engine::LogRecorder::setEcho(false);
    engine::FileUtils::getInstance()->addSearchPath(std::string(GAME_RESOURCES_DIR) + "/");
    engine::FileUtils::getInstance()->addSearchPath(std::string(GAME_PICTURES_DIR) + "/");
    engine::Director* d = engine::Director::getInstance();
    d->reset();
    engine::Scene* scene = engine::Scene::create();
    PlatformLayer* layer = PlatformLayer::create();
    scene->addChild(layer);
    d->runWithScene(scene);
    LeagueInfo* li = LeagueInfo::getInstance();
    // LeagueInfo is shared, so earlier members would add to the 200.
    li->members.clear();
    li->jobGroups.clear();
    for (int32_t i = 0; i < 200; ++i) {
        // Each member is entered twice, in the map by id and in its job's group, and the two must
        // agree: i = 7 gives member 1007 with job 3 in group 3.
        const int32_t job = i % 5 + 1;
        li->members[1000 + i] = S_LeagueMember{1000 + i, job, "成员" + std::to_string(i), 10001, 30, i % 2};
        li->jobGroups[job].push_back(1000 + i);
    }
    LeagueLayer* panel = LeagueLayer::layer();
    if (!panel) {
        state.SkipWithError("the alliance layout does not load");
        return;
    }
    layer->addChild(panel, 11, kTagLeagueLayer);
    d->mainLoop(kFrame);
    size_t cards = 0;
    for (auto _ : state) {
        panel->loadSvMembers();
        state.PauseTiming();
        cards = dynamic_cast<engine::ScrollView*>(panel->svMember)->getContainer()->childrenCount();
        // Dropped untimed, so log records do not pile up over the iterations.
        engine::LogRecorder::clear();
        state.ResumeTiming();
    }
    // The scene goes first, then the data its panel was filled from.
    d->reset();
    LeagueInfo::destroyInstance();
    state.counters["cards"] = static_cast<double>(cards);
}
BENCHMARK(BM_LoadSvMembers200)->Unit(benchmark::kMillisecond);

}  // namespace
