// The leaderboard read from the shipped layouts, then a 20-row page of the hero board shown (every
// row read from its layout and filled); the budget is 4.2 ms a page (a tenth of a frame).
#include <benchmark/benchmark.h>

#include <map>

#include "Protocol/Ranking/RankingData.h"
#include "ScreenBench.h"
#include "System/Charts/ChartsLayer.h"
#include "support/EngineHarness.h"

namespace {

void BM_ShowWarriorPage(benchmark::State& state) {
    benchscreens::freshEngine();
    std::map<int32_t, S_WarriorRanking> rows;
    for (int place = 1; place <= 20; ++place) {
        S_WarriorRanking r;
        r.place = place;
        r.playerId = 1000 + place;
        r.playerName = "player" + std::to_string(place);
        r.heroId = 10002;
        r.heroName = "hero";
        r.figure1 = 50 - place;
        r.figure2 = 9000 - place;
        rows[place] = r;
    }
    ChartsLayer* charts = ChartsLayer::layer();
    harness::runScene(charts);
    harness::step();
    charts->total = 40;
    for (auto _ : state) {
        charts->showWarriorChartsData(rows, 0);
        benchmark::DoNotOptimize(charts->svList);
    }
    harness::resetEngine();
}
BENCHMARK(BM_ShowWarriorPage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
