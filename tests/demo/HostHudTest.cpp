// The host's HUD taps against the demo server on loopback: the opened functions arrive at entry, and
// the HUD's speed-up button asks for the queues and opens the queue list.
#include "HostRoad.h"

namespace {

TEST(HostHud, TheSpeedUpButtonAsksForTheQueuesAndOpensTheQueueList) {
    const hostroad::S_HostRun run = hostroad::runAgainstDemo("hud-road", "--tap ui:onSpeedUp", 9);
    EXPECT_EQ(run.status, 0) << run.log;
    hostroad::expectInOrder(run.log, {"Recv message 40007", "game state 3 -> 7", "tap: ui onSpeedUp",
                                      "Send message 20114", "Recv message 40115", "panel: StateArrayLayer 1042",
                                      "panel: closed 1042"});
}

TEST(HostHud, AnUnknownSelectorIsLoggedAndPressesNothing) {
    const hostroad::S_HostRun run = hostroad::runAgainstDemo("hud-road-2", "--tap ui:onNothing", 9);
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_NE(run.log.find("tap: no button onNothing"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("Send message 20114"), std::string::npos) << run.log;
}

}  // namespace
