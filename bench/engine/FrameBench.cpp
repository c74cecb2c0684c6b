// One frame of a 10,000-node scene in which every node runs an endless action and a timer.
#include <benchmark/benchmark.h>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace {

// Builds a tree of scene, layers and nodes and times the director's main loop over it. buildScene
// gives each node an endless action and a scheduled tick. The benchmark resets the director before
// and after, and runs one step untimed before measuring.
class Counter : public engine::Node {
public:
    int ticks = 0;
    void tick(float) { ++ticks; }
};

engine::Scene* buildScene(int layers, int nodesPerLayer) {
    using namespace engine;
    Scene* scene = Scene::create();
    for (int l = 0; l < layers; ++l) {
        Layer* layer = Layer::create();
        scene->addChild(layer, l % 3, l);
        for (int i = 0; i < nodesPerLayer; ++i) {
            auto* n = new Counter();
            n->setContentSize(Size(20, 20));
            n->setPosition(static_cast<float>(i * 9 % 960), static_cast<float>(l * 6 % 640));
            layer->addChild(n, i % 5, i);
            // The layer holds the node from addChild on, so the creator's reference is dropped
            // here and the pointer stays usable below.
            n->release();
            if (i % 2 == 0)
                n->runAction(RepeatForever::create(
                    Sequence::create({MoveBy::create(0.5f, Point(10, 0)), MoveBy::create(0.5f, Point(-10, 0))})));
            else
                n->runAction(RepeatForever::create(RotateBy::create(1.f, 360.f)));
            // Intervals cycle through 0, 0.1, 0.2 and 0.3 s; the nonzero ones span several 0.042 s
            // steps.
            n->schedule(&Counter::tick, (i % 4) * 0.1f);
        }
    }
    return scene;
}

void BM_FrameStep10kNodes(benchmark::State& state) {
    engine::LogRecorder::setEcho(false);
    engine::Director* d = engine::Director::getInstance();
    d->reset();
    d->runWithScene(buildScene(100, 100));
    d->mainLoop(0.042);  // warm up: sort children, size buffers
    for (auto _ : state) d->mainLoop(0.042);
    // 10,000 counters, 100 layers and the scene itself: 10,101.
    state.counters["nodes"] = 100 * 100 + 100 + 1;
    d->reset();
}
BENCHMARK(BM_FrameStep10kNodes)->Unit(benchmark::kMicrosecond);

}  // namespace
