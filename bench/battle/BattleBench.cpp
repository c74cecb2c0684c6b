// Decoding the largest further-fires message a frame holds (38 full fires: 18 targets, 50 buffs on
// the attacker and on each target, 810,012 body bytes) and copying its fires into the battle model,
// against a memmove of the same bytes. Goal: decode plus copy within 4.2 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "Network/SocketInputStream.h"
#include "Protocol/Battle/BattleMessages.h"
#include "System/Battle/Battle.h"

namespace {

constexpr int kFires = 38;

// Writes the lowest byte first. The value keeps its two's complement form: -12 in 4 bytes becomes
// F4 FF FF FF, and 50 in 2 bytes becomes 32 00.
void put(std::vector<uint8_t>& out, int64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
}
// One list takes 1,102 bytes: a 2-byte count, then 50 buffs of five 4-byte numbers and one 2-byte
// number, 22 bytes each.
void buffs(std::vector<uint8_t>& b) {
    put(b, 50, 2);
    for (int i = 0; i < 50; ++i) {
        for (int v : {100 + i, 8, 3, 1, -12}) put(b, v, 4);
        put(b, i % 2, 2);
    }
}
// A target takes 8 + 12 + 1,102 = 1,122 bytes. A fire takes 1,120 bytes of its own plus 18
// targets, 21,316 in all. 38 fires and the 4 bytes in front make 810,012. The order and widths
// here must match what PacketPVEProcess reads.
std::vector<uint8_t> fullProcessBody() {
    std::vector<uint8_t> b;
    put(b, 1, 2);
    put(b, kFires, 2);
    for (int f = 0; f < kFires; ++f) {
        put(b, 1, 2);
        put(b, f % 9 + 1, 2);
        for (int v : {7, 900, 40}) put(b, v, 4);
        buffs(b);
        put(b, 18, 2);
        for (int t = 0; t < 18; ++t) {
            for (int v : {t % 2, t % 9 + 1, 1, 0}) put(b, v, 2);
            for (int v : {500, 120, 30}) put(b, v, 4);
            buffs(b);
        }
    }
    return b;
}

// The stream must be initialised before its buffer is filled, and that buffer must have room for
// the whole body.
struct Body {
    std::vector<uint8_t> bytes = fullProcessBody();
    SocketInputStream in;
    Body() {
        in.init();
        std::memcpy(in.getBuffer(), bytes.data(), bytes.size());
    }
};
// Built on first use and shared by both benchmarks, so they work on the same bytes and building
// them is not timed.
Body& body() {
    static Body b;
    return b;
}

void BM_DecodeFullFiresIntoBattle(benchmark::State& state) {
    Body& b = body();
    PacketPVEProcess message;
    message.init();
    Battle battle;
    battle.init();
    double worstMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The bytes were copied in once; each pass only declares them stored again, so that the
        // read starts with a full body.
        b.in.setStored(static_cast<uint32_t>(b.bytes.size()));
        const int consumed = message.read(&b.in);
        // The battle is told the number of fires before they are added one by one.
        battle.initFireData(static_cast<int>(message.fires.size()));
        for (const S_BattleFire& f : message.fires) battle.addFireData(f);
        benchmark::DoNotOptimize(consumed);
        benchmark::ClobberMemory();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // The slowest pass is kept beside the mean, which would hide a single pass over the goal.
        if (ms > worstMs) worstMs = ms;
        // A decode that stops early would look fast, so a wrong length or fire count ends the run
        // with an error.
        if (consumed != static_cast<int>(b.bytes.size()) || battle.fireCount != kFires) {
            state.SkipWithError("the body was not decoded whole");
            break;
        }
    }
    state.counters["body_bytes"] = static_cast<double>(b.bytes.size());
    state.counters["worst_ms"] = worstMs;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(b.bytes.size()));
}
BENCHMARK(BM_DecodeFullFiresIntoBattle)->Unit(benchmark::kMillisecond);

void BM_MemmoveFullFires(benchmark::State& state) {
    Body& b = body();
    // Allocated outside the loop, so only the copying is timed.
    std::vector<uint8_t> dst(b.bytes.size());
    for (auto _ : state) {
        std::memmove(dst.data(), b.bytes.data(), b.bytes.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(b.bytes.size()));
}
BENCHMARK(BM_MemmoveFullFires)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
