// The area scene read from the shipped layouts, then AreaScene::loadAreaList of a full page of 16
// occupied castles (each with a truce countdown) or 16 mines: the page layer is read and drawn anew
// on every reload. Budget: 5 ms per reload.
#include <benchmark/benchmark.h>

#include "ScreenBench.h"
#include "System/Area/AreaScene.h"
#include "System/Player/Player.h"
#include "engine/Scene.h"
#include "support/EngineHarness.h"

namespace {

AreaScene* openScene(int kind) {
    benchscreens::freshEngine();
    Player* p = Player::getInstance();
    p->playerId = 80001;
    p->currentMapIndex = 3;
    p->areaFigures = {16, kind, 5, 2, 0, 0};
    std::vector<Area> areas(16);
    for (int i = 0; i < 16; ++i) {
        Area& a = areas[static_cast<size_t>(i)];
        a.placeId = 500 + i;
        a.kind = kind == 1 ? 1 : 2;
        a.holderId = i == 0 ? 80001 : 90000 + i;
        a.holderName = "holder " + std::to_string(i);
        a.grade = i % 3 + 1;
        a.hatred = i % 6;
        a.truceSeconds = 3600 + i;
        a.value = 40;
        a.outputSeconds = 600 + i;
        a.mineState = i % 2 + 1;
    }
    p->addAreaData(areas);
    engine::Scene* scene = AreaScene::scene();
    harness::director()->runWithScene(scene);
    harness::step(1);
    return dynamic_cast<AreaScene*>(scene->childAt(0));
}

void reload(benchmark::State& state, int kind) {
    AreaScene* scene = openScene(kind);
    if (!scene) {
        state.SkipWithError("the area scene did not load");
        return;
    }
    scene->loadAreaList(2);
    if (!scene->page()) {
        state.SkipWithError("the page layout did not load");
        return;
    }
    for (auto _ : state) {
        scene->loadAreaList(2);
        benchmark::DoNotOptimize(scene->page());
    }
    harness::resetEngine();
}

void BM_LoadAreaListCastles(benchmark::State& state) { reload(state, 1); }
void BM_LoadAreaListMines(benchmark::State& state) { reload(state, 2); }

}  // namespace

BENCHMARK(BM_LoadAreaListCastles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAreaListMines)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
