// The inventory over a full package of 200 slots: the read of "option-warrior3.ccbi" with its grid
// built (one "option-item.ccbi" cell per slot) and every cell drawn. Budget: 4.2 ms (a tenth of a frame).
#include <benchmark/benchmark.h>

#include <memory>

#include "ScreenBench.h"
#include "System/Package/PackageLayer.h"
#include "System/Player/Item.h"
#include "engine/LayoutReader.h"

namespace {

constexpr int kSlots = 200;

PlatformLayer* setUp() {
    return benchscreens::playerScreen([](Player* p) {
        p->packageCapacity = kSlots;
        for (int slot = 0; slot < kSlots; ++slot) {
            if (slot % 3 == 0)
                p->pushItem(std::make_unique<Equipment>(slot, 200001, 1, 3, 2, std::vector<int32_t>{1, 2}), slot);
            else
                p->pushItem(std::make_unique<Item>(slot, 100001, 1 + slot % 7, 0), slot);
        }
    });
}

void BM_BuildAndDrawTwoHundredSlots(benchmark::State& state) {
    PlatformLayer* layer = setUp();
    engine::LoaderLibrary::shared()->registerLoader<PackageLayer>("PackageLayer");
    for (auto _ : state) {
        auto* grid = dynamic_cast<PackageLayer*>(engine::LayoutReader::read("option-warrior3.ccbi"));
        if (!grid || grid->cellCount != kSlots) {
            state.SkipWithError("the grid was not built");
            break;
        }
        layer->addChild(grid);
        grid->updatePackage();
        benchmark::DoNotOptimize(grid->gridContainer());
        grid->removeFromParent();
    }
}
BENCHMARK(BM_BuildAndDrawTwoHundredSlots)->Unit(benchmark::kMillisecond);

// The redraw alone, as every package reply runs it on the open grid.
void BM_RedrawTwoHundredSlots(benchmark::State& state) {
    PlatformLayer* layer = setUp();
    engine::LoaderLibrary::shared()->registerLoader<PackageLayer>("PackageLayer");
    auto* grid = dynamic_cast<PackageLayer*>(engine::LayoutReader::read("option-warrior3.ccbi"));
    if (!grid || grid->cellCount != kSlots) {
        state.SkipWithError("the grid was not built");
        return;
    }
    layer->addChild(grid);
    for (auto _ : state) {
        grid->updatePackage();
        benchmark::DoNotOptimize(grid->gridContainer());
    }
    grid->removeFromParent();
}
BENCHMARK(BM_RedrawTwoHundredSlots)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
