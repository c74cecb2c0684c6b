// The city map read from the shipped layouts with 24 buildings drawn: one tap (began and ended) that
// every site is tested against, with the heap allocations of the hit test counted in the same run;
// and the home screen from HometownScene::scene() to its first drawn frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "ScreenBench.h"
#include "System/Hometown/HometownLayer.h"
#include "System/Hometown/HometownModels.h"
#include "System/Hometown/HometownScene.h"
#include "engine/Director.h"
#include "support/EngineHarness.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

void setUp() {
    benchscreens::freshEngine();
    std::vector<S_BuildingInfo> list;
    for (int id = 1; id <= 24; ++id) {
        S_BuildingInfo b;
        b.buildId = id;
        b.buildingType = BuildingListInfo::buildIdToType(id);
        b.level = (id - 1) % 10 + 1;
        list.push_back(b);
    }
    BuildingListInfo::getInstance()->takeList(1, 24, list);
}

HometownLayer* openMap() {
    HometownScene* home = HometownScene::layer();
    harness::runScene(home);
    return dynamic_cast<HometownLayer*>(harness::byDeepTag(home, HometownLayer::kTag));
}

// A tap no outline takes: every site (and every coin) is tested, and nothing is sent.
void BM_TapOverTheMap(benchmark::State& state) {
    setUp();
    HometownLayer* map = openMap();
    if (!map) {
        state.SkipWithError("the map did not load");
        return;
    }
    const engine::Point miss(5, 630);
    const engine::Point raw = harness::toRaw(miss);
    engine::Touch probe;
    probe.begin(raw);
    const long before = g_allocations.load();
    const int hit = map->siteAt(&probe);
    const long hitTestAllocations = g_allocations.load() - before;
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    for (auto _ : state) {
        touches->touchBegan(1, raw);
        touches->touchEnded(1, raw);
    }
    state.counters["site_hit"] = hit;
    state.counters["hit_test_allocations"] = static_cast<double>(hitTestAllocations);
    harness::resetEngine();
}
BENCHMARK(BM_TapOverTheMap)->Unit(benchmark::kMicrosecond);

void BM_SceneToFirstFrame(benchmark::State& state) {
    setUp();
    for (auto _ : state) {
        engine::Scene* scene = HometownScene::scene();
        engine::Director::getInstance()->replaceScene(scene);
        harness::step(1);
    }
    harness::resetEngine();
}
BENCHMARK(BM_SceneToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
