// The gem bag read from the shipped layouts with 90 full cells: one updatePackage() redraw; and the
// magic-stone workshop's package grid drawn for 100 bag stones, kept (a reload of the same capacity)
// and built anew from the layout.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "Config/ItemTables.h"
#include "Platform/PlatformLayer.h"
#include "Platform/WidgetKinds.h"
#include "System/Hometown/GemLayer.h"
#include "System/Hometown/GemPacketLayer.h"
#include "System/Hometown/HometownModels.h"
#include "System/Hometown/MagicStoneLayer.h"
#include "System/Player/Item.h"
#include "System/Player/Player.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ScrollView.h"
#include "support/EngineHarness.h"
#include "ScreenBench.h"

namespace {

// The shipped tables too, read from a writable directory as the game reads them: without the stone
// table every cell would be drawn empty (and the table looked for again at each cell), which is not
// the grid a player opens.
void setUp() {
    benchscreens::freshEngine();
    static const std::string dir = [] {
        const std::string d = (std::filesystem::temp_directory_path() / "upgrades-bench/").string();
        std::error_code ec;
        std::filesystem::remove_all(d, ec);
        std::filesystem::create_directories(d, ec);
        std::filesystem::copy(std::string(GAME_RESOURCES_DIR) + "/tables", d, std::filesystem::copy_options::recursive,
                              ec);
        return d;
    }();
    engine::FileUtils::getInstance()->setWritablePath(dir);
}

void BM_GemBagUpdatePackage(benchmark::State& state) {
    setUp();
    Player* p = Player::getInstance();
    p->packageCapacity = 90;
    p->clearGemPack();
    for (int i = 0; i < 90; ++i) p->pushGemItem(GemItem::create(500001 + i % 2, i + 1), i);
    GemLayer* gem = GemLayer::layer();
    harness::runScene(gem);
    GemPacketLayer* bag = gem ? gem->packet() : nullptr;
    if (!bag) {
        state.SkipWithError("no gem bag");
        return;
    }
    for (auto _ : state) bag->updatePackage();
    p->clearGemPack();
}
BENCHMARK(BM_GemBagUpdatePackage)->Unit(benchmark::kMicrosecond);

// The workshop on its package tab with 100 bag stones; null (the bench skipped) without it.
MagicStoneLayer* stoneBag(benchmark::State& state) {
    setUp();
    if (!ConfigMagicAttr::getInstance()) {
        state.SkipWithError("no stone table");
        return nullptr;
    }
    MagicStoneInfo* m = MagicStoneInfo::getInstance();
    m->capacity = 100;
    m->bag.clear();
    for (int i = 0; i < 100; ++i) m->bag[i] = S_MagicStoneInfo{600001 + i % 2, 10 * i, i, 0};
    MagicStoneLayer* panel = MagicStoneLayer::layer();
    harness::runScene(panel);
    if (!panel || !dynamic_cast<engine::ScrollView*>(panel->svPackage)) {
        state.SkipWithError("no workshop");
        return nullptr;
    }
    panel->switchPanel(kMagicPanelPackage);
    return panel;
}

void BM_StoneBagGrid(benchmark::State& state) {
    MagicStoneLayer* panel = stoneBag(state);
    if (!panel) return;
    for (auto _ : state) panel->loadSvPackage(panel->svPackage);
}
BENCHMARK(BM_StoneBagGrid)->Unit(benchmark::kMicrosecond);

// The same grid built from the layout every time (the first opening, or a new capacity).
void BM_StoneBagGridBuild(benchmark::State& state) {
    MagicStoneLayer* panel = stoneBag(state);
    if (!panel) return;
    auto* view = dynamic_cast<engine::ScrollView*>(panel->svPackage);
    for (auto _ : state) {
        view->setContainer(engine::Node::create());
        panel->loadSvPackage(view);
    }
}
BENCHMARK(BM_StoneBagGridBuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
