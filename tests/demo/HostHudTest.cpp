// The host's HUD touches against the demo server on loopback: the opened functions arrive at entry, the
// HUD's speed-up button asks for the queues and opens the queue list, and its own close button closes it.
#include "HostRoad.h"

namespace {

TEST(HostHud, TheSpeedUpButtonOpensTheQueueListWhichItsCloseButtonCloses) {
    const hostroad::S_HostRun run = hostroad::runAgainstDemo("hud-road", "--tap press:onSpeedUp,press:onClose", 16);
    EXPECT_EQ(run.status, 0) << run.log;
    hostroad::expectInOrder(run.log, {"Recv message 40007", "game state 3 -> 7", "press: onSpeedUp at",
                                      "Send message 20114", "Recv message 40115", "panel: StateArrayLayer 1042",
                                      "press: onClose at", "panel: closed 1042"});
    EXPECT_EQ(run.log.find("tap: nothing at"), std::string::npos) << run.log;
}

TEST(HostHud, AButtonNotShownIsLoggedAndPressesNothing) {
    const hostroad::S_HostRun run = hostroad::runAgainstDemo("hud-road-2", "--tap press:onNothing", 9);
    EXPECT_EQ(run.status, 0) << run.log;
    EXPECT_NE(run.log.find("press: onNothing not shown"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("Send message 20114"), std::string::npos) << run.log;
}

}  // namespace
