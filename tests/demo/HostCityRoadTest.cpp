// The host against the demo server on loopback, touching the home city as a player does: the city
// hall opened by its site, its shield button pressed, the panel closed by its own close button, and
// the occupied house's dialog opened by the next touch on the city.
#include "HostRoad.h"

namespace {

TEST(HostCityRoad, TheHallsShieldAndCloseButtonsWorkAndTheCityTakesTheNextTouch) {
    const hostroad::S_HostRun run = hostroad::runAgainstDemo("city-road", "--tap 118,press:onAvoid,press:onClose,105", 22);
    EXPECT_EQ(run.status, 0) << run.log;
    hostroad::expectInOrder(run.log, {"scene: HometownScene", "tap: site 118", "Send message 20102", "Recv message 40102",
                                      "panel: CityLayer 1031", "press: onAvoid at", "Send message 20106",
                                      "Recv message 40106", "press: onClose at", "panel: closed 1031", "tap: site 105",
                                      "panel: TipsSmall 1051"});
    EXPECT_EQ(run.log.find("tap: nothing at"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("not shown"), std::string::npos) << run.log;
}

}  // namespace
