// flood-soak [--seconds S] [--warm-up W] [--rate N] [--seeds DIR]: the client in the home city under
// a flood.
//
// A scripted game server on 127.0.0.1 brings the in-process client into the home city (the road of
// the home-screen tests), then sends N frames a second (default 10,000): every registered id in turn,
// each with a well-formed body of random values. Bodies the message describes are filled from the
// description with extremes on (small counts, the limits of every int, NaN and infinities, long and
// odd texts); a message read by hand gets one of the byte-table bodies of its id from DIR (the
// protocol seed corpus, e.g. build/dev-asan/fuzz/protocol/protocol_corpus: two bytes of id, then the
// body), else an empty body. Addresses in the bodies point back at the scripted server, so nothing
// leaves the machine.
//
// First W seconds (default 10) of warm-up, the same flood uncounted: every reply makes its screens
// once and the tables and pictures they use are loaded and stay cached. Then the counted flood of S
// seconds (default 60), with RSS and CPU time read from /proc/self at its start and end.
//
// The server sends under the client's session handle. A frame may end the session (a handshake
// reply names a new handle, once in five seconds; an error logs out; a zone list replaces the
// scene): frames in flight are then dropped. A reply that opens another screen takes the client out
// of the home city; it is brought back on the same session, or over a new connection when the
// session is gone. The figures cover the whole flood: what was sent, what the parser took, what a
// newer frame for the same shared message replaced in the queue before it ran, what was executed
// and handled, and memory (RSS, its anonymous and file-backed parts, the allocator's heap).
// Prints the tables and exits 0 when the client stayed up (sanitizer reports end the process).
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "Network/AppClient.h"
#include "Network/AppConnect.h"
#include "Network/ClientConnect.h"
#include "Network/MessageFrame.h"
#include "Network/NetworkLog.h"
#include "Network/Packet.h"
#include "Network/PacketManager.h"
#include "Network/SocketOutputStream.h"
#include "Protocol/AllMessages.h"
#include "System/Hometown/HometownScene.h"
#include "System/Player/Player.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Texture.h"
#include "support/EngineHarness.h"
#include "support/HomeCity.h"
#include "support/ScriptedPeer.h"
#include "support/WireBytes.h"

// Under ASan the allocator is the sanitizer's: glibc's heap figures mean nothing then.
#if defined(__SANITIZE_ADDRESS__)
#define SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_ASAN 1
#endif
#endif
#ifndef SOAK_UNDER_ASAN
#define SOAK_UNDER_ASAN 0
#endif

namespace {

constexpr int32_t kPlayer = 4711;
constexpr uint16_t kHandshakeReply = 40015;

using Bytes = std::vector<uint8_t>;
using BodyMaker = std::function<Bytes(body::Sampler&)>;

// ---- bodies

struct S_Flood {
    uint16_t port = 0;                // the scripted server's, for every address in a body
    SocketOutputStream* out = nullptr;  // where the sender writes the bodies
};

// Addresses a body names (zones, game servers) lead back to the scripted server.
template <class T>
void pointHome(T& m, const S_Flood& flood) {
    if constexpr (std::is_same_v<T, PacketGZoneList>) {
        for (S_GameZone& z : m.zones) {
            z.host = "127.0.0.1";
            z.port = flood.port;
        }
    } else if constexpr (std::is_same_v<T, PacketGSInfo>) {
        for (S_GameServer& s : m.servers) {
            s.host = "127.0.0.1";
            s.port = flood.port;
        }
    }
}

template <class T>
constexpr bool kDescribedReply = !T::kHandReader && !std::is_same_v<typename T::Reply, body::Fields<>>;

template <class T>
BodyMaker describedBody(const S_Flood& flood) {
    return [&flood](body::Sampler& s) {
        T m;
        m.init();
        T::Reply::fill(m, s);
        pointHome(m, flood);
        flood.out->cleanUp();
        body::write<typename T::Reply>(m, *flood.out);
        return wirebytes::stored(*flood.out);
    };
}

// The table bodies of the seed corpus by id.
std::map<uint16_t, std::vector<Bytes>> seedBodies(const char* dir) {
    std::map<uint16_t, std::vector<Bytes>> out;
    if (!dir) return out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (bytes.size() < 2) continue;
        const uint16_t id = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
        out[id].emplace_back(bytes.begin() + 2, bytes.end());
    }
    return out;
}

// How a flooded id gets its bodies: the figures are kept apart by kind, since an empty body for a
// message that is read by hand is cut short and never reaches the queue.
enum E_BodyKind : uint8_t { kBodyDescribed, kBodyFromTable, kBodyEmpty, kBodyKinds };
const char* const kBodyKindNames[kBodyKinds] = {"described", "byte table", "empty"};

struct S_Makers {
    std::map<uint16_t, BodyMaker> byId;
    std::map<uint16_t, E_BodyKind> kindOf;
    int counts[kBodyKinds] = {};

    void add(uint16_t id, BodyMaker maker, E_BodyKind kind) {
        byId[id] = std::move(maker);
        kindOf[id] = kind;
        ++counts[kind];
    }
};

template <class... T>
void addMakers(TypeList<T...>, S_Makers& makers, const std::map<uint16_t, std::vector<Bytes>>& seeds,
               const S_Flood& flood) {
    auto add = [&]<class C>() {
        if constexpr (C::kRegistryMode != kRegistryNever) {
            for (uint16_t id : C::kIds) {
                if constexpr (kDescribedReply<C>) {
                    makers.add(id, describedBody<C>(flood), kBodyDescribed);
                } else {
                    auto found = seeds.find(id);
                    if (found != seeds.end()) {
                        const std::vector<Bytes> rows = found->second;
                        makers.add(id, [rows](body::Sampler& s) { return rows[s.below(static_cast<uint32_t>(rows.size()))]; },
                                   kBodyFromTable);
                    } else {
                        makers.add(id, [](body::Sampler&) { return Bytes(); }, kBodyEmpty);
                    }
                }
            }
        }
    };
    const int expand[] = {0, (add.template operator()<T>(), 0)...};
    (void)expand;
}

// ---- figures from /proc

struct S_Memory {
    long rssKb = -1, anonKb = -1, fileKb = -1;  // resident in all, of the heap and stacks, of mapped files
    long heapKb = -1;      // what the allocator has handed out and not taken back
    long heapHeldKb = -1;  // what it holds from the system for that (freed room it keeps included)
};

S_Memory memoryNow() {
    S_Memory m;
    std::ifstream status("/proc/self/status");
    std::string line;
    auto field = [&line](const char* name, long& into) {
        const size_t n = std::strlen(name);
        if (line.compare(0, n, name) == 0) into = std::strtol(line.c_str() + n, nullptr, 10);
    };
    while (std::getline(status, line)) {
        field("VmRSS:", m.rssKb);
        field("RssAnon:", m.anonKb);
        field("RssFile:", m.fileKb);
    }
#if defined(__GLIBC__) && !SOAK_UNDER_ASAN
    const struct mallinfo2 info = ::mallinfo2();
    m.heapKb = static_cast<long>((info.uordblks + info.hblkhd) / 1024);
    m.heapHeldKb = static_cast<long>((info.arena + info.hblkhd) / 1024);
#endif
    return m;
}

double cpuSeconds() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command name (which may hold spaces): utime and stime are the 12th and 13th.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    const char* p = text.c_str() + close + 2;
    unsigned long long utime = 0, stime = 0;
    if (std::sscanf(p, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2) return -1;
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// ---- the run

// Frames by the kind of their bodies.
struct S_Tally {
    std::array<std::atomic<unsigned long>, kBodyKinds> byKind{};
    void add(int kind, unsigned long n = 1) {
        if (kind < kBodyKinds) byKind[static_cast<size_t>(kind)].fetch_add(n, std::memory_order_relaxed);
    }
    unsigned long at(int kind) const { return byKind[static_cast<size_t>(kind)].load(std::memory_order_relaxed); }
    void clear() {
        for (auto& n : byKind) n.store(0, std::memory_order_relaxed);
    }
    unsigned long total() const {
        unsigned long sum = 0;
        for (int kind = 0; kind < kBodyKinds; ++kind) sum += at(kind);
        return sum;
    }
};

std::array<uint8_t, 65536> g_kindOf;  // by id: its body kind (kBodyKinds: not flooded)
S_Tally g_sent, g_refused, g_queued, g_replaced, g_executed, g_handled;
// By id: sent (the sender's thread) and queued (the main thread's), for the ids the parser takes least.
std::array<std::atomic<uint32_t>, 65536> g_sentById{}, g_queuedById{};
std::atomic<unsigned long long> g_bytesSent{0};
unsigned long g_renamed = 0;  // executed under the id of a later frame that the parser refused
// Handled on the road back into the home city, while the connection's log is not counted.
std::atomic<unsigned long> g_roadHandled{0};

// What the parser queues and the queue executes, as the connection's log names them (main thread
// only). The queue holds a shared message object (one object may serve several ids) at most once: a
// newer frame for it takes the place of the one queued, which is then never executed. An executed
// one has left the queue; the queue is empty after every step in which dispatching is on. What was
// queued and neither replaced nor executed was dropped: with a session that ended, or along with a
// later frame for the same object that the parser refused.
struct S_Waiting {
    static constexpr uint16_t kFresh = 0xFFFF;
    std::array<uint16_t, 65536> objectOf;         // by id: its shared object's number, or kFresh
    std::vector<int32_t> queuedId;                // by shared object: the id it is queued with, or -1

    S_Waiting() { objectOf.fill(kFresh); }
    void share(uint16_t id, Packet* object, std::map<Packet*, uint16_t>& numbers) {
        auto [it, added] = numbers.emplace(object, static_cast<uint16_t>(numbers.size()));
        if (added) queuedId.push_back(-1);
        objectOf[id] = it->second;
    }
    void onQueued(uint16_t id) {
        g_queued.add(g_kindOf[id]);
        g_queuedById[id].fetch_add(1, std::memory_order_relaxed);
        const uint16_t object = objectOf[id];
        if (object == kFresh) return;
        if (queuedId[object] >= 0) g_replaced.add(g_kindOf[static_cast<uint16_t>(queuedId[object])]);
        queuedId[object] = id;
    }
    void onExecuted(uint16_t id) {
        const uint16_t object = objectOf[id];
        uint16_t queuedAs = id;
        if (object != kFresh && queuedId[object] >= 0) {
            // Renamed meanwhile by a later frame for the object that the parser refused (the parser
            // drops such an entry: a count here is a fault).
            queuedAs = static_cast<uint16_t>(queuedId[object]);
            if (queuedAs != id) ++g_renamed;
            queuedId[object] = -1;  // it left the queue to run
        }
        g_executed.add(g_kindOf[queuedAs]);
    }
    void queueEmpty() { std::fill(queuedId.begin(), queuedId.end(), -1); }
};
S_Waiting g_waiting;

const char* option(int argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
    return nullptr;
}

// The client holds a session on the scripted server.
bool onTheSession(const testpeer::ScriptedPeer& game) {
    ClientConnect* c = ClientConnect::getInstance();
    if (!c->connected() || c->lostNotified || c->sessionHandle() == -1) return false;
    const AppClient* client = AppConnect::client();
    return client && client->host == "127.0.0.1" && client->port == game.port();
}

// ... and is in the home city.
bool atHome(const testpeer::ScriptedPeer& game) {
    if (!onTheSession(game)) return false;
    engine::Scene* scene = harness::runningScene();
    return scene && scene->childrenCount() > 0 && dynamic_cast<HometownScene*>(scene->getChildren().front());
}

// The parser names every frame it queues on the connection's log, the queue every message it
// executes. A fresh connection layer (a re-entry) takes the log away: this is installed again after
// each, and what is handled meanwhile counts as the road's.
void countTheLog() {
    NetworkLog::setSink([](const std::string& line) {
        static const std::string kQueued = "<< Recv message ", kExecuted = "<< Begin process message ";
        auto idAfter = [&line](const std::string& prefix) {
            return static_cast<uint16_t>(std::strtoul(line.c_str() + prefix.size(), nullptr, 10));
        };
        if (line.compare(0, kQueued.size(), kQueued) == 0)
            g_waiting.onQueued(idAfter(kQueued));
        else if (line.compare(0, kExecuted.size(), kExecuted) == 0)
            g_waiting.onExecuted(idAfter(kExecuted));
    });
}

size_t nodesUnder(engine::Node* node) {
    size_t n = 1;
    for (engine::Node* child : node->getChildren()) n += nodesUnder(child);
    return n;
}

double percentChange(long from, long to) {
    return from > 0 ? 100.0 * static_cast<double>(to - from) / static_cast<double>(from) : 0.0;
}

// What took the client out of the home city: the message handled last before it was found away.
std::atomic<uint16_t> g_lastHandled{0};
unsigned long g_sessionChanges = 0;  // the client's session handle as seen between steps
std::map<uint16_t, unsigned long> g_leftAfter;

void printFigures(const S_Makers& makers, const S_Memory& before, const S_Memory& start, const S_Memory& end,
                  long peakKb, double wall, double cpu, unsigned long reentries, unsigned long returns) {
    std::printf("| bodies | ids | frames sent | not sent (no client) | not taken by the parser | queued | "
                "replaced by a newer twin | dropped from the queue | executed | handled |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    auto row = [](const char* name, size_t ids, unsigned long sent, unsigned long refused, unsigned long queued,
                  unsigned long replaced, unsigned long executed, unsigned long handled) {
        const long notTaken = static_cast<long>(sent) - static_cast<long>(queued);
        const long gone = static_cast<long>(queued) - static_cast<long>(replaced) - static_cast<long>(executed);
        std::printf("| %s | %zu | %lu | %lu | %ld | %lu | %lu | %ld | %lu | %lu |\n", name, ids, sent, refused,
                    notTaken, queued, replaced, gone, executed, handled);
    };
    for (int k = 0; k < kBodyKinds; ++k)
        row(kBodyKindNames[k], static_cast<size_t>(makers.counts[k]), g_sent.at(k), g_refused.at(k), g_queued.at(k),
            g_replaced.at(k), g_executed.at(k), g_handled.at(k));
    row("all", makers.byId.size(), g_sent.total(), g_refused.total(), g_queued.total(), g_replaced.total(),
        g_executed.total(), g_handled.total());
    std::printf("\n%.1f MB sent (%.0f bytes a frame); the client's session handle changed %lu times\n",
                static_cast<double>(g_bytesSent.load()) / 1e6,
                g_sent.total() ? static_cast<double>(g_bytesSent.load()) / static_cast<double>(g_sent.total()) : 0.0,
                g_sessionChanges);
    std::printf("executed under the id of a later frame for the same object that the parser refused: %lu\n",
                g_renamed);
    std::printf("back into the home city: %lu times on a new connection (handled on those roads, not above: %lu), "
                "%lu times from another screen on the same session\n",
                reentries, g_roadHandled.load(), returns);
    std::vector<std::pair<unsigned long, uint16_t>> causes;
    for (const auto& [id, n] : g_leftAfter) causes.emplace_back(n, id);
    std::sort(causes.rbegin(), causes.rend());
    // Ids the parser never took (their bodies are cut short, or read as too long), by body kind.
    int neverTaken[kBodyKinds] = {};
    std::string examples[kBodyKinds];
    for (const auto& [id, kind] : makers.kindOf) {
        if (g_sentById[id].load() == 0 || g_queuedById[id].load() != 0) continue;
        if (++neverTaken[kind] <= 8) examples[kind] += " " + std::to_string(id);
    }
    std::printf("ids the parser never took:");
    for (int k = 0; k < kBodyKinds; ++k)
        std::printf(" %s %d (%s),", kBodyKindNames[k], neverTaken[k], examples[k].empty() ? "-" : examples[k].c_str() + 1);
    std::printf("\n");
    std::printf("left the home city after (message: times):");
    for (size_t i = 0; i < causes.size() && i < 12; ++i) std::printf(" %u: %lu", causes[i].second, causes[i].first);
    std::printf("\n\n");

    auto kb = [](long v) { return v < 0 ? std::string("-") : std::to_string(v) + " KB"; };
    std::printf("| seconds | RSS before the warm-up | RSS start | RSS end | RSS peak | end vs start | end vs before the "
                "warm-up | anon start / end | files start / end | heap in use start / end | heap held start / end | "
                "CPU seconds | CPU share |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    std::printf("| %.1f | %s | %s | %s | %s | %+.1f %% | %+.1f %% | %s / %s | %s / %s | %s / %s | %s / %s | %.1f | %.0f %% |\n",
                wall, kb(before.rssKb).c_str(), kb(start.rssKb).c_str(), kb(end.rssKb).c_str(), kb(peakKb).c_str(),
                percentChange(start.rssKb, end.rssKb), percentChange(before.rssKb, end.rssKb),
                kb(start.anonKb).c_str(), kb(end.anonKb).c_str(), kb(start.fileKb).c_str(), kb(end.fileKb).c_str(),
                kb(start.heapKb).c_str(), kb(end.heapKb).c_str(), kb(start.heapHeldKb).c_str(),
                kb(end.heapHeldKb).c_str(), cpu, 100.0 * cpu / wall);
    std::fflush(stdout);
}

// The scripted server, the client it floods and the figures of one flood.
struct S_Soak {
    testpeer::ScriptedPeer game;
    std::atomic<uint16_t> handle{30};
    homecity::S_HomeScreen screen;
    std::vector<std::pair<uint16_t, BodyMaker*>> order;
    // The client's session handle as the main thread last saw it.
    std::atomic<int32_t> clientSession{-1};
    long peakKb = -1;
    unsigned long reentries = 0;  // on a new connection
    unsigned long returns = 0;    // from another screen, on the same session

    // Floods the client for `seconds` at `rate` frames a second, bringing it back into the home
    // city whenever a frame took it away; then lets it handle what it already holds.
    void flood(double seconds, long rate, const char* phase);
};

void S_Soak::flood(double seconds, long rate, const char* phase) {
    std::atomic<bool> flooding{true};
    clientSession = ClientConnect::getInstance()->sessionHandle();
    const auto start = std::chrono::steady_clock::now();
    std::thread sender([&] {
        body::Sampler sampler;
        sampler.extremes = true;
        size_t next = 0;
        unsigned long offered = 0;
        auto lastSwitch = start;
        Bytes batch;  // kept: its room is taken once
        std::vector<uint16_t> sentIds;
        while (true) {
            const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (elapsed >= seconds) break;
            const auto due = static_cast<unsigned long>(elapsed * static_cast<double>(rate));
            batch.clear();
            sentIds.clear();
            unsigned long inBatch[kBodyKinds + 1] = {};
            unsigned long batchSize = 0;
            while (offered + batchSize < due && batchSize < 1000) {
                const auto& [id, make] = order[next++ % order.size()];
                const Bytes bodyBytes = (*make)(sampler);
                // The server follows the client's session (before the first one, its own handshake's).
                const int32_t session = clientSession.load();
                const uint16_t under = session >= 0 ? static_cast<uint16_t>(session) : handle.load();
                Bytes frame = testpeer::encodeFrame(id, bodyBytes, under);
                if ((id == kHandshakeReply || id == MessageFrame::kHandshakeId) && frame.size() >= 16) {
                    // A handshake reply (either id) with a new handle ends the frames in flight under
                    // the old one: one in five seconds names a new handle, the others the handle there is.
                    const auto now = std::chrono::steady_clock::now();
                    if (now - lastSwitch >= std::chrono::seconds(5)) {
                        lastSwitch = now;
                    } else {
                        frame[14] = static_cast<uint8_t>(under & 0xFF);
                        frame[15] = static_cast<uint8_t>(under >> 8);
                    }
                }
                batch.insert(batch.end(), frame.begin(), frame.end());
                ++inBatch[g_kindOf[id]];
                sentIds.push_back(id);
                ++batchSize;
            }
            if (batchSize) {
                const bool took = game.sendRaw(batch);
                S_Tally& into = took ? g_sent : g_refused;
                if (took) {
                    g_bytesSent += batch.size();
                    for (uint16_t id : sentIds) g_sentById[id].fetch_add(1, std::memory_order_relaxed);
                }
                for (int kind = 0; kind < kBodyKinds; ++kind)
                    if (inBatch[kind]) into.add(kind, inBatch[kind]);
                offered += batchSize;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        flooding = false;
    });

    auto away = std::chrono::steady_clock::time_point{};
    auto lastReport = start, lastSample = start;
    bool wasHome = true;
    while (flooding) {
        const int32_t session = ClientConnect::getInstance()->sessionHandle();
        if (session != clientSession.exchange(session)) ++g_sessionChanges;
        const auto now = std::chrono::steady_clock::now();
        if (now - lastSample >= std::chrono::milliseconds(100)) {
            lastSample = now;
            peakKb = std::max(peakKb, memoryNow().rssKb);
        }
        if (now - lastReport >= std::chrono::seconds(5)) {
            lastReport = now;
            const S_Memory mem = memoryNow();
            ClientConnect* c = ClientConnect::getInstance();
            engine::Scene* scene = harness::runningScene();
            std::fprintf(stderr,
                         "flood-soak: %s %.0f s: %lu sent, %lu queued, %lu handled, session %d (server %u), %u bytes "
                         "waiting, %s, %zu nodes, %zu textures, RSS %ld KB (anon %ld, files %ld, heap %ld)\n",
                         phase, std::chrono::duration<double>(now - start).count(), g_sent.total(), g_queued.total(),
                         g_handled.total(), c->sessionHandle(), handle.load(), c->inputStored(),
                         atHome(game) ? "at home" : "away", scene ? nodesUnder(scene) : 0,
                         engine::TextureCache::getInstance()->count(), mem.rssKb, mem.anonKb, mem.fileKb, mem.heapKb);
        }
        harness::step(1);
        if (ClientConnect::getInstance()->frame().receivedPackets.empty()) g_waiting.queueEmpty();
        // What the scripted server and the log keep would grow with the run, not with the client.
        engine::LogRecorder::clear();
        game.clearFrames();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        const bool home = atHome(game);
        if (wasHome && !home) ++g_leftAfter[g_lastHandled.load()];
        wasHome = home;
        if (home) {
            away = {};
            continue;
        }
        // Give a handshake or a scene change a moment before bringing the client back.
        if (away == std::chrono::steady_clock::time_point{}) away = now;
        const bool sameSession = onTheSession(game);
        if (now - away < std::chrono::milliseconds(sameSession ? 100 : 500)) continue;
        away = {};
        harness::director()->setTimeScale(1.0f);
        harness::director()->setAnimationInterval(harness::kFrame);
        // A frame arriving meanwhile may send the client away again: it is tried again later.
        if (sameSession) {
            // Another screen on the same session: the home scene again, the connection kept.
            ++returns;
            if (homecity::openHome(screen)) homecity::settle(screen.home);
        } else {
            ++reentries;
            if (const char* failed = homecity::enterOnPeer(game, kPlayer, screen))
                std::fprintf(stderr, "flood-soak: re-entry %lu: %s\n", reentries, failed);
            countTheLog();
        }
        wasHome = atHome(game);
    }
    sender.join();
    // What the client already holds is handled before the figures are taken.
    for (int i = 0; i < 10; ++i) {
        harness::step(3);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (ClientConnect::getInstance()->frame().receivedPackets.empty()) g_waiting.queueEmpty();
}

void clearCounts() {
    for (S_Tally* t : {&g_sent, &g_refused, &g_queued, &g_replaced, &g_executed, &g_handled}) t->clear();
    g_roadHandled = 0;
    g_bytesSent = 0;
    g_renamed = 0;
    g_sessionChanges = 0;
    g_leftAfter.clear();
    for (auto* byId : {&g_sentById, &g_queuedById})
        for (auto& n : *byId) n.store(0, std::memory_order_relaxed);
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = option(argc, argv, "--seconds") ? std::atof(option(argc, argv, "--seconds")) : 60.0;
    const double warmUp = option(argc, argv, "--warm-up") ? std::atof(option(argc, argv, "--warm-up")) : 10.0;
    const long rate = option(argc, argv, "--rate") ? std::atol(option(argc, argv, "--rate")) : 10000;
    const char* seedDir = option(argc, argv, "--seeds");

    engine::LogRecorder::setEcho(false);
    harness::resetEngine();
    homecity::resetGame(GAME_PICTURES_DIR);
    g_kindOf.fill(kBodyKinds);
    // The dispatcher the client installs, counting what it takes.
    Packet::setResponseHandler([](Packet* message) {
        if (NetworkLog::enabled())
            g_handled.add(g_kindOf[message->receivedId]);
        else
            g_roadHandled.fetch_add(1, std::memory_order_relaxed);
        g_lastHandled = message->receivedId;
        AppConnect::client()->onResponse(message, nullptr);
    });

    S_Soak soak;
    if (!soak.game.start()) {
        std::fprintf(stderr, "flood-soak: the scripted game server did not start\n");
        return 1;
    }
    homecity::answerHandshakes(soak.game, soak.handle);
    soak.game.onFrame(29999, [&soak](testpeer::ScriptedPeer& p, const testpeer::ReceivedFrame&) {
        p.send(29999, testpeer::BodyBuilder(), soak.handle.load());
    });
    if (const char* failed = homecity::enterOnPeer(soak.game, kPlayer, soak.screen)) {
        std::fprintf(stderr, "flood-soak: %s\n", failed);
        return 1;
    }

    SocketOutputStream bodies;
    bodies.init();
    S_Flood flood;
    flood.port = soak.game.port();
    flood.out = &bodies;
    S_Makers makers;
    addMakers(AllMessages{}, makers, seedBodies(seedDir), flood);
    for (size_t i = 0; i < PacketManager::idCount(); ++i) {
        auto found = makers.byId.find(PacketManager::idAt(i));
        if (found != makers.byId.end()) soak.order.emplace_back(found->first, &found->second);
    }
    std::printf("ids: %zu registered, %zu flooded (%d described bodies, %d from the byte tables, %d empty)\n",
                PacketManager::idCount(), soak.order.size(), makers.counts[kBodyDescribed],
                makers.counts[kBodyFromTable], makers.counts[kBodyEmpty]);
    std::map<Packet*, uint16_t> sharedObjects;
    for (const auto& [id, kind] : makers.kindOf) {
        g_kindOf[id] = kind;
        Packet* probe = PacketManager::getInstance()->getPacket(id, false);
        if (probe->shared)
            g_waiting.share(id, probe, sharedObjects);
        else
            probe->release();
    }
    countTheLog();

    // The warm-up: the same flood, uncounted, until every reply has made its screens once and the
    // tables and pictures they use are loaded (they stay cached).
    const S_Memory memBefore = memoryNow();
    if (warmUp > 0) soak.flood(warmUp, rate, "warm-up");
    clearCounts();
    soak.reentries = soak.returns = 0;

    const S_Memory memStart = memoryNow();
    soak.peakKb = memStart.rssKb;
    const double cpuStart = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    soak.flood(seconds, rate, "flood");
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const S_Memory memEnd = memoryNow();
    soak.peakKb = std::max(soak.peakKb, memEnd.rssKb);
    const double cpuEnd = cpuSeconds();
    NetworkLog::setSink(nullptr);

    printFigures(makers, memBefore, memStart, memEnd, soak.peakKb, wall, cpuEnd - cpuStart, soak.reentries,
                 soak.returns);
    AppConnect::purge();
    soak.game.stop();
    return 0;
}
