// The request senders the shared dialogs use, byte for byte on a real connection to the scripted game
// server, and the shop message's replies read by their id.
#include <functional>

#include "LoginFixture.h"
#include "Network/AppClient.h"
#include "Protocol/Vip/VipMessages.h"

namespace logintest {
namespace {

// Calls the AppServer senders over a game connection and compares the frames that come out with
// expected ids and bodies. SetUp runs the login fixture's setup first and then connects to the
// game, so a test body starts with the connection in place. Requests go from a sender to the
// scripted server; the shop replies go the other way, pushed by the test and read into the
// PacketVipShop singleton. That singleton is shared state, so the reply test resets its fields
// before it checks them.
class PopupSendersTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        connectToGame();
    }
};

TEST_F(PopupSendersTest, EverySenderInWireOrder) {
    AppServer* s = AppConnect::server();
    // A row holds a label, the request id, the call and the expected body, where {} means an empty
    // body. The ints follow the argument order except in the replay row: sendWarEmail(777, 0) must
    // put 0 before 777. Swapping them would still give a body of the right length, so only the
    // values show the mistake.
    expectSenders({
        {"strengthen in the package", 20701, [s] { return s->sendStrengthenFromB(4, 30012, 1); },
         BodyBuilder().i32(4).i32(30012).i32(1).bytes()},
        {"strengthen on a hero", 20702, [s] { return s->sendStrengthenFromW(10002, 3, 30012, 1); },
         BodyBuilder().i32(10002).i32(3).i32(30012).i32(1).bytes()},
        {"store capacity", 21206, [s] { return s->sendBuyDebrisSize(); }, {}},
        {"training seat: no body", 21402, [s] { return s->sendBuyTraining(); }, {}},
        {"hero seat: no body", 21404, [s] { return s->sendAddWarriorSeat(); }, {}},
        {"stamina", 21405, [s] { return s->sendAddPower(1); }, BodyBuilder().i32(1).bytes()},
        {"attack", 20502, [s] { return s->sendAgainst(8080, 8, 0); }, BodyBuilder().i32(8080).i32(8).i32(0).bytes()},
        {"battle report", 20505, [s] { return s->sendWarInfo(-7, 12); }, BodyBuilder().i32(-7).i32(12).bytes()},
        {"mine page", 20511, [s] { return s->sendMineInfo(2, 5, 3); }, BodyBuilder().i32(2).i32(5).i32(3).bytes()},
        {"occupy", 20512, [s] { return s->sendMineFighting(901, 1); }, BodyBuilder().i32(901).i32(1).bytes()},
        {"double", 20513, [s] { return s->sendDoubleMine(902); }, BodyBuilder().i32(902).bytes()},
        {"give up", 20514, [s] { return s->sendGiveUpMine(903); }, BodyBuilder().i32(903).bytes()},
        {"notice seen", 20516, [s] { return s->sendReceiveOutput(904); }, BodyBuilder().i32(904).bytes()},
        {"world maps", 20901, [s] { return s->sendWorldMapList(); }, {}},
        {"invest", 20904, [s] { return s->sendMapInvest(3, 2000); }, BodyBuilder().i32(3).i32(2000).bytes()},
        {"refuse invitation, marked", 22012, [s] { return s->sendMFBInviteRefuse(11, 22, true); },
         BodyBuilder().i32(11).i32(22).i32(1).bytes()},
        {"elite stage", 22203, [s] { return s->sendSFBBattle(6, 9, true); }, BodyBuilder().i32(6).i32(9).i32(1).bytes()},
        {"replay: kind first on the wire", 21305, [s] { return s->sendWarEmail(777, 0); },
         BodyBuilder().i32(0).i32(777).bytes()},
        {"month card", 23561, [s] { return s->sendGetMouthCard(); }, {}},
        {"building queue: no body", 21403, [s] { return s->sendBuyBuilding(); }, {}},
        {"VIP check", 21401, [s] { return s->sendVipCheck(); }, {}},
        {"shop tab", 22501, [s] { return s->sendShopList(4); }, BodyBuilder().i32(4).bytes()},
        {"alliance page", 21701, [s] { return s->sendLeagueList(3, 12); }, BodyBuilder().i32(3).i32(12).bytes()},
        {"own alliance", 21717, [s] { return s->sendLeagueOwnerId(); }, {}},
        {"elite dungeons", 22205, [s] { return s->sendSFBAll(); }, {}},
    });
}

TEST_F(PopupSendersTest, FlagsGoAsZeroOrOne) {
    AppServer* s = AppConnect::server();
    // The 1 compared here is the sender's return value, not the flag. The flag is false and is
    // checked below as the last int of the body, which must be 0.
    EXPECT_EQ(s->sendMFBInviteRefuse(1, 2, false), 1);
    EXPECT_EQ(s->sendSFBBattle(3, 4, false), 1);
    EXPECT_EQ(s->sendAddPower(0), 1);
    sendMarker(m_game);
    // at(0) throws when no frame with that id arrived, so a lost request fails the test instead of
    // reading past the end.
    expectFrame(framesOf(m_game, 22012).at(0), 22012, BodyBuilder().i32(1).i32(2).i32(0).bytes());
    expectFrame(framesOf(m_game, 22203).at(0), 22203, BodyBuilder().i32(3).i32(4).i32(0).bytes());
    expectFrame(framesOf(m_game, 21405).at(0), 21405, BodyBuilder().i32(0).bytes());
}

TEST_F(PopupSendersTest, TheShopReplyIsReadByItsId) {
    auto* m = PacketVipShop::getInstance();
    // Zeroed first because the instance is shared: the values checked below can then come only
    // from the pushed reply.
    m->powerPrice = m->kept = m->powerAmount = 0;
    deliver([&] { push(m_game, 41405, BodyBuilder().i32(10).i32(99).i32(50), gameHandle()); });
    EXPECT_EQ(m->powerPrice, 10);
    EXPECT_EQ(m->kept, 99);
    EXPECT_EQ(m->powerAmount, 50);
    // A seat reply carries one int that nothing uses: the stamina figures stay.
    deliver([&] { push(m_game, 41404, BodyBuilder().i32(5), gameHandle()); });
    // Replies 41405 and 41404 land in the same object, so the reader has to choose its fields by
    // id. Read with the stamina layout, this body would put 5 into powerPrice; instead 5 goes to
    // seatKept and 10 and 50 stay.
    EXPECT_EQ(m->seatKept, 5);
    EXPECT_EQ(m->powerPrice, 10);
    EXPECT_EQ(m->powerAmount, 50);
}

}  // namespace
}  // namespace logintest
