// The host against the demo server on loopback: the HUD's formation button asks for the formations
// and the list reply opens the formation screen.
#include "HostRoad.h"

namespace {

TEST(HostFormation, TheFormationButtonOpensTheFormationScreen) {
    const hostroad::S_HostRun run = hostroad::runAgainstDemo("formation-road", "--tap ui:onFormation", 9);
    EXPECT_EQ(run.status, 0) << run.log;
    hostroad::expectInOrder(run.log, {"game state 3 -> 7", "tap: ui onFormation", "Send message 20301",
                                      "Recv message 40301", "panel: EmbattleLayer 1044", "panel: closed 1044"});
}

}  // namespace
