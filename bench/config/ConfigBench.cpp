// Start-up table loading over a realistically sized table set, against parsing the same files
// with TinyXML-2 alone (same reading path, same whitespace mode).
#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Config/ConfigPreload.h"
#include "Config/ConfigTable.h"
#include "ScaledTables.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

// A temporary copy of the sample tables, grown to about 400 rows a file and deleted again with the
// object. The path ends in a slash because it also serves as the writable path.
struct ScaledSet {
    std::string dir;
    long rows = 0;
    std::vector<std::string> files;
    ScaledSet() {
        char templ[] = "/tmp/config-bench-XXXXXX";
        dir = std::string(mkdtemp(templ)) + "/";
        rows = scaleTables(std::string(GAME_RESOURCES_DIR) + "/tables", dir, 400);
        for (const auto& e : std::filesystem::directory_iterator(dir)) files.push_back(e.path().string());
        // Points the game's file lookup at the grown tables, so that preloadConfig loads these.
        engine::FileUtils::getInstance()->setWritablePath(dir);
        // Echoed log lines would add console output to the measured time.
        engine::LogRecorder::setEcho(false);
    }
    ~ScaledSet() { std::filesystem::remove_all(dir); }
};

// Both benchmarks share one set, made on first use and removed at program exit.
ScaledSet& scaled() {
    static ScaledSet set;
    return set;
}

void BM_PreloadEveryTable(benchmark::State& state) {
    ScaledSet& set = scaled();
    for (auto _ : state) {
        preloadConfig();
        state.PauseTiming();
        // The tables are dropped with the clock stopped; the next pass then has to load them all
        // afresh.
        configregistry::destroyAll();
        engine::LogRecorder::clear();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(set.rows);
}

void BM_TinyXml2ParseOnly(benchmark::State& state) {
    ScaledSet& set = scaled();
    for (auto _ : state) {
        for (const std::string& file : set.files) {
            std::string data;
            // Reading the file is timed here too, so the gap between the two results is the cost
            // of building the tables.
            engine::FileUtils::getInstance()->getData(file, data);
            tinyxml2::XMLDocument doc(true, tinyxml2::COLLAPSE_WHITESPACE);
            doc.Parse(data.data(), data.size());
            benchmark::DoNotOptimize(doc.FirstChildElement());
        }
    }
    state.counters["rows"] = static_cast<double>(set.rows);
}

BENCHMARK(BM_PreloadEveryTable)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TinyXml2ParseOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
