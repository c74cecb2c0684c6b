// The host's call tap into the world map against the demo server on loopback: from the home city the
// world-map entry asks for the list and the reply opens the world map.
#include "HostRoad.h"

namespace {

TEST(HostWorldMapRoad, TheWorldMapCallOpensTheWorldMap) {
    const hostroad::S_HostRun run = hostroad::runAgainstDemo("world-map-road", "--tap call:onWorldMap", 10);
    EXPECT_EQ(run.status, 0) << run.log;
    hostroad::expectInOrder(run.log, {"scene: HometownScene", "tap: call onWorldMap", "Send message 20901",
                                      "Recv message 40901", "scene: WorldMapScene"});
}

}  // namespace
