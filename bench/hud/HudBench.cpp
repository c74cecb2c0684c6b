// One frame of the home screen read from the shipped layouts, with the HUD showing all 29 function
// buttons, the menu bar's grid expanded, the chat ticker, the online-gift and alliance-war countdowns
// and two pulsing buttons running.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "Common/MainUINewLayer.h"
#include "ScreenBench.h"
#include "System/Chat/Chat.h"
#include "System/Hometown/HomeUINewLayer.h"
#include "System/Hometown/HometownModels.h"
#include "System/Hometown/HometownScene.h"
#include "System/League/LeagueModels.h"
#include "System/Player/Player.h"
#include "System/Reward/Reward.h"
#include "engine/Director.h"
#include "engine/ScreenRenderer.h"
#include "support/EngineHarness.h"

namespace {

// The home screen with every counter and pulse running, settled for 30 frames; null (the state
// skipped) when the screen did not load.
HomeUINewLayer* openBusyHome(benchmark::State& state) {
    benchscreens::freshEngine();
    Player* p = Player::getInstance();
    for (int id = 0; id < 29; ++id) p->appendOpenFunc(id);
    p->activityButtonFlag = 1;
    p->unreadBattleReports = 2;
    Reward::getInstance()->giftStateList = {S_GiftState{2, 1, 1000000, false, 0}};
    LeagueInfo::getInstance()->warState = 0;
    LeagueInfo::getInstance()->warSeconds = 1000000;
    S_ChatContent line;
    line.channel = 1;
    line.senderId = 9;
    line.senderName = "Ann";
    line.channelName = "世界";
    line.text = "hello";
    line.tag = Chat::getInstance()->counter + 1;
    Chat::getInstance()->setChatWorld(Chat(line));

    HometownScene* home = HometownScene::layer();
    harness::runScene(home);
    auto* hud = dynamic_cast<HomeUINewLayer*>(home->getChildByTag(kTagHomeUINewLayer));
    auto* bar = hud ? dynamic_cast<MainUINewLayer*>(hud->getChildByTag(kTagMainUINewLayer)) : nullptr;
    if (!hud || !bar) {
        state.SkipWithError("the home screen did not load");
        return nullptr;
    }
    hud->updateInfo();
    hud->setGiftUIState();
    hud->startLWStartTimer();
    hud->setShineFunc(3, 0);
    bar->updateOption();
    bar->setOptionOpen(true, false);
    bar->setShineFunc(9, 0);
    engine::Director* director = engine::Director::getInstance();
    for (int i = 0; i < 30; ++i) director->mainLoop(0.042);
    return hud;
}

void BM_HomeFrameWithHud(benchmark::State& state) {
    HomeUINewLayer* hud = openBusyHome(state);
    if (!hud) return;
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) director->mainLoop(0.042);
    state.counters["hudButtons"] = static_cast<double>(hud->nodeFunc->childrenCount());
}
BENCHMARK(BM_HomeFrameWithHud)->Unit(benchmark::kMicrosecond);

// What a picture of that frame adds at the host's 1920 × 1080: drawing its records (arg 0), and
// drawing them and writing the PNG file (arg 1).
void BM_HomeFramePicture1080p(benchmark::State& state) {
    engine::Director* director = engine::Director::getInstance();
    if (!openBusyHome(state)) return;
    director->getView()->setFrameSize(1920, 1080);
    director->mainLoop(0.042);
    engine::ScreenRenderer renderer(1920, 1080);
    const std::string file = std::filesystem::temp_directory_path() / "hud-bench-frame.png";
    const auto records = director->drawRecords();
    const float scale = director->getView()->getScale();
    const engine::Point offset = director->getView()->getOffset();
    for (auto _ : state) {
        renderer.render(records, scale, offset);
        if (state.range(0) == 1) renderer.writePng(file);
    }
    std::filesystem::remove(file);
    state.counters["records"] = static_cast<double>(records.size());
    state.counters["missingPictures"] = static_cast<double>(renderer.missingPictures().size());
}
BENCHMARK(BM_HomeFramePicture1080p)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
