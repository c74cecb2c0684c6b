// flood-soak [--seconds S] [--rate N] [--seeds DIR]: the client in the home city under a flood.
//
// A scripted game server on 127.0.0.1 brings the in-process client into the home city (the road of
// the home-screen tests), then sends N frames a second (default 10,000) for S seconds (default 60):
// every registered id in turn, each with a well-formed body of random values. Bodies the message
// describes are filled from the description with extremes on (small counts, the limits of every
// int, NaN and infinities, long and odd texts); a message read by hand gets one of the byte-table
// bodies of its id from DIR (the protocol seed corpus: two bytes of id, then the body), else an empty
// body. Addresses in the bodies point back at the scripted server, so nothing leaves the machine.
//
// The server sends under the client's session handle. A frame may end the session (a handshake
// reply names a new handle, once in five seconds; an error logs out; a zone list replaces the
// scene): frames in flight are then dropped, and when the client has left the home city
// or lost the connection, it is brought back and that counts as a re-entry; the figures cover the
// whole run. At the start and the end of the flood RSS and CPU time are read from /proc/self.
// Prints one table and exits 0 when the client stayed up (sanitizer reports end the process).
#include <unistd.h>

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
#include "Network/Packet.h"
#include "Network/PacketManager.h"
#include "Network/SocketOutputStream.h"
#include "Protocol/AllMessages.h"
#include "System/Hometown/HometownScene.h"
#include "System/Player/Player.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "support/EngineHarness.h"
#include "support/HomeCity.h"
#include "support/ScriptedPeer.h"
#include "support/WireBytes.h"

namespace {

constexpr int32_t kPlayer = 4711;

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

struct S_Makers {
    std::map<uint16_t, BodyMaker> byId;
    int described = 0, fromTables = 0, empty = 0;
};

template <class... T>
void addMakers(TypeList<T...>, S_Makers& makers, const std::map<uint16_t, std::vector<Bytes>>& seeds,
               const S_Flood& flood) {
    auto add = [&]<class C>() {
        if constexpr (C::kRegistryMode != kRegistryNever) {
            for (uint16_t id : C::kIds) {
                if constexpr (kDescribedReply<C>) {
                    makers.byId[id] = describedBody<C>(flood);
                    ++makers.described;
                } else {
                    auto found = seeds.find(id);
                    if (found != seeds.end()) {
                        const std::vector<Bytes> rows = found->second;
                        makers.byId[id] = [rows](body::Sampler& s) { return rows[s.below(static_cast<uint32_t>(rows.size()))]; };
                        ++makers.fromTables;
                    } else {
                        makers.byId[id] = [](body::Sampler&) { return Bytes(); };
                        ++makers.empty;
                    }
                }
            }
        }
    };
    const int expand[] = {0, (add.template operator()<T>(), 0)...};
    (void)expand;
}

// ---- figures from /proc

long rssKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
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

std::atomic<unsigned long> g_handled{0};

const char* option(int argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
    return nullptr;
}

// The client is in the home city on the scripted server.
bool atHome(const testpeer::ScriptedPeer& game) {
    ClientConnect* c = ClientConnect::getInstance();
    if (!c->connected() || c->lostNotified || c->sessionHandle() == -1) return false;
    const AppClient* client = AppConnect::client();
    if (client->host != "127.0.0.1" || client->port != game.port()) return false;
    engine::Scene* scene = harness::runningScene();
    return scene && scene->childrenCount() > 0 && dynamic_cast<HometownScene*>(scene->getChildren().front());
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = option(argc, argv, "--seconds") ? std::atof(option(argc, argv, "--seconds")) : 60.0;
    const long rate = option(argc, argv, "--rate") ? std::atol(option(argc, argv, "--rate")) : 10000;
    const char* seedDir = option(argc, argv, "--seeds");

    engine::LogRecorder::setEcho(false);
    harness::resetEngine();
    homecity::resetGame(GAME_PICTURES_DIR);
    // The dispatcher the client installs, counting what it takes.
    Packet::setResponseHandler([](Packet* message) {
        g_handled.fetch_add(1, std::memory_order_relaxed);
        AppConnect::client()->onResponse(message, nullptr);
    });

    testpeer::ScriptedPeer game;
    if (!game.start()) {
        std::fprintf(stderr, "flood-soak: the scripted game server did not start\n");
        return 1;
    }
    std::atomic<uint16_t> handle{30};
    homecity::answerHandshakes(game, handle);
    game.onFrame(29999, [&handle](testpeer::ScriptedPeer& p, const testpeer::ReceivedFrame&) {
        p.send(29999, testpeer::BodyBuilder(), handle.load());
    });
    homecity::S_HomeScreen screen;
    if (const char* failed = homecity::enterOnPeer(game, kPlayer, screen)) {
        std::fprintf(stderr, "flood-soak: %s\n", failed);
        return 1;
    }

    SocketOutputStream bodies;
    bodies.init();
    S_Flood flood;
    flood.port = game.port();
    flood.out = &bodies;
    S_Makers makers;
    addMakers(AllMessages{}, makers, seedBodies(seedDir), flood);
    std::vector<std::pair<uint16_t, BodyMaker*>> order;
    for (size_t i = 0; i < PacketManager::idCount(); ++i) {
        auto found = makers.byId.find(PacketManager::idAt(i));
        if (found != makers.byId.end()) order.emplace_back(found->first, &found->second);
    }
    std::printf("ids: %zu registered, %zu flooded (%d described bodies, %d from the byte tables, %d empty)\n",
                PacketManager::idCount(), order.size(), makers.described, makers.fromTables, makers.empty);

    std::atomic<bool> flooding{true};
    // The client's session handle as the main thread last saw it.
    std::atomic<int32_t> clientSession{ClientConnect::getInstance()->sessionHandle()};
    std::atomic<unsigned long> sent{0}, refused{0};
    const long rssStart = rssKb();
    const double cpuStart = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    std::thread sender([&] {
        body::Sampler sampler;
        sampler.extremes = true;
        size_t next = 0;
        unsigned long due = 0;
        auto lastSwitch = start;
        while (true) {
            const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (elapsed >= seconds) break;
            due = static_cast<unsigned long>(elapsed * static_cast<double>(rate));
            Bytes batch;
            unsigned long inBatch = 0;
            while (sent + refused + inBatch < due && inBatch < 1000) {
                const auto& [id, make] = order[next++ % order.size()];
                const Bytes bodyBytes = (*make)(sampler);
                // The server follows the client's session (before the first one, its own handshake's).
                const int32_t session = clientSession.load();
                const uint16_t under = session >= 0 ? static_cast<uint16_t>(session) : handle.load();
                Bytes frame = testpeer::encodeFrame(id, bodyBytes, under);
                if (id == 40015 && frame.size() >= 16) {
                    // A handshake reply with a new handle ends the frames in flight under the old one:
                    // one in five seconds names a new handle, the others the handle there is.
                    const auto now = std::chrono::steady_clock::now();
                    if (now - lastSwitch >= std::chrono::seconds(5)) {
                        lastSwitch = now;
                    } else {
                        frame[14] = static_cast<uint8_t>(under & 0xFF);
                        frame[15] = static_cast<uint8_t>(under >> 8);
                    }
                }
                batch.insert(batch.end(), frame.begin(), frame.end());
                ++inBatch;
            }
            if (inBatch) {
                if (game.sendRaw(batch))
                    sent += inBatch;
                else
                    refused += inBatch;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        flooding = false;
    });

    unsigned long reentries = 0;
    auto away = std::chrono::steady_clock::time_point{};
    auto lastReport = start;
    // RSS once the screens the replies open have been made (their layouts and pictures stay cached).
    long rssWarm = -1;
    while (flooding) {
        clientSession = ClientConnect::getInstance()->sessionHandle();
        const auto now = std::chrono::steady_clock::now();
        if (now - lastReport >= std::chrono::seconds(5)) {
            lastReport = now;
            if (rssWarm < 0) rssWarm = rssKb();
            ClientConnect* c = ClientConnect::getInstance();
            std::fprintf(stderr,
                         "flood-soak: %.0f s: %lu sent, %lu handled, session %d (server %u), %u bytes waiting, "
                         "%zu queued, %s, %ld KB\n",
                         std::chrono::duration<double>(now - start).count(), sent.load(), g_handled.load(),
                         c->sessionHandle(), handle.load(), c->inputStored(), c->frame().receivedPackets.size(),
                         atHome(game) ? "at home" : "away", rssKb());
        }
        harness::step(1);
        // What the scripted server and the log keep would grow with the run, not with the client.
        engine::LogRecorder::clear();
        game.clearFrames();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        if (atHome(game)) {
            away = {};
            continue;
        }
        // Give a handshake or a scene change a moment before bringing the client back.
        if (away == std::chrono::steady_clock::time_point{}) away = now;
        if (now - away < std::chrono::milliseconds(500)) continue;
        ++reentries;
        away = {};
        harness::director()->setTimeScale(1.0f);
        harness::director()->setAnimationInterval(harness::kFrame);
        // A frame arriving meanwhile may send the client away again: it is tried again later.
        if (const char* failed = homecity::enterOnPeer(game, kPlayer, screen))
            std::fprintf(stderr, "flood-soak: re-entry %lu: %s\n", reentries, failed);
    }
    sender.join();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // What the client already holds is handled before the end figures.
    for (int i = 0; i < 10; ++i) {
        harness::step(3);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const long rssEnd = rssKb();
    const double cpuEnd = cpuSeconds();

    auto change = [](long from, long to) {
        return from > 0 ? 100.0 * static_cast<double>(to - from) / static_cast<double>(from) : 0.0;
    };
    std::printf("| frames sent | not sent (no client) | frames handled | seconds | re-entries | RSS start | RSS at 5 s | "
                "RSS end | change from start | from 5 s | CPU seconds | CPU share |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    std::printf("| %lu | %lu | %lu | %.1f | %lu | %ld KB | %ld KB | %ld KB | %+.1f %% | %+.1f %% | %.1f | %.0f %% |\n",
                sent.load(), refused.load(), g_handled.load(), wall, reentries, rssStart, rssWarm, rssEnd,
                change(rssStart, rssEnd), change(rssWarm, rssEnd), cpuEnd - cpuStart, 100.0 * (cpuEnd - cpuStart) / wall);
    std::fflush(stdout);
    AppConnect::purge();
    game.stop();
    return 0;
}
