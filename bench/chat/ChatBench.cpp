// The chat panel under a burst of lines, and the word filter with a long word list.
//   BM_ThousandLinesOneDispatch: 1,000 world lines handed to the real handler at once while the chat
//   panel is open (each line becomes a row; the panel and the store trim at 150).
//   BM_FilterTwoThousandWords: a 40-character text through a list of 2,000 words (the list is read
//   once, as in the game).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "Network/AppClient.h"
#include "Network/AppConnect.h"
#include "Platform/PlatformLayer.h"
#include "Protocol/Chat/ChatMessages.h"
#include "System/Chat/Chat.h"
#include "System/Chat/ChatLayer.h"
#include "System/Player/Player.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace {

constexpr double kFrame = 0.042;

void BM_ThousandLinesOneDispatch(benchmark::State& state) {
    engine::LogRecorder::setEcho(false);
    engine::FileUtils::getInstance()->addSearchPath(std::string(GAME_RESOURCES_DIR) + "/");
    engine::Director* d = engine::Director::getInstance();
    AppClient* client = AppConnect::client();
    PacketChatWorld* message = PacketChatWorld::getInstance();
    size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        d->reset();
        Chat::destroyInstance();
        engine::Scene* scene = engine::Scene::create();
        PlatformLayer* layer = PlatformLayer::create();
        scene->addChild(layer);
        d->runWithScene(scene);
        ChatLayer* panel = ChatLayer::layer();
        layer->addChild(panel, 12, kTagChatLayer);
        d->mainLoop(kFrame);
        for (int i = 0; i < 1000; ++i) {
            S_ChatContent line;
            line.senderId = 10 + i % 7;
            line.senderName = "玩家" + std::to_string(i % 7);
            line.text = "第" + std::to_string(i) + "句话，大家好";
            message->lines.push_back(line);
        }
        state.ResumeTiming();
        client->onChatWorldResponse(message);
        state.PauseTiming();
        rows = panel->messageRows().size();
        d->mainLoop(kFrame);
        engine::LogRecorder::clear();
        state.ResumeTiming();
    }
    d->reset();
    state.counters["rows_after"] = static_cast<double>(rows);
}
BENCHMARK(BM_ThousandLinesOneDispatch)->Unit(benchmark::kMillisecond);

void BM_FilterTwoThousandWords(benchmark::State& state) {
    char dir[] = "/tmp/chatbenchXXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::string path = std::string(dir) + "/pingbi.txt";
    {
        std::ofstream out(path);
        for (int i = 0; i < 2000; ++i) out << (i ? "," : "") << "禁词" << i;
        out << "\n";
    }
    const std::string text = "大家好禁词7我们一起去打怪禁词1999然后回城休息一下吧好不好呀朋友们今天天气不错哈哈";
    std::string filtered = ChatLayer::filterWords(text, path);
    for (auto _ : state) {
        filtered = ChatLayer::filterWords(text, path);
        benchmark::DoNotOptimize(filtered);
    }
    std::remove(path.c_str());
    rmdir(dir);
}
BENCHMARK(BM_FilterTwoThousandWords)->Unit(benchmark::kMicrosecond);

}  // namespace
