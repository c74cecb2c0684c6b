// The host against the demo server on loopback: the menu bar opened by its toggle, its formation
// button asks for the formations, the list reply opens the formation screen, and its close button
// closes it.
#include "HostRoad.h"

namespace {

TEST(HostFormation, TheFormationButtonOpensTheFormationScreen) {
    const hostroad::S_HostRun run = hostroad::runAgainstDemo("formation-road", "--tap press:onSwitchOption,press:onFormation,press:onClose", 19);
    EXPECT_EQ(run.status, 0) << run.log;
    hostroad::expectInOrder(run.log, {"game state 3 -> 7", "press: onFormation at", "Send message 20301",
                                      "Recv message 40301", "panel: EmbattleLayer 1044", "press: onClose at",
                                      "panel: closed 1044"});
}

}  // namespace
