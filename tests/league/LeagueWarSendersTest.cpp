// The alliance-war senders at the scripted game server: each request once, its body byte for byte.
#include "LeagueWarFixture.h"

namespace {

using namespace leaguewartest;
using logintest::SenderCase;

// Calls the senders directly, without a screen or a button press.
class LeagueWarSenders : public LeagueWarTest {};

// Each row gives a label, the message number, the call and the expected body; {} stands for a
// request without data. Arguments go into the body as 32-bit values in call order:
// sendLeagueWarCheck(2, 1, 20) must arrive as 2, 1, 20.
TEST_F(LeagueWarSenders, EveryRequestOnceInOrder) {
    AppServer* s = AppConnect::server();
    expectSenders({
        {"prop claim", 22604, [s] { return s->sendLeagueWarINRewardGet(); }, {}},
        {"move", 22605, [s] { return s->sendLeagueWarMove(6); }, BodyBuilder().i32(6).bytes()},
        {"check", 22606, [s] { return s->sendLeagueWarCheck(2, 1, 20); }, BodyBuilder().i32(2).i32(1).i32(20).bytes()},
        {"armies", 22607, [s] { return s->sendLeagueWarArmy(2, 3, 20); }, BodyBuilder().i32(2).i32(3).i32(20).bytes()},
        {"ranking reward", 22610, [s] { return s->sendLeagueWarRankRewardGet(); }, {}},
        {"silver", 22611, [s] { return s->sendLeagueWarGetSilver(); }, {}},
        {"summon", 22612, [s] { return s->sendLeagueWarSummu(9, 10); }, BodyBuilder().i32(9).i32(10).bytes()},
        {"order", 22613, [s] { return s->sendLeagueWarOrder(5); }, BodyBuilder().i32(5).bytes()},
        {"rules", 22614, [s] { return s->sendLeagueWarHelpInfo(); }, {}},
    });
    // The 10 is the second argument of the summon row above.
    EXPECT_EQ(PacketLWSummu::getInstance()->troops, 10) << "kept for the reply";
}

}  // namespace
