// The shop read from the shipped layouts, then its paged cells rebuilt for 40 entries (five pages of
// eight cells, every cell read from its layout and filled from the tables).
#include <benchmark/benchmark.h>

#include "ScreenBench.h"
#include "System/Trading/ShopInfo.h"
#include "System/Trading/ShopLayer.h"
#include "support/EngineHarness.h"

namespace {

void BM_LoadScrollView(benchmark::State& state) {
    benchscreens::freshEngine();
    std::vector<int32_t> order;
    std::map<int32_t, S_ShopItemInfo> items;
    for (int i = 1; i <= 40; ++i) {
        S_ShopItemInfo r;
        r.entryId = i;
        r.itemId = i % 3 == 0 ? 500001 : 100001 + i % 3;
        r.bundleCount = i % 4;
        r.priceItem1 = 4;
        r.price1 = 10 * i;
        r.limit = -1;
        order.push_back(i);
        items[i] = r;
    }
    ShopInfo::getInstance()->fill(1, order, items, 60, 20);
    ShopLayer* shop = ShopLayer::layer();
    harness::runScene(shop);
    harness::step();
    shop->resolveSelector("onEquipt")(nullptr, 0);
    shop->setTotalPages();
    for (auto _ : state) {
        shop->loadScrollView(0);
        benchmark::DoNotOptimize(shop->pagedView());
    }
    state.counters["pages"] = shop->totalPages();
    harness::resetEngine();
}
BENCHMARK(BM_LoadScrollView)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
