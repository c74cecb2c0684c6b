// Unpacking a resource package (20 MB in 2,000 deflated entries) with the system's unpacker, and a
// raw zlib inflate of the same compressed data into memory, in the same run.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "Platform/ZipArchive.h"

namespace {
// Measures ZipArchive unpacking a package to disk against a bare zlib inflate of the same
// compressed streams in memory. Fixture makes both inputs from the same data: the archive file for
// BM_UnzipPackage and the entries vector for BM_RawInflate. It is built on first use, before
// either timed loop starts. Both benchmarks report throughput from the same uncompressed total, so
// their figures can be compared directly.
constexpr int kEntries = 2000;
// The integer division gives 10,485 bytes, so the 2,000 entries hold 20,970,000 bytes
// uncompressed.
constexpr size_t kEntrySize = 10 * 1024 * 1024 / 1000;  // 2,000 entries of ~10 KiB: 20 MiB

struct Entry {
    std::string name;
    std::string compressed;
    uint32_t crc = 0;
    uint32_t size = 0;
};

// Zip fields are little-endian, so the low byte goes first whatever the host's order: 0x1234
// becomes 34 12.
void put16(std::string& o, uint16_t v) {
    o.push_back(static_cast<char>(v & 0xff));
    o.push_back(static_cast<char>(v >> 8));
}
// Low half first, for the same reason: 0x04034b50 becomes the bytes 50 4b 03 04.
void put32(std::string& o, uint32_t v) {
    put16(o, static_cast<uint16_t>(v & 0xffff));
    put16(o, static_cast<uint16_t>(v >> 16));
}

std::string deflateRaw(const std::string& data) {
    z_stream z{};
    // Negative window bits produce a raw deflate stream without zlib's header and trailer, the
    // form a zip entry stores.
    deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound is the worst case size, so one deflate call with Z_FINISH can complete; the
    // string is cut to the real length afterwards.
    std::string out(deflateBound(&z, data.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Text-like content: words from a small vocabulary, so that it packs about as well as tables do.
std::string content(std::mt19937& rng) {
    static const char* words[] = {"<item>", "</item>", "id=", "name", "level", "\"10002\"", "hero", "skill",
                                  "quality", "attack", "defence", " ", "\n", "0", "1", "2", "3", "银月", "远征"};
    std::string s;
    while (s.size() < kEntrySize) {
        s += words[rng() % (sizeof words / sizeof *words)];
        if (rng() % 7 == 0) s += std::to_string(rng() % 100000);
    }
    // The last word may overshoot, so the text is cut to make every entry exactly kEntrySize long.
    // BM_RawInflate sizes its buffer by that.
    s.resize(kEntrySize);
    return s;
}

struct Fixture {
    std::string dir;
    std::string zipPath;
    std::vector<Entry> entries;
    size_t totalBytes = 0;

    Fixture() {
        // A memory file system by default: the comparison is about the unpacker's own cost, not the
        // disk's (LAUNCH_BENCH_DIR chooses another place).
        const char* base = std::getenv("LAUNCH_BENCH_DIR");
        std::string pattern = std::string(base ? base : (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp")) +
                              "/launch-bench-XXXXXX";
        // mkdtemp replaces the X's in place, which is why the pattern is a modifiable string, and
        // creates a directory of its own for this run.
        dir = mkdtemp(pattern.data());
        zipPath = dir + "/package.zip";
        // The fixed seed gives the same contents on every run, so results of different runs can be
        // compared.
        std::mt19937 rng(1234);
        std::string zip, central;
        for (int i = 0; i < kEntries; ++i) {
            Entry e;
            e.name = "res/dir" + std::to_string(i % 20) + "/file" + std::to_string(i) + ".xml";
            std::string data = content(rng);
            e.size = static_cast<uint32_t>(data.size());
            e.crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
            e.compressed = deflateRaw(data);
            totalBytes += data.size();
            // Taken before the local header is appended, because the central directory record must
            // point at the start of that header.
            const uint32_t offset = static_cast<uint32_t>(zip.size());
            put32(zip, 0x04034b50); put16(zip, 20); put16(zip, 0); put16(zip, 8); put16(zip, 0); put16(zip, 33);
            put32(zip, e.crc); put32(zip, static_cast<uint32_t>(e.compressed.size())); put32(zip, e.size);
            put16(zip, static_cast<uint16_t>(e.name.size())); put16(zip, 0);
            zip += e.name;
            zip += e.compressed;
            // The central record repeats the CRC, sizes and name of the local header; the two have
            // to agree. These records gather in their own string, since they follow all the
            // entries in the archive.
            put32(central, 0x02014b50); put16(central, 20); put16(central, 20); put16(central, 0); put16(central, 8);
            put16(central, 0); put16(central, 33); put32(central, e.crc);
            put32(central, static_cast<uint32_t>(e.compressed.size())); put32(central, e.size);
            put16(central, static_cast<uint16_t>(e.name.size())); put16(central, 0); put16(central, 0);
            put16(central, 0); put16(central, 0); put32(central, 0); put32(central, offset);
            central += e.name;
            // Moved last, as the name and the compressed data are still read above.
            entries.push_back(std::move(e));
        }
        // Must be read before the directory is appended: it is the position where the directory
        // starts.
        const uint32_t centralOffset = static_cast<uint32_t>(zip.size());
        zip += central;
        // The entry counts are 16-bit fields, so kEntries must stay at or below 65,535 in this
        // format.
        put32(zip, 0x06054b50); put16(zip, 0); put16(zip, 0); put16(zip, kEntries); put16(zip, kEntries);
        put32(zip, static_cast<uint32_t>(central.size())); put32(zip, centralOffset); put16(zip, 0);
        std::FILE* f = std::fopen(zipPath.c_str(), "wb");
        std::fwrite(zip.data(), 1, zip.size(), f);
        std::fclose(f);
    }
    // Setting LAUNCH_BENCH_KEEP to any value, even an empty one, leaves the directory in place for
    // inspection.
    ~Fixture() { if (std::getenv("LAUNCH_BENCH_KEEP")) return; std::system(("rm -rf '" + dir + "'").c_str()); }
};

Fixture& fixture() {
    // Built on the first call, shared by both benchmarks and destroyed at program exit, which is
    // when the directory is removed.
    static Fixture f;
    return f;
}

void BM_UnzipPackage(benchmark::State& state) {
    Fixture& f = fixture();
    // Each run unpacks into an empty directory, as a package is on the device.
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string out = f.dir + "/out" + std::to_string(run++);
        // The quote closes before /out* so that the shell expands the pattern. Earlier outputs are
        // removed with the clock stopped, which also keeps a memory file system from filling up.
        std::system(("rm -rf '" + f.dir + "'/out*").c_str());
        state.ResumeTiming();
        bool ok = ZipArchive::unzipFile(f.zipPath, out, true);
        if (!ok) state.SkipWithError("unzip failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.totalBytes));
}

void BM_RawInflate(benchmark::State& state) {
    Fixture& f = fixture();
    // 64 bytes more than an entry needs, so each stream can be inflated to its end in a single
    // call.
    std::vector<unsigned char> buffer(kEntrySize + 64);
    for (auto _ : state) {
        for (const Entry& e : f.entries) {
            z_stream z{};
            // The window bits must match those in deflateRaw, as the streams carry no header.
            inflateInit2(&z, -15);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(e.compressed.data()));
            z.avail_in = static_cast<uInt>(e.compressed.size());
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            inflate(&z, Z_FINISH);
            benchmark::DoNotOptimize(buffer.data());
            inflateEnd(&z);
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.totalBytes));
}
}  // namespace

BENCHMARK(BM_UnzipPackage)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RawInflate)->Unit(benchmark::kMillisecond)->MinTime(2.0);
