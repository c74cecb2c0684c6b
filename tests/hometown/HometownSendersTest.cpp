// The home-city request senders byte for byte on a real connection to the scripted game server.
#include <functional>
#include <map>

#include "LoginFixture.h"
#include "Network/AppClient.h"
#include "Protocol/Building/BuildingMessages.h"

namespace logintest {
namespace {

// Calls the request senders on a live connection to the scripted game server and compares the
// frames that arrive with hand-built bodies. SetUp connects first, because the tests take their
// sender object from AppConnect::server(). Some senders also store arguments in shared packet
// singletons, so the tests check that state next to the bytes.
class HometownSendersTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        connectToGame();
    }
};

TEST_F(HometownSendersTest, EverySenderInWireOrder) {
    AppServer* s = AppConnect::server();
    // Each row is a label, the message id, the call and the exact body; an empty body means that
    // only the id is sent. Field widths matter: the trade row spells out ten bytes, 5 in four, 2
    // in two and 100 (0x64) in four, low byte first.
    expectSenders({
        {"building list", 20101, [s] { return s->sendBuildingList(4711); }, BodyBuilder().i32(4711).bytes()},
        {"building check", 20102, [s] { return s->sendBuildingCheck(9, 15, 6); },
         BodyBuilder().i32(9).i32(15).i32(6).bytes()},
        {"levy page", 20103, [s] { return s->sendBToCityLevy(4711); }, BodyBuilder().i32(4711).bytes()},
        {"levy", 20104, [s] { return s->sendBGetLevy(9, 1); }, BodyBuilder().i32(9).i16(1).bytes()},
        {"levy event", 20105, [s] { return s->sendBLevyEvent(9, 2); }, BodyBuilder().i32(9).i16(2).bytes()},
        {"shield", 20106, [s] { return s->sendBAvoidWar(9, 1, 0); }, BodyBuilder().i32(9).i16(1).i16(0).bytes()},
        {"upgrade", 20107, [s] { return s->sendBuildOrUp(9, 18, 9); }, BodyBuilder().i32(9).i32(18).i32(9).bytes()},
        {"alchemy", 20108, [s] { return s->sendBAlchemyFree(1, -2, 3); }, BodyBuilder().i32(1).i32(-2).i32(3).bytes()},
        {"market", 20109, [s] { return s->sendBMarketCheck(9); }, BodyBuilder().i32(9).bytes()},
        {"trade", 20110, [s] { return s->sendBMarketBusy(5, 2, 100); },
         Bytes{0x05, 0, 0, 0, 0x02, 0, 0x64, 0, 0, 0}},
        {"technologies", 20111, [s] { return s->sendBTechnology(); }, {}},
        {"study", 20112, [s] { return s->sendBTechStudy(3); }, BodyBuilder().i32(3).bytes()},
        {"ransom: no node tag", 20113, [s] { return s->sendCompensation(16, 7, 104); },
         BodyBuilder().i32(16).i32(7).bytes()},
        {"queues", 20114, [s] { return s->sendGetArray(); }, {}},
        {"clear queue", 20115, [s] { return s->sendClearArray(7, 2); }, BodyBuilder().i32(7).i32(2).bytes()},
        {"free of war", 20116, [s] { return s->sendGetFreeOfWar(); }, {}},
        {"silver rate", 20117, [s] { return s->sendGetLevyCount(); }, {}},
        {"buy silver", 20118, [s] { return s->sendBuySilver(30); }, BodyBuilder().i32(30).bytes()},
        {"house income list", 20119, [s] { return s->sendHouseEarnList(); }, {}},
        {"house income", 20120, [s] { return s->sendHouseEarn(5); }, BodyBuilder().i32(5).bytes()},
    });
    // The check remembers its building; the ransom keeps its node tag; the income its slot.
    EXPECT_EQ(m_client->lastCheckedBuilding, 15);
    // The body above holds only 16 and 7, so the third argument has to survive here.
    EXPECT_EQ(PacketCompensation::getInstance()->nodeTag, 104);
    // House ids 2 to 11 map to slots 0 to 9, so id 5 lands in slot 5 - 2 = 3.
    EXPECT_EQ(PacketHouseEarn::getInstance()->slot, 3);
    EXPECT_EQ(PacketHouseEarn::getInstance()->requestedIds[3], 5);
}

TEST_F(HometownSendersTest, HouseIncomeOnlyForTheTenHouses) {
    AppServer* s = AppConnect::server();
    auto* m = PacketHouseEarn::getInstance();
    // The singleton is shared, so known values are set first; otherwise leftovers could hide or
    // fake a write by a refused id.
    m->slot = 0;
    m->requestedIds.fill(0);
    // 1 and 12 sit just outside the two ends of the range. A refused id returns 0 and must leave
    // slot and requestedIds as they were.
    for (int bad : {1, 12, 0, -5, 25, 1 << 30}) EXPECT_EQ(s->sendHouseEarn(bad), 0) << bad;
    EXPECT_EQ(m->slot, 0);
    EXPECT_EQ(m->requestedIds, (std::array<int32_t, 10>{}));
    EXPECT_EQ(s->sendHouseEarn(2), 1);
    EXPECT_EQ(s->sendHouseEarn(11), 1);
    sendMarker(m_game);
    const auto frames = framesOf(m_game, 20120);
    // Exactly two frames for eight calls also proves that the six refused ids sent nothing.
    ASSERT_EQ(frames.size(), 2u);
    expectFrame(frames[0], 20120, BodyBuilder().i32(2).bytes());
    expectFrame(frames[1], 20120, BodyBuilder().i32(11).bytes());
    // The last house, 11, takes the last of the ten slots: 11 - 2 = 9.
    EXPECT_EQ(m->slot, 9);
}

TEST_F(HometownSendersTest, TheOtherFeaturesRequestsTheCityCalls) {
    AppServer* s = AppConnect::server();
    struct Case {
        const char* what;
        uint16_t id;
        std::function<int()> send;
        Bytes body;
    };
    // The rows stand in the order in which they are sent, and the final comparison depends on
    // that. In the gift check, -1 travels as four 0xff bytes.
    const Case cases[] = {
        {"training ground", 20208, [s] { return s->sendViewWariorList(); }, {}},
        {"formations", 20301, [s] { return s->sendEmbattleList(); }, {}},
        {"mine tips", 20515, [s] { return s->sendReceieTip(); }, {}},
        {"smelt list", 20612, [s] { return s->sendGetSmeltList(); }, {}},
        {"gift check", 21601, [s] { return s->sendGiftCheck(1, -1); }, Bytes{1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff}},
        {"league war", 22601, [s] { return s->sendLeagueWarInfo(); }, {}},
        {"league war rank", 22608, [s] { return s->sendLeagueWarRank(1, 10); }, BodyBuilder().i32(1).i32(10).bytes()},
        {"gem bag", 22901, [s] { return s->sendGetGemPack(); }, {}},
        {"arena", 23001, [s] { return s->sendArenaInfo(); }, {}},
        {"world boss", 23101, [s] { return s->sendGetWorldBoss(); }, {}},
        {"underground city", 23301, [s] { return s->sendUgCityInfo(); }, {}},
    };
    // All requests go out before any frame is examined, so the second loop can look each one up by
    // id.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.send(), 1);
    }
    sendMarker(m_game);
    std::vector<uint16_t> sent;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto frames = framesOf(m_game, c.id);
        ASSERT_EQ(frames.size(), 1u);
        expectFrame(frames[0], c.id, c.body);
    }
    // Collects every id received apart from the marker and 20012, so an unexpected extra request
    // makes the comparison fail.
    for (uint16_t id : idsOf(m_game))
        if (id != kMarkerId && id != 20012) sent.push_back(id);
    std::vector<uint16_t> expected;
    for (const Case& c : cases) expected.push_back(c.id);
    // Comparing whole vectors catches a wrong order, which the lookups by id above cannot see.
    EXPECT_EQ(sent, expected);
}

}  // namespace
}  // namespace logintest
