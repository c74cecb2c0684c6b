// The team list push of 200 teams: the frame parsed by the client's frame reader (the body read into
// the team records) and the teams listed in the lobby read from the shipped layouts.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Network/MessageFrame.h"
#include "Network/SocketInputStream.h"
#include "Platform/PlatformLayer.h"
#include "Platform/WidgetKinds.h"
#include "Protocol/Dungeon/DungeonMessages.h"
#include "System/Campaign/MFBDetail.h"
#include "System/Campaign/MFBList.h"
#include "System/Campaign/MFBScene.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "support/EngineHarness.h"
#include "support/ScriptedPeer.h"
#include "support/WireBytes.h"

namespace {

// Builds one encoded team list frame and times its way through the frame reader into PacketMFBTeam
// and on into the lobby's rows. teamFrame supplies the bytes for both benchmarks. Within an
// iteration, parsePacket and executeQueued have to come before updateTeams, which is handed the
// count and records held by the shared packet. The first benchmark refills one lobby over and
// over, while the second opens a new lobby, untimed, for each iteration.
std::vector<uint8_t> teamFrame(int teams) {
    testpeer::BodyBuilder b;
    b.i32(1).i32(teams);
    // The loop has to write exactly as many teams as the count above announces. Odd teams end in
    // an empty string, so both cases are read: team 1 goes out as 1001, 战队1, 1, 3, 9, 4001, 0 and
    // an empty string.
    for (int i = 0; i < teams; ++i)
        b.i32(1000 + i).str("战队" + std::to_string(i)).i32(i).i32(3).i32(9).i32(4000 + i).i32(0).str(i % 2 ? "" : "战力3000");
    // The last argument, 3, is the value both benchmarks store in frame->sessionHandle; change
    // them together.
    return testpeer::encodeFrame(42005, b.bytes(), 3);
}

void BM_TeamListOf200ReadAndListed(benchmark::State& state) {
    harness::resetEngine();
    engine::LogRecorder::setEcho(false);
    installPlatformLayerKindFactory();
    installWidgetKindFactories();
    engine::FileUtils::getInstance()->addSearchPath(GAME_RESOURCES_DIR);
    MFBScene* scene = MFBScene::layer();
    MFBList* list = scene ? scene->getList() : nullptr;
    MFBDetail* lobby = list ? list->getDetail() : nullptr;
    if (!lobby) {
        state.SkipWithError("the lobby did not load");
        return;
    }
    harness::runScene(scene);
    lobby->dungeonId = 1;
    MessageFrame* frame = MessageFrame::getInstance();
    frame->init();
    frame->sessionHandle = 3;
    // The handler does nothing, so the listing measured is the explicit updateTeams call in the
    // loop.
    Packet::setResponseHandler([](Packet*) {});
    const std::vector<uint8_t> bytes = teamFrame(200);
    PacketMFBTeam* teams = PacketMFBTeam::getInstance();
    for (auto _ : state) {
        // A new stream per iteration holds just this one frame; its setup is part of the measured
        // time.
        SocketInputStream in;
        in.init();
        wirebytes::fill(in, bytes);
        frame->parsePacket(&in);
        frame->executeQueued(nullptr);
        lobby->updateTeams(teams->count, teams->teams.data());
        benchmark::DoNotOptimize(lobby->rowContainer());
    }
    // Exactly 200 rows after any number of iterations means that each update replaced the previous
    // rows instead of adding to them.
    if (lobby->rowContainer()->childrenCount() != 200) state.SkipWithError("the teams were not listed");
    Packet::setResponseHandler(nullptr);
}
BENCHMARK(BM_TeamListOf200ReadAndListed)->Unit(benchmark::kMillisecond);

// The first list of a freshly opened lobby: every row is read from its layout.
void BM_FirstTeamListOf200(benchmark::State& state) {
    harness::resetEngine();
    engine::LogRecorder::setEcho(false);
    installPlatformLayerKindFactory();
    installWidgetKindFactories();
    engine::FileUtils::getInstance()->addSearchPath(GAME_RESOURCES_DIR);
    MessageFrame* frame = MessageFrame::getInstance();
    frame->init();
    frame->sessionHandle = 3;
    Packet::setResponseHandler([](Packet*) {});
    const std::vector<uint8_t> bytes = teamFrame(200);
    PacketMFBTeam* teams = PacketMFBTeam::getInstance();
    for (auto _ : state) {
        // Opening the lobby is left out of the time. A new one is needed per iteration, because a
        // lobby that was listed before already has its rows.
        state.PauseTiming();
        MFBScene* scene = MFBScene::layer();
        MFBDetail* lobby = scene && scene->getList() ? scene->getList()->getDetail() : nullptr;
        if (!lobby) {
            state.SkipWithError("the lobby did not load");
            // Leaves the loop instead of returning, so that the response handler is still cleared
            // below.
            break;
        }
        harness::runScene(scene);
        lobby->dungeonId = 1;
        state.ResumeTiming();
        SocketInputStream in;
        in.init();
        wirebytes::fill(in, bytes);
        frame->parsePacket(&in);
        frame->executeQueued(nullptr);
        lobby->updateTeams(teams->count, teams->teams.data());
        benchmark::DoNotOptimize(lobby->rowContainer());
    }
    Packet::setResponseHandler(nullptr);
}
BENCHMARK(BM_FirstTeamListOf200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
