// The hero screen over 200 heroes: from the read of "warrior.ccbi" with its embedded panels to the
// strip built and both tabs of the first hero filled, then closed again (budget: 4.2 ms, a tenth of a
// frame). lookup_syscalls: the file-system calls the file lookups made per opening, once the names
// are known (at most 10).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "ScreenBench.h"
#include "System/Player/Warrior.h"
#include "System/Warrior/WarriorInfo.h"
#include "System/Warrior/WarriorInfoLayer.h"

namespace {

constexpr int kHeroes = 200;

PlatformLayer* setUp() {
    return benchscreens::playerScreen([](Player* p) {
        p->heroSeats = kHeroes;
        for (int i = 0; i < kHeroes; ++i) {
            auto hero = std::make_unique<Warrior>();
            hero->init();
            hero->data.heroId = 10001 + i;
            hero->data.name = "英雄";
            hero->data.level = 10;
            hero->data.health = 500;
            hero->data.maxHealth = 1000;
            hero->data.power = 300;
            hero->data.skillId = 1001;
            hero->data.skillLevel = 1;
            p->insertWarrior(std::move(hero));
        }
    });
}

void BM_OpenWithTwoHundredHeroes(benchmark::State& state) {
    PlatformLayer* layer = setUp();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Once before timing, as a player has opened other screens before: the names are known then.
    if (WarriorInfoLayer* first = WarriorInfoLayer::open(layer, WarriorInfoLayer::kTabState)) first->onClose();
    harness::step();
    int cells = 0;
    uint64_t calls = 0;
    for (auto _ : state) {
        const uint64_t before = files->lookupSystemCalls();
        WarriorInfoLayer* screen = WarriorInfoLayer::open(layer, WarriorInfoLayer::kTabState);
        calls += files->lookupSystemCalls() - before;
        if (!screen || !screen->body() || screen->body()->heroId != 10001) {
            state.SkipWithError("the screen did not open on the first hero");
            break;
        }
        cells = screen->heroCount;
        state.PauseTiming();
        screen->onClose();
        state.ResumeTiming();
    }
    state.counters["heroes"] = cells;
    // The file-system calls the file lookups made per opening.
    state.counters["lookup_syscalls"] =
        benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
    Player::getInstance()->clearWarriorMap();
    harness::resetEngine();
}
BENCHMARK(BM_OpenWithTwoHundredHeroes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
