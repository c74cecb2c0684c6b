// One frame of the battle playback at speed 2 with 18 actors: every fire hits all nine enemies with
// effects, critical hits, dodges and healing, and carries buffs with icons and floating HP texts.
// Goal: at most 3.25 ms a frame, a tenth of speed 2's 32.5 ms frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "BattleDemoData.h"
#include "Platform/ScrollViewTouchRule.h"
#include "Platform/WidgetKinds.h"
#include "System/Battle/Battle.h"
#include "System/Battle/BattleScene.h"
#include "System/Player/Player.h"
#include "System/Player/User.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

// Replays a made-up battle record through the real playback scene and times single main loop
// frames. fillRecord writes the warriors and all fires into the shared Battle before the state
// change that opens the scene. The benchmark prepares a writable directory of its own, switches
// the speed, runs ahead into the fighting and only then measures. The record has to outlast the
// measured frames, which is checked at the end.
constexpr int kFires = 4000;
const int16_t kHeroes[] = {10004, 10007, 10017};

// Even and odd indexes give two different buffs: i = 2 has 11, 1 and -25, i = 3 has 12, 6 and 40.
S_ServerBuff buff(int i) { return S_ServerBuff{11 + i % 2, i % 2 ? 6 : 1, true, 3, 1, i % 2 ? 40 : -25}; }

void fillRecord(Battle* b) {
    b->initWarrior(9, 9);
    for (bool own : {true, false})
        for (int16_t seat = 1; seat <= 9; ++seat) {
            S_BattleWarrior w;
            // Seats share three heroes in turn: seat 1 takes 10007, seat 2 takes 10017 and seat 3
            // takes 10004.
            w.heroId = kHeroes[seat % 3];
            w.seat = seat;
            w.level = 30;
            w.hp = w.maxHp = 1000000;
            w.maxAnger = 100;
            b->addWarrior(own, w);
        }
    b->initFireData(kFires);
    for (int f = 0; f < kFires; ++f) {
        S_BattleFire fire;
        // A round is 18 fires, one per warrior: fire 17 is still in round 1, fire 18 opens round
        // 2, and the last, 3999, is in round 223.
        fire.round = static_cast<int16_t>(f / 18 + 1);
        fire.ownSide = f % 2 == 0;
        // Sides alternate while the seat advances every second fire: fire 0 is own seat 1, fire 1
        // enemy seat 1, fire 2 own seat 2, and fire 18 is own seat 1 again.
        fire.seat = static_cast<int16_t>((f / 2) % 9 + 1);
        fire.skillId = static_cast<int16_t>(f % 3 == 0 ? 1001 : 0);
        fire.hp = 1000000 - f;
        fire.anger = (f % 4) * 34;
        for (int i = 0; i < 6; ++i) fire.buffs.push_back(buff(i));
        for (int16_t seat = 1; seat <= 9; ++seat) {
            S_FireTarget t;
            t.ownSide = !fire.ownSide;
            t.seat = seat;
            // Seats 4 and 8 take critical hits, seat 5 dodges, and seat 3 has the negative damage
            // that stands for healing.
            t.critical = seat % 4 == 0;
            t.dodged = seat % 5 == 0;
            t.damage = seat == 3 ? -50 : 120;
            // Falls by 10 per fire to 960,010 at the last one, so the record never brings a target
            // to zero.
            t.hp = 1000000 - f * 10;
            t.anger = 100;
            for (int i = 0; i < 6; ++i) t.buffs.push_back(buff(i + seat));
            fire.targets.push_back(t);
        }
        b->addFireData(fire);
    }
}

void BM_PlaybackFrameAtSpeedTwo(benchmark::State& state) {
    engine::LogRecorder::setEcho(false);
    const std::string dir = (std::filesystem::temp_directory_path() / "playback-bench/").string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "writable");
    std::error_code ec;
    // The tables are copied first, so that the demo files are written into this private copy and
    // not into the shipped resources.
    std::filesystem::copy(std::string(GAME_RESOURCES_DIR) + "/tables", dir + "writable",
                          std::filesystem::copy_options::recursive, ec);
    std::string error;
    battledata::writeDemoFiles(dir + "writable", error);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(dir + "writable/");
    files->addSearchPath(GAME_RESOURCES_DIR);
    files->addSearchPath(GAME_PICTURES_DIR);
    installWidgetKindFactories();
    engine::Director* director = engine::Director::getInstance();
    director->setView(engine::View::create());
    User::getInstance()->setGameSet(false, true, false, false, 50, 50, false);
    Player::getInstance()->vip[0] = 4;  // speed 2 and skip allowed

    Battle* battle = Battle::getInstance();
    fillRecord(battle);
    director->runWithScene(engine::Scene::create());
    director->mainLoop(0.042);
    battle->changeState(kBattleStateScene, nullptr);
    // These frames let the scene change take effect before the running scene is looked up.
    for (int i = 0; i < 3; ++i) director->mainLoop(0.065);
    engine::Scene* running = director->getRunningScene();
    auto* playback = running && running->childrenCount() ? dynamic_cast<BattleScene*>(running->getChildren().front())
                                                          : nullptr;
    if (!playback) {
        state.SkipWithError("no playback scene");
        return;
    }
    // Calls the button's own handler, which is why the vip value was set above.
    playback->onSpeed(playback->btnSpeed, 0);
    // Into the thick of it: a few seconds of fires.
    for (int i = 0; i < 120; ++i) director->mainLoop(director->getAnimationInterval());
    int actors = 0;
    // Children of other types in this tag range, and tags with no child, fail the cast and are not
    // counted.
    for (int tag = 20; tag <= 58; ++tag)
        if (dynamic_cast<JActor*>(playback->getChildByTag(tag))) ++actors;
    state.counters["actors"] = actors;
    // Read after the speed change, so that each measured step is as long as a frame at the new
    // speed.
    const double dt = director->getAnimationInterval();
    for (auto _ : state) {
        director->mainLoop(dt);
        benchmark::ClobberMemory();
    }
    state.counters["fire"] = battle->fireIndex;
    state.counters["speed"] = DirectorSpeed::getSpeed();
    // Frames after the battle's end would no longer measure fighting, so such a run is marked as
    // failed.
    if (battle->state != kBattleStateFight) state.SkipWithError("the playback ended during the run");
    director->shutdown();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PlaybackFrameAtSpeedTwo)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
