#pragma once
// The loading scene's test fixture: a loopback resource server as the downloader's base, a home
// scene marker, and ticks that wait for loopback answers without stepping the engine.
#include <memory>

#include "BattleFlowFixture.h"
#include "Platform/HttpDownload.h"
#include "System/Battle/Battle.h"
#include "System/Battle/BattleLoading.h"
#include "System/Player/Player.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/MainQueue.h"
#include "engine/TextLabel.h"
#include "support/HttpTestServer.h"
#include "support/PlayerView.h"
#include "support/RunUntil.h"

namespace bftest {

class HomeMarker : public engine::Layer {
public:
    static HomeMarker* create() { return engine::createAutoreleased<HomeMarker>(); }
};

class LoadingTest : public BattleFlowTest {
protected:
    void SetUp() override {
        BattleFlowTest::SetUp();
        server = std::make_unique<support::HttpTestServer>();
        HttpDownload::getInstance()->setBaseAddress(server->url("/res"));
        Player::links().hometownScene = [] {
            engine::Scene* s = engine::Scene::create();
            s->addChild(HomeMarker::create());
            return s;
        };
    }
    void TearDown() override {
        HttpDownload::getInstance()->reset();
        server.reset();
        held = nullptr;
        BattleFlowTest::TearDown();
    }
    // Asks the battle for its loading state and lets the scene switch.
    BattleLoading* start() {
        engine::LogRecorder::clear();
        Battle::getInstance()->changeState(kBattleStateLoading, nullptr);
        harness::stepDt(0.0);
        held = harness::byType<BattleLoading>(harness::runningScene());
        return held.get();
    }
    // Whether the loading has asked for the playback. The playback moves on at once (to its story or
    // its fires), so the request is read from the battle's state log rather than the current state.
    static bool askedForPlayback() {
        for (const std::string& line : engine::LogRecorder::logLines())
            if (line.find("Battle: state 3") != std::string::npos) return true;
        return false;
    }
    bool home() { return harness::byType<HomeMarker>(harness::runningScene()) != nullptr; }
    std::string tip(BattleLoading* l) { return player::shownText(l->ttfTip); }
    // Steps ticks until the predicate holds. While a request is in flight no tick is stepped (the
    // loopback answer is awaited on the main-thread queue), so no stall is seen on a busy machine.
    bool tickUntil(const std::function<bool()>& done, double seconds = 20) {
        return support::runUntil(done, seconds, [] {
            engine::MainQueue::drain();
            HttpDownload* d = HttpDownload::getInstance();
            if (!(d->total() > 0 && d->currentIndex() < d->total())) harness::stepDt(0.01);
        });
    }

    std::unique_ptr<support::HttpTestServer> server;
    engine::Ref<BattleLoading> held;  // the scene may be replaced while a test still reads it
};

}  // namespace bftest
