// The host's --campaign road against the demo server on loopback: from the home city through the
// campaign map, the stage list and the stage detail to the stage battle and its record.
#include "HostRoad.h"

namespace {

TEST(HostCampaignRoad, LogsEachStepFromHomeToTheStageBattle) {
    const hostroad::S_HostRun run = hostroad::runAgainstDemo("campaign-road", "--campaign", 15);
    const std::string& log = run.log;
    EXPECT_EQ(run.status, 0) << log;

    // In this order: each request, its reply, each scene and tap.
    hostroad::expectInOrder(log, {"game state 3 -> 7",
                                  "road: campaign: asking for the campaigns",
                                  "Send message 21008",
                                  "Recv message 41010",
                                  "game state 7 -> 8",
                                  "road: campaign: scene CampaignScene",
                                  "road: campaign: tap campaign 1",
                                  "road: campaign: tap stage 101",
                                  "Send message 22401",
                                  "Send message 21005",
                                  "Recv message 42401",
                                  "Recv message 41005",
                                  "road: campaign: detail of stage 101",
                                  "road: campaign: tap battle",
                                  "Send message 21003",
                                  "Recv message 40401",
                                  "Recv message 41003",
                                  "Recv message 41006",
                                  "Recv message 41013"});
    // The battle starts once the record is in; the receive thread logs the later replies, so their
    // lines may come before or after the state change.
    const size_t record = log.find("Recv message 40401");
    EXPECT_NE(log.find("game state 8 -> 9", record), std::string::npos) << log;
}

}  // namespace
