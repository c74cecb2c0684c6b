// One frame of the home screen read from the shipped layouts, with the HUD showing all 29 function
// buttons, the menu bar's grid expanded, the chat ticker, the online-gift and alliance-war countdowns
// and two pulsing buttons running.
#include <benchmark/benchmark.h>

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
#include "support/EngineHarness.h"

namespace {

void BM_HomeFrameWithHud(benchmark::State& state) {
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
        return;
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
    for (auto _ : state) director->mainLoop(0.042);
    state.counters["hudButtons"] = static_cast<double>(hud->nodeFunc->childrenCount());
}
BENCHMARK(BM_HomeFrameWithHud)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
