// The underground-city board's map read from its shipped layout and drawn from a 500-cell board
// (budget 20 ms), and one step of the exploration ring's highlight run (budget 1 ms).
#include <benchmark/benchmark.h>

#include "ScreenBench.h"
#include "System/Adventure/Adventure.h"
#include "System/Adventure/AdventureLayer.h"
#include "System/UgCity/UgCityInfo.h"
#include "System/UgCity/UgCityMap.h"
#include "support/EngineHarness.h"

namespace {

// Times the building of the board map from a filled UgCityInfo, and single steps of the ring's
// highlight run. Both benchmarks start from prepare and end with an engine reset; the board data
// is set once, before the loop.
void prepare() {
    benchscreens::freshEngine();
}

void BM_OpenBoard500(benchmark::State& state) {
    prepare();
    UgCityInfo* city = UgCityInfo::getInstance();
    city->slots[UgCityInfo::kCity] = 40;
    S_UgCityPair cells[UgCityInfo::kCellRoom];
    // The first value runs from 1 to 14 and the second alternates: cell 15 becomes {2, 1}.
    for (int i = 0; i < UgCityInfo::kCellRoom; ++i) cells[i] = {i % 14 + 1, i % 2};
    city->setMap(UgCityInfo::kCellRoom, cells);
    for (auto _ : state) {
        UgCityMap* map = UgCityMap::layer();
        benchmark::DoNotOptimize(map);
        state.PauseTiming();
        if (!map) state.SkipWithError("no board layout");
        // Renews the engine untimed, so the next map is not opened on top of the last one.
        prepare();
        state.ResumeTiming();
    }
    harness::resetEngine();
}
BENCHMARK(BM_OpenBoard500)->Unit(benchmark::kMillisecond);

void BM_RingRunFrame(benchmark::State& state) {
    prepare();
    AdventureLayer* screen = AdventureLayer::layer();
    harness::runScene(screen);
    harness::step();
    Adventure::getInstance()->addItemsId({1500});
    for (auto _ : state) {
        // A finished run is restarted with the clock stopped, so only runStep is measured.
        if (!screen->running) {
            state.PauseTiming();
            screen->adventureAnimation();
            state.ResumeTiming();
        }
        screen->runStep(0.042f);
    }
    harness::resetEngine();
}
BENCHMARK(BM_RingRunFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
