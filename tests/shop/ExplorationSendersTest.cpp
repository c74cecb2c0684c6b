// The exploration, reward-bag and underground-city request senders byte for byte on a real
// connection to the scripted game server.
#include "LoginFixture.h"

namespace logintest {
namespace {

// Connects to the game server after the login setup, so that the senders have a live connection
// when the test starts.
class ExplorationSendersTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        connectToGame();
    }
};

TEST_F(ExplorationSendersTest, EverySenderInWireOrder) {
    // Each row gives a label, the expected message number, the call and the expected body, where
    // {} stands for an empty body. The lambdas copy the server pointer, so it must stay valid
    // until expectSenders returns. Numbers go out as 32-bit integers in argument order: a draw for
    // tier 85 with 30 tries is 85, then 30. sendUgCityEvent takes the message number itself as its
    // argument, which is why one method fills the last two rows.
    AppServer* s = AppConnect::server();
    expectSenders({
        {"exploration record", 21801, [s] { return s->sendAdventureRecord(); }, {}},
        {"bag page", 21802, [s] { return s->sendAdventurePackage(50, 50); }, BodyBuilder().i32(50).i32(50).bytes()},
        {"take", 21803, [s] { return s->sendGetPackageItems(12); }, BodyBuilder().i32(12).bytes()},
        {"draw", 21804, [s] { return s->sendAdventureBegin(85, 30); }, BodyBuilder().i32(85).i32(30).bytes()},
        {"free-try time", 21805, [s] { return s->sendGetAdventureTime(); }, {}},
        {"exploration tip", 21806, [s] { return s->sendTipAdventure(); }, {}},
        {"city info", 23301, [s] { return s->sendUgCityInfo(); }, {}},
        {"buy an entry", 23302, [s] { return s->sendUgCityAdd(); }, {}},
        {"enter", 23303, [s] { return s->sendUgCityEnter(60); }, BodyBuilder().i32(60).bytes()},
        {"exit", 23304, [s] { return s->sendUgCityExit(); }, {}},
        {"throw", 23305, [s] { return s->sendUgCityStart(3); }, BodyBuilder().i32(3).bytes()},
        {"occupy or fight", 23306, [s] { return s->sendUgCityEvent(23306); }, {}},
        {"leave the city", 23307, [s] { return s->sendUgCityEvent(23307); }, {}},
    });
}

}  // namespace
}  // namespace logintest
