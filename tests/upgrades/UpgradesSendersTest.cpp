// The item upgrades' request senders byte for byte on a real connection to the scripted game server,
// with the fusion request's count cut to six cells (-1 kept, no cells).
#include "LoginFixture.h"
#include "Network/AppConnect.h"
#include "Network/AppServer.h"

namespace logintest {
namespace {

// Compares the requests that the server object's send calls put on the connection with hand-built
// bodies. SetUp runs the login fixture's own setup first and then connects, so both tests start on
// a live game connection. One test walks a table of calls with their message ids and bodies; the
// other sends four fusion requests of different counts and reads their frames back by id.
class UpgradesSenders : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        connectToGame();
    }
};

TEST_F(UpgradesSenders, EverySenderInWireOrder) {
    AppServer* s = AppConnect::server();
    // A row holds a label, the message id, the call and the expected body: 32-bit values in the
    // order of the call's arguments, with -1 going out unchanged.
    expectSenders({
        {"workshop output", 22101, [s] { return s->sendMagicStoneOutput(); }, {}},
        {"summon", 22102, [s] { return s->sendMagicStoneCall(-1); }, BodyBuilder().i32(-1).bytes()},
        {"pick up", 22103, [s] { return s->sendMagicStonePickup(5); }, BodyBuilder().i32(5).bytes()},
        {"sell: cell, source", 22104, [s] { return s->sendMagicStoneSell(-1, 0); }, BodyBuilder().i32(-1).i32(0).bytes()},
        {"package", 22105, [s] { return s->sendMagicStonePackage(10002); }, BodyBuilder().i32(10002).bytes()},
        {"move", 22106, [s] { return s->sendMagicStoneEquip(1, 3, 10002, -1); },
         BodyBuilder().i32(1).i32(3).i32(10002).i32(-1).bytes()},
        {"smelt", 20613, [s] { return s->sendSmelt(7); }, BodyBuilder().i32(7).bytes()},
        {"compound", 22902, [s] { return s->sendProcessGem(500001, 0); }, BodyBuilder().i32(500001).i32(0).bytes()},
        {"set a gem", 22903, [s] { return s->sendSettingGem(500001, 10002, 2); },
         BodyBuilder().i32(500001).i32(10002).i32(2).bytes()},
        {"remove gems", 22904, [s] { return s->sendRemoveGem(10002, 2); }, BodyBuilder().i32(10002).i32(2).bytes()},
    });
}

TEST_F(UpgradesSenders, FusionCountIsCutToSixCells) {
    AppServer* s = AppConnect::server();
    const int cells[8] = {10, 11, 12, 13, 14, 15, 16, 17};
    // A null array is accepted here because a count of -1 writes no cells.
    EXPECT_EQ(s->sendMagicStoneFusion(-1, 4, nullptr), 1);
    EXPECT_EQ(s->sendMagicStoneFusion(3, 4, cells), 1);
    // Eight cells asked for: the count field says 6 and cells 10 to 15 follow, so the field still
    // matches the number of values after it.
    EXPECT_EQ(s->sendMagicStoneFusion(8, 4, cells), 1);
    EXPECT_EQ(s->sendMagicStoneFusion(-5, 4, cells), 1);
    sendMarker(m_game);
    const auto frames = framesOf(m_game, 22107);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].body, BodyBuilder().i32(-1).i32(4).bytes());
    EXPECT_EQ(frames[1].body, BodyBuilder().i32(3).i32(4).i32(10).i32(11).i32(12).bytes());
    EXPECT_EQ(frames[2].body, BodyBuilder().i32(6).i32(4).i32(10).i32(11).i32(12).i32(13).i32(14).i32(15).bytes());
    EXPECT_EQ(frames[3].body, BodyBuilder().i32(-5).i32(4).bytes());
}

}  // namespace
}  // namespace logintest
