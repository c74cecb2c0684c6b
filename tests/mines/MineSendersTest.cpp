// The request senders of the mine fights, the rank reward and the battle reports, byte for byte on
// the game server, with the group's senders that were already in place.
#include "MinesFixture.h"

namespace minestest {
namespace {

using logintest::SenderCase;

class MineSendersTest : public MinesTest {};

TEST_F(MineSendersTest, EachSenderWritesItsBody) {
    AppServer* s = AppConnect::server();
    ASSERT_NE(s, nullptr);
    expectSenders({
        {"mine war", 20503, [s] { return s->sendMineWar(3, 4); }, ints({3, 4})},
        {"spirit war", 20504, [s] { return s->sendSpiritWar(5, 6); }, ints({5, 6})},
        {"attack", 20502, [s] { return s->sendAgainst(9, 1, 0); }, ints({9, 1, 0})},
        {"rival list", 20508, [s] { return s->sendAggressionList(1); }, ints({1})},
        {"mine areas", 20510, [s] { return s->sendMineList(); }, {}},
        {"mine page", 20511, [s] { return s->sendMineInfo(2, 30, 1); }, ints({2, 30, 1})},
        {"notices", 20515, [s] { return s->sendReceieTip(); }, {}},
        {"output receipt", 20516, [s] { return s->sendReceiveOutput(7); }, ints({7})},
        {"rank reward", 21101, [s] { return s->sendGetReward(); }, {}},
        {"rank state", 21102, [s] { return s->sendRankState(); }, {}},
        {"replay: kind first, then the record", 21305, [s] { return s->sendWarEmail(721, 0); }, ints({0, 721})},
        {"report list", 22301, [s] { return s->sendViewPVPEmail(); }, {}},
        {"revenge", 22302, [s] { return s->sendRevenge(22); }, ints({22})},
        {"report count", 22303, [s] { return s->sendPVPEmailCount(); }, {}},
        {"delete report", 22304, [s] { return s->sendPVPDelete(23); }, ints({23})},
    });
}

}  // namespace
}  // namespace minestest
