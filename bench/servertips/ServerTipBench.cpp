// A peer flooding server tips at 10,000 a second for 60 s: the resident memory before, at the end of
// the flood and after it, the tip nodes left, and what one frame costs once the flood has stopped.
// The tips enter as the frame timer hands them over: 1,000 per 0.1 s batch to the real handler.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "Network/AppClient.h"
#include "Network/AppConnect.h"
#include "Platform/FloatingTip.h"
#include "Platform/PlatformLayer.h"
#include "Protocol/Session/SessionMessages.h"
#include "System/Player/Player.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace {

constexpr double kFrame = 0.042;
constexpr int kTipsPerSecond = 10000;
constexpr double kBatchSeconds = 0.1;
constexpr double kFloodSeconds = 60;

double residentMiB() {
    long pages = 0, resident = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

size_t tipNodes(engine::Node* root) {
    size_t n = 0;
    for (size_t i = 0; i < root->childrenCount(); ++i) {
        engine::Node* c = root->childAt(i);
        if (c->getTag() == kTagFlyTip) ++n;
        n += tipNodes(c);
    }
    return n;
}

// Steps the engine by `seconds` in frames of the interval; returns the wall time spent.
double stepFor(engine::Director* d, double seconds, double& carry) {
    const auto start = std::chrono::steady_clock::now();
    carry += seconds;
    while (carry >= kFrame) {
        d->mainLoop(kFrame);
        carry -= kFrame;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What one flood run measured.
struct FloodFigures {
    double before = 0, endOfFlood = 0, afterDrain = 0, frameAfter = 0;
    size_t nodesAtEnd = 0, nodesAfter = 0;

    void report(benchmark::State& state) const {
        state.counters["rss_before_MiB"] = before;
        state.counters["rss_end_of_flood_MiB"] = endOfFlood;
        state.counters["rss_10s_after_MiB"] = afterDrain;
        state.counters["tip_nodes_end_of_flood"] = static_cast<double>(nodesAtEnd);
        state.counters["tip_nodes_10s_after"] = static_cast<double>(nodesAfter);
        state.counters["frame_after_flood_us"] = frameAfter * 1e6;
    }
};

// Runs the 60 s flood on a fresh scene: `feed(layer, count)` delivers one batch of `count` tips.
template <class Feed>
FloodFigures flood(Feed feed) {
    engine::Director* d = engine::Director::getInstance();
    const int perBatch = static_cast<int>(kTipsPerSecond * kBatchSeconds);
    FloodFigures f;
    d->reset();
    engine::LogRecorder::clear();
    engine::Scene* scene = engine::Scene::create();
    PlatformLayer* layer = PlatformLayer::create();
    scene->addChild(layer);
    d->runWithScene(scene);
    d->mainLoop(kFrame);
    f.before = residentMiB();
    double carry = 0;
    for (double t = 0; t < kFloodSeconds; t += kBatchSeconds) {
        feed(layer, perBatch);
        stepFor(d, kBatchSeconds, carry);
        engine::LogRecorder::clear();  // the recorder is the benchmark's, not the client's
    }
    f.endOfFlood = residentMiB();
    f.nodesAtEnd = tipNodes(scene);
    stepFor(d, 10, carry);
    f.nodesAfter = tipNodes(scene);
    f.afterDrain = residentMiB();
    f.frameAfter = stepFor(d, kFrame * 240, carry) / 240;
    d->reset();
    return f;
}

const std::string kTipText = "服务器公告：活动即将开始，请各位玩家做好准备";

void BM_ServerTipFlood60s(benchmark::State& state) {
    engine::LogRecorder::setEcho(false);
    Player::getInstance()->reset();
    AppClient* client = AppConnect::client();
    PacketServerTip* message = PacketServerTip::getInstance();
    FloodFigures f;
    for (auto _ : state) {
        int sent = 0;
        f = flood([&](PlatformLayer*, int count) {
            for (int i = 0; i < count; ++i) message->tips.push_back(S_ServerTip{1 + sent++ % 4, kTipText});
            client->onResponseServerTip(message);
        });
    }
    f.report(state);
    state.counters["dropped"] = static_cast<double>(client->droppedServerTips);
}
BENCHMARK(BM_ServerTipFlood60s)->Unit(benchmark::kMillisecond)->Iterations(1);

// The reference: one floating tip per server tip, each half a second later than the one before,
// as the tips were shown before they were bounded.
void BM_UnboundedTipsReference60s(benchmark::State& state) {
    engine::LogRecorder::setEcho(false);
    FloodFigures f;
    for (auto _ : state) {
        double delay = 0.5;
        f = flood([&](PlatformLayer* layer, int count) {
            for (int i = 0; i < count; ++i) {
                FloatingTip::flyTip(layer, kTipText, engine::Color3B{0, 255, 0}, engine::Point(480, 320), 20.f,
                                    static_cast<float>(delay));
                delay += 0.5;
            }
        });
    }
    f.report(state);
}
BENCHMARK(BM_UnboundedTipsReference60s)->Unit(benchmark::kMillisecond)->Iterations(1);


}  // namespace
