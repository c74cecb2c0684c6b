// The hero screen over 200 heroes: from the read of "warrior.ccbi" with its embedded panels to the
// strip built and both tabs of the first hero filled, then closed again.
#include <benchmark/benchmark.h>

#include <memory>

#include "Platform/PlatformLayer.h"
#include "Platform/WidgetKinds.h"
#include "System/Player/Player.h"
#include "System/Player/Warrior.h"
#include "System/Warrior/WarriorInfo.h"
#include "System/Warrior/WarriorInfoLayer.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "support/EngineHarness.h"

namespace {

constexpr int kHeroes = 200;

PlatformLayer* setUp() {
    harness::resetEngine();
    engine::LogRecorder::setEcho(false);
    installPlatformLayerKindFactory();
    installWidgetKindFactories();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->addSearchPath(GAME_RESOURCES_DIR);
    files->addSearchPath(std::string(GAME_RESOURCES_DIR) + "/tables");
    files->addSearchPath(GAME_PICTURES_DIR);
    Player* p = Player::getInstance();
    p->reset();
    p->init();
    p->tutorialsOn = 0;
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
    PlatformLayer* layer = PlatformLayer::create();
    harness::runScene(layer);
    return layer;
}

void BM_OpenWithTwoHundredHeroes(benchmark::State& state) {
    PlatformLayer* layer = setUp();
    int cells = 0;
    for (auto _ : state) {
        WarriorInfoLayer* screen = WarriorInfoLayer::open(layer, WarriorInfoLayer::kTabState);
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
    Player::getInstance()->clearWarriorMap();
    harness::resetEngine();
}
BENCHMARK(BM_OpenWithTwoHundredHeroes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
