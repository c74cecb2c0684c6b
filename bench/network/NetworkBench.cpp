// What emptying the output ring costs, now that it zeroes the bytes written since the last emptying:
// one frame written and taken out (the send thread's copy-out), against the copy alone. The cost
// follows the frame, not the 800 KB ring.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "Network/SocketOutputStream.h"

static void BM_FrameTakenOutOfTheRing(benchmark::State& state) {
    SocketOutputStream out;
    out.init();
    const std::string frame(static_cast<size_t>(state.range(0)), 'x');
    std::vector<char> batch;
    for (auto _ : state) {
        out.write(frame.data(), static_cast<unsigned>(frame.size()));
        out.takeStored(batch);
        benchmark::DoNotOptimize(batch.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_FrameTakenOutOfTheRing)->Arg(64)->Arg(4096);

// The same copy without emptying the ring.
static void BM_FrameCopiedOnly(benchmark::State& state) {
    const std::string frame(static_cast<size_t>(state.range(0)), 'x');
    std::vector<char> ring(SocketOutputStream::kDefaultCapacity);
    std::vector<char> batch(frame.size());
    for (auto _ : state) {
        std::memcpy(ring.data(), frame.data(), frame.size());
        std::memcpy(batch.data(), ring.data(), frame.size());
        benchmark::DoNotOptimize(batch.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_FrameCopiedOnly)->Arg(64)->Arg(4096);

BENCHMARK_MAIN();
