// The gift claim and the welfare requests byte for byte on a real connection to the scripted game
// server.
#include "LoginFixture.h"
#include "Network/AppClient.h"
#include "Network/AppConnect.h"
#include "Network/AppServer.h"

namespace logintest {
namespace {

// Calls each listed gift, welfare, sign-in and daily-reward sender once on a live game connection
// and compares the frame it writes with an expected message id and body. The connection is made in
// SetUp, after the base fixture is ready, so the test body can fetch the server object and send at
// once. A sender without arguments is expected to write an empty body.
class GiftSendersTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        connectToGame();
    }
};

// Each row holds a label for failures, the message id, the call and the body. The login reward
// claim passes 11 and 3, two different values, so swapping the activity id and the VIP level would
// change the bytes and fail.
TEST_F(GiftSendersTest, EverySenderInWireOrder) {
    // The lambdas copy this pointer, so it must be fetched after SetUp has connected.
    AppServer* s = AppConnect::server();
    expectSenders({
        {"gift claim: kind", 21602, [s] { return s->sendGetFRchGift(3); }, BodyBuilder().i32(3).bytes()},
        {"rebate check", 23507, [s] { return s->sendGiftConsumeCheck(); }, {}},
        {"rebate claim: tier id", 23508, [s] { return s->sendGetConsumeProfit(8); }, BodyBuilder().i32(8).bytes()},
        {"newcomer check", 23510, [s] { return s->sendCheckWelfareInfo(); }, {}},
        {"newcomer claim: entry id", 23511, [s] { return s->sendGetWelfareReward(5); }, BodyBuilder().i32(5).bytes()},
        {"login reward check", 23520, [s] { return s->sendLoginGiftInfo(); }, {}},
        {"login reward claim: activity id, VIP level", 23521, [s] { return s->sendGetLoginGift(11, 3); },
         BodyBuilder().i32(11).i32(3).bytes()},
        {"sign-in check", 23530, [s] { return s->sendRegisterCheck(); }, {}},
        {"sign in", 23531, [s] { return s->sendDoRegister(); }, {}},
        {"sign-in claim: days required", 23532, [s] { return s->sendGetRegisterReward(10); }, BodyBuilder().i32(10).bytes()},
        {"power check", 23540, [s] { return s->sendGiftPowerCheck(); }, {}},
        {"power claim: threshold", 23541, [s] { return s->sendGiftPowerReward(5000); }, BodyBuilder().i32(5000).bytes()},
        {"daily check", 23550, [s] { return s->sendDailyRewardCheck(); }, {}},
        {"daily VIP", 23551, [s] { return s->sendGetDailyRewardVip(); }, {}},
        {"daily league", 23552, [s] { return s->sendGetDailyRewardLeague(); }, {}},
        {"daily stage", 23553, [s] { return s->sendGetDailyRewardGuanqia(); }, {}},
        {"daily month card", 23554, [s] { return s->sendGetDailyRewardMouthCard(); }, {}},
        {"month card check", 23560, [s] { return s->sendMouthCardCheck(); }, {}},
    });
}

}  // namespace
}  // namespace logintest
