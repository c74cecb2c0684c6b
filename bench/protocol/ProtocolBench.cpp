// Frame parsing throughput and list-body decoding against a plain memmove of the same bytes.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "Network/MessageFrame.h"
#include "Network/Packet.h"
#include "Network/PacketManager.h"
#include "Network/SocketInputStream.h"
#include "Protocol/MessageBody.h"
#include "Protocol/Session/SessionMessages.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

// Counts heap allocations, to show that parsing shared messages allocates nothing.
static std::atomic<uint64_t> g_allocations{0};
// Zero bytes are asked of malloc as one, because malloc(0) may return null and that would be taken
// for failure. The count takes in allocations of the whole program, so the benchmark works with
// differences of it.
void* operator new(size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

// Appends the low `bytes` bytes of v, lowest first, and drops the rest: put(out, 40004, 2) writes
// 0x44, 0x9C.
void put(std::vector<uint8_t>& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// The six header fields take 4 + 2 + 2 + 2 + 2 + 2 = 14 bytes, and the leading length counts them
// as well as the body: a four-byte body gives 18, an empty one 14.
void frame(std::vector<uint8_t>& out, uint16_t id, const std::vector<uint8_t>& body) {
    put(out, 14 + body.size(), 4);
    put(out, id, 2);
    put(out, 0, 2);
    put(out, 0, 2);
    put(out, 0, 2);
    put(out, 5, 2);
    out.insert(out.end(), body.begin(), body.end());
}

void noDispatch(Packet*) {}

// 100,000 small frames of shared messages (resume reply, handshake reply, heartbeat reply), parsed
// and executed tick by tick as the ring fills.
void BM_ParseSmallFrames(benchmark::State& state) {
    constexpr int kFrames = 100000;
    std::vector<uint8_t> bytes;
    for (int i = 0; i < kFrames; ++i) {
        switch (i % 3) {
        case 0: frame(bytes, 40004, {static_cast<uint8_t>(i), 0, 0, 0}); break;
        case 1: frame(bytes, 40015, {5, 0}); break;
        default: frame(bytes, 49999, {}); break;
        }
    }
    Packet::setResponseHandler(&noDispatch);
    MessageFrame* mf = MessageFrame::getInstance();
    mf->init();
    mf->sessionHandle = 5;
    // Room made before the counted loop, so that growing to 64 entries does not show up as
    // allocations.
    mf->receivedPackets.reserve(64);
    SocketInputStream ring;
    ring.init();
    PacketManager::getInstance();
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = g_allocations.load(std::memory_order_relaxed);
        size_t at = 0;
        while (at < bytes.size()) {
            // Stores no more than the ring has free, so a chunk may end inside a frame whose rest
            // comes with the next one. The loop moves on only as processPacket() makes room.
            const uint32_t n = static_cast<uint32_t>(std::min<size_t>(ring.freeSpace(), bytes.size() - at));
            ring.store(reinterpret_cast<const char*>(bytes.data() + at), n);
            at += n;
            mf->processPacket(&ring, nullptr);
        }
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kFrames);
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrames, benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * kFrames);
    // The handler and the frame parser are shared by the process, so both are put back for
    // whatever runs next.
    Packet::setResponseHandler(nullptr);
    mf->init();
}
BENCHMARK(BM_ParseSmallFrames)->Unit(benchmark::kMillisecond);

constexpr size_t kBody = 64 * 1024;

// Packed in the body, an entry takes 4 + 2 + 1 + 4 = 11 bytes, the itemSize given below; a field
// added here must be added to EntryListBody and to that size.
struct S_Entry {
    int32_t id = 0;
    int16_t level = 0;
    uint8_t kind = 0;
    int32_t amount = 0;
};
struct S_IntList {
    std::vector<int32_t> values;
};
struct S_EntryList {
    std::vector<S_Entry> entries;
};
using IntListBody = body::Fields<body::List<body::Int32, &S_IntList::values, body::Elem<body::Int32>>>;
using EntryListBody = body::Fields<body::List<
    body::Int32, &S_EntryList::entries,
    body::Fields<body::I32<&S_Entry::id>, body::I16<&S_Entry::level>, body::U8<&S_Entry::kind>,
                 body::I32<&S_Entry::amount>>>>;

// A 64 KB body of a list: the count, then items of itemSize bytes.
SocketInputStream* listBody(size_t itemSize, uint32_t& length) {
    // Made once and not deleted; both list benchmarks use this one stream, so each call overwrites
    // the body of the call before.
    static SocketInputStream* in = [] {
        auto* s = new SocketInputStream();
        s->init();
        return s;
    }();
    // Whole items only: (65536 - 4) / 4 = 16383 integers, or 65532 / 11 = 5957 records, which
    // makes the second body 65531 bytes long.
    const uint32_t count = static_cast<uint32_t>((kBody - 4) / itemSize);
    std::vector<uint8_t> b;
    put(b, count, 4);
    for (uint32_t i = 0; i < count * itemSize; ++i) b.push_back(static_cast<uint8_t>(i * 31));
    length = static_cast<uint32_t>(b.size());
    std::memcpy(in->getBuffer(), b.data(), b.size());
    in->setStored(length);
    return in;
}

template <class Desc, class Record>
void decodeList(benchmark::State& state, size_t itemSize) {
    uint32_t length = 0;
    SocketInputStream* in = listBody(itemSize, length);
    Record r;
    for (auto _ : state) {
        // Marks the full body as stored again, so that a pass does not depend on what the previous
        // read left.
        in->setStored(length);
        benchmark::DoNotOptimize(body::read<Desc>(r, *in));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * length);
}

void BM_DecodeList64K_Int32(benchmark::State& state) { decodeList<IntListBody, S_IntList>(state, 4); }
void BM_DecodeList64K_Records(benchmark::State& state) { decodeList<EntryListBody, S_EntryList>(state, 11); }
BENCHMARK(BM_DecodeList64K_Int32);
BENCHMARK(BM_DecodeList64K_Records);

void BM_Memmove64K(benchmark::State& state) {
    std::vector<char> src(kBody, 'a'), dst(kBody);
    for (auto _ : state) {
        std::memmove(dst.data(), src.data(), kBody);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBody);
}
BENCHMARK(BM_Memmove64K);

}  // namespace

BENCHMARK_MAIN();
