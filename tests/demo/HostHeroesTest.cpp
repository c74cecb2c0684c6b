// The host against the demo server on loopback: after entering the home city the client asks for its
// heroes and takes the demo's three heroes on five seats without a fault.
#include "HostRoad.h"

namespace {

TEST(HostHeroes, TheHeroListArrivesAfterTheGameEntry) {
    const hostroad::S_HostRun run = hostroad::runAgainstDemo("hero-road", "", 6);
    const std::string& log = run.log;
    EXPECT_EQ(run.status, 0) << log;
    const char* steps[] = {"Send message 20201", "Recv message 40201", "game state 3 -> 7"};
    for (const char* step : steps) EXPECT_NE(log.find(step), std::string::npos) << step << " missing\n" << log;
    EXPECT_EQ(log.find("Assert error"), std::string::npos) << log;
}

}  // namespace
