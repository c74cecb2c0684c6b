// The host's arena tap against the demo server on loopback: the groups arrive at entry, the arena
// building asks for the figures and the reply opens the arena panel.
#include "HostRoad.h"

namespace {

TEST(HostArenaRoad, TheArenaSiteOpensTheArena) {
    const hostroad::S_HostRun run = hostroad::runAgainstDemo("arena-road", "--tap 121", 9);
    EXPECT_EQ(run.status, 0) << run.log;
    hostroad::expectInOrder(run.log, {"Recv message 43006", "scene: HometownScene", "tap: site 121",
                                      "Send message 23001", "Recv message 43001", "panel: ArenaLayer 1106"});
}

}  // namespace
