// The login road against three scripted servers: account login, zone list, the zone's role query and
// game-server address, game entry, the player's data and the first scene; every frame the client
// writes is checked byte for byte.

#include "LoginFixture.h"
#include "Network/MessageFrame.h"
#include "Platform/BIZInterface.h"
#include "Process/LoginScene.h"
#include "Process/NewName.h"
#include "Platform/EditBoxAdditions.h"
#include "Process/NewWarrior.h"
#include "Protocol/Login/LoginMessages.h"
#include "System/Hometown/HometownScene.h"
#include "System/Player/Player.h"
#include "System/Player/User.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "support/WidgetFixtures.h"
#include "support/PlayerView.h"

namespace logintest {
namespace {

using support::typeInto;

constexpr int32_t kAccountId = 901;
constexpr int32_t kRoleId = 5001;

Bytes bytes(const BodyBuilder& b) { return b.bytes(); }

class LoginRoadTest : public LoginTest {
protected:
    // The login server answers a login with the account and then, unasked, the zone list.
    void scriptLoginServer(int32_t zoneState = 1, const std::string& zoneName = "Zone One") {
        m_login.onFrame(30002, [this, zoneState, zoneName](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(50002, BodyBuilder().i32(kAccountId).str("alice"), loginHandle());
            BodyBuilder zones;
            zones.i32(3).i32(4).i32(2);
            zoneRecord(zones, 1, "one", zoneName, "127.0.0.1", m_zone.port(), zoneState);
            zoneRecord(zones, 2, "two", "Zone Two", "127.0.0.1", m_zone.port(), 1);
            p.send(50004, zones, loginHandle());
        });
    }
    void scriptGameServer() {
        m_zone.onFrame(30103, [this](ScriptedPeer& p, const ReceivedFrame&) {
            p.send(50103, BodyBuilder().i32(1).i32(8).str("127.0.0.1").i32(m_game.port()).i32(99), zoneHandle());
        });
    }

    LoginScene* runLogin(E_LoginState state) {
        LoginScene* login = LoginScene::layer();
        login->setState(state);
        harness::runScene(login);
        return login;
    }
};

TEST_F(LoginRoadTest, WithRoleFromLoginToTheHomeCity) {
    scriptLoginServer();
    scriptGameServer();
    m_zone.onFrame(30101, [this](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(50101, BodyBuilder().i32(2).i32(kRoleId).str("Hero"), zoneHandle());
    });
    m_game.onFrame(20003, [this](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(40002, BodyBuilder(), gameHandle());
        p.send(40001, playerInfoBody(kRoleId, "Hero"), gameHandle());
    });
    m_game.onFrame(21806, [this](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(41806, BodyBuilder().i32(1), gameHandle());
    });
    runLogin(kLoginStateLogin);
    connectToLogin();

    ASSERT_EQ(AppConnect::server()->sendLogin("alice", "s3cret!"), 1);
    // The zone list arrives unasked.
    ASSERT_TRUE(pumpUntil([&] { return User::getInstance()->zones().size() == 2; }));
    const double listed = engine::Clock::now();
    EXPECT_EQ(User::getInstance()->accountId, kAccountId);
    EXPECT_EQ(User::getInstance()->accountName, "alice");
    // The client moves to the zone's server and shakes hands; the role query waits a second on the
    // engine clock.
    ASSERT_TRUE(waitUntil([&] { return !framesOf(m_zone, 20012).empty(); }));
    ASSERT_TRUE(pumpUntil([&] { return sessionHandle() == zoneHandle(); }));
    ASSERT_LT(engine::Clock::now() - listed, 0.8) << "the handshake's reply took most of the second";
    stepSeconds(0.9 - (engine::Clock::now() - listed));
    sendMarker(m_zone);
    EXPECT_TRUE(framesOf(m_zone, 30101).empty());
    stepSeconds(0.2);
    ASSERT_TRUE(waitUntil([&] { return !framesOf(m_zone, 30101).empty(); }));
    EXPECT_EQ(sessionHandle(), zoneHandle());
    EXPECT_EQ(ClientConnect::getInstance()->openSockets().size(), 1u);

    ASSERT_TRUE(pumpUntil([&] { return sessionHandle() == gameHandle(); }));
    ASSERT_TRUE(pumpUntil([&] { return harness::byType<HometownScene>(harness::runningScene()) != nullptr; }));

    const auto login = m_login.frames();
    ASSERT_EQ(login.size(), 2u);
    expectFrame(login[0], 20012, {0, 0});
    expectFrame(login[1], 30002, bytes(BodyBuilder().str("alice").str("s3cret!")));

    const auto zone = m_zone.frames();
    ASSERT_EQ(idsOf(m_zone), (std::vector<uint16_t>{20012, kMarkerId, 30101, 30103}));
    expectFrame(zone[0], 20012, {0, 0});
    // The current zone: the last open one of the list.
    expectFrame(zone[2], 30101, bytes(BodyBuilder().i32(kAccountId).i32(2)));
    expectFrame(zone[3], 30103, {});

    // The profile push asks for the game information once more; those frames may still travel.
    ASSERT_TRUE(waitUntil([&] { return framesOf(m_game, 21806).size() == 2; }));
    const std::vector<uint16_t> gameIds = idsOf(m_game);
    const std::vector<uint16_t> expected = {20012, 20003, 20201, 20601, 20606, 22303, 21806,
                                            20201, 20601, 20606, 22303, 21806};
    ASSERT_GE(gameIds.size(), expected.size());
    EXPECT_EQ(std::vector<uint16_t>(gameIds.begin(), gameIds.begin() + expected.size()), expected);
    const auto game = m_game.frames();
    expectFrame(game[1], 20003, bytes(BodyBuilder().i32(kRoleId).str("Hero")));
    expectFrame(game[2], 20201, bytes(BodyBuilder().i32(kRoleId)));
    for (int i : {3, 4, 5, 6}) expectFrame(game[i], expected[i], {});

    // The player model holds the profile and the client is online.
    const Player* p = Player::getInstance();
    EXPECT_EQ(p->playerId, kRoleId);
    EXPECT_EQ(p->name, "Hero");
    EXPECT_EQ(p->hasRole, 1);
    EXPECT_EQ(p->level, 12);
    EXPECT_EQ(p->militaryRank, 900);
    EXPECT_EQ(p->gold, 1100);
    EXPECT_EQ(p->vip[0], 1700);
    EXPECT_EQ(p->vip[4], 2100);
    EXPECT_EQ(p->avoidWarSeconds, 3600);
    EXPECT_EQ(p->staminaCap, -1);
    EXPECT_EQ(p->headHeroId, 10005);
    EXPECT_EQ(p->honor, 31);
    EXPECT_EQ(p->adventureTipFlag, 1);
    EXPECT_EQ(m_client->online, 1);
    EXPECT_NE(dynamic_cast<HometownScene*>(harness::runningScene()->getChildren().front()), nullptr);

    // Heartbeats from then on, every 5 s.
    const size_t beats = framesOf(m_game, 29999).size();
    stepSeconds(5.05);
    ASSERT_TRUE(waitUntil([&] { return framesOf(m_game, 29999).size() > beats; }));
    expectFrame(framesOf(m_game, 29999).back(), 29999, bytes(BodyBuilder().i32(29999)));
}

TEST_F(LoginRoadTest, WithoutRoleNamingTheRoleAndChoosingTheFirstHero) {
    // The account last played in a zone the list no longer offers: the role-name scene records the
    // zone it will create the role in first.
    m_login.onFrame(30002, [this](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(50002, BodyBuilder().i32(kAccountId).str("alice"), loginHandle());
        BodyBuilder last;
        zoneRecord(last, 7, "old", "Old Zone", "127.0.0.1", m_zone.port(), 1);
        p.send(50006, last, loginHandle());
        BodyBuilder zones;
        zones.i32(3).i32(4).i32(2);
        zoneRecord(zones, 1, "one", "Zone One", "127.0.0.1", m_zone.port(), 1);
        zoneRecord(zones, 2, "two", "Zone Two", "127.0.0.1", m_zone.port(), 1);
        p.send(50004, zones, loginHandle());
    });
    scriptGameServer();
    m_zone.onFrame(30101, [this](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(50101, BodyBuilder().i32(1), zoneHandle());
    });
    m_login.onFrame(30004, [this](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(50005, BodyBuilder().i32(2), loginHandle());
    });
    m_zone.onFrame(30102, [this](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(50102, BodyBuilder().i32(6001).str("server's own text"), zoneHandle());
    });
    m_game.onFrame(20001, [this](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(40001, playerInfoBody(6001, "Newbie"), gameHandle());
    });
    // The login server's own address stands in for the default one.
    m_client->setDetectioned("127.0.0.1", m_login.port());
    // The own-account form, slid in.
    LoginScene* login = runLogin(kLoginStateLogin);
    connectToLogin();
    harness::advance(1.0);
    ASSERT_NE(login->getEbAccount(), nullptr);
    typeInto(login->getEbAccount(), "Alice");
    typeInto(login->getEbPassword(), "pw");
    ASSERT_TRUE(player::press("onLogin"));

    // No role in the zone: the role-name scene, which asks the zone again.
    ASSERT_TRUE(pumpUntil([&] { return harness::byType<NewName>(harness::runningScene()) != nullptr; }));
    NewName* naming = dynamic_cast<NewName*>(harness::runningScene()->getChildren().front());
    ASSERT_NE(naming, nullptr);
    ASSERT_NE(naming->getEbName(), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return naming->getEbName()->isEnabled(); }));
    EXPECT_EQ(Player::getInstance()->hasRole, 0);
    EXPECT_EQ(Player::getInstance()->playerId, 0);
    EXPECT_EQ(User::getInstance()->currentZoneId, 2);

    // A player without a role meets the zone chooser first; he keeps the zone and closes it.
    ASSERT_NE(naming->chooser(), nullptr);
    harness::advance(0.5);
    ASSERT_TRUE(player::press("onClose"));
    typeInto(naming->getEbName(), "Newbie");
    ASSERT_TRUE(player::press("onConfirm"));
    ASSERT_TRUE(pumpUntil([&] { return harness::byType<NewWarrior>(harness::runningScene()) != nullptr; }));
    // The role keeps the name it was created with, not the reply's text.
    EXPECT_EQ(Player::getInstance()->name, "Newbie");
    EXPECT_EQ(m_client->online, 1);

    auto* first = dynamic_cast<NewWarrior*>(harness::runningScene()->getChildren().front());
    ASSERT_NE(first, nullptr);
    first->confirm(10003);
    ASSERT_TRUE(waitUntil([&] { return !framesOf(m_game, 20002).empty(); }));

    // Handshakes aside (a request made before the new session's handshake asks for one more), the
    // login server gets the login and then the zone record.
    std::vector<uint16_t> requests;
    for (uint16_t id : idsOf(m_login))
        if (id != 20012) requests.push_back(id);
    EXPECT_EQ(requests, (std::vector<uint16_t>{30002, 30004}));
    expectFrame(framesOf(m_login, 30002).front(), 30002, bytes(BodyBuilder().str("alice").str("pw")));
    expectFrame(framesOf(m_login, 30004).front(), 30004, bytes(BodyBuilder().str("alice").i32(2)));

    EXPECT_EQ(idsOf(m_zone), (std::vector<uint16_t>{20012, 30101, 30101, 20012, 30102, 30103}));
    expectFrame(framesOf(m_zone, 30102).front(), 30102,
                bytes(BodyBuilder().i32(kAccountId).str("alice").i32(0).str("Newbie").i32(2)));

    const auto game = m_game.frames();
    ASSERT_GE(game.size(), 3u);
    expectFrame(game[1], 20001, bytes(BodyBuilder().i32(6001).str("Newbie")));
    expectFrame(framesOf(m_game, 20002).front(), 20002, bytes(BodyBuilder().i32(6001).i32(10003)));
    EXPECT_EQ(Player::getInstance()->headHeroId, 10003);
}

TEST_F(LoginRoadTest, RegisterStateAlwaysOpensTheRoleNameScene) {
    scriptLoginServer();
    m_login.onFrame(30001, [this](ScriptedPeer& p, const ReceivedFrame& f) {
        p.send(50001, BodyBuilder().i32(kAccountId).str("bob"), loginHandle());
        BodyBuilder zones;
        zones.i32(0).i32(0).i32(1);
        zoneRecord(zones, 1, "one", "Zone One", "127.0.0.1", m_zone.port(), 1);
        p.send(50004, zones, loginHandle());
        (void)f;
    });
    runLogin(kLoginStateRegist);
    connectToLogin();
    ASSERT_EQ(AppConnect::server()->sendRegist("bob", "pw2"), 1);
    ASSERT_TRUE(pumpUntil([&] { return Player::getInstance()->gameState == kGameStateNewName; }));
    expectFrame(framesOf(m_login, 30001).front(), 30001, bytes(BodyBuilder().str("bob").str("pw2")));
    EXPECT_EQ(User::getInstance()->accountName, "bob");
    // The login scene does not move to the zone; the role-name scene does, and asks it a second later.
    EXPECT_TRUE(framesOf(m_zone, 20012).empty());
    ASSERT_TRUE(pumpUntil([&] { return sessionHandle() == zoneHandle(); }));
    stepSeconds(1.1);
    ASSERT_TRUE(waitUntil([&] { return !framesOf(m_zone, 30101).empty(); }));
    expectFrame(framesOf(m_zone, 30101).front(), 30101, bytes(BodyBuilder().i32(kAccountId).i32(1)));
}

// Zones the road must not use: closed, or listed without a name.
class UnusableZoneTest : public LoginRoadTest, public ::testing::WithParamInterface<std::pair<int, const char*>> {};

TEST_P(UnusableZoneTest, OpensTheRoleNameSceneAndNeverConnects) {
    scriptLoginServer(GetParam().first, GetParam().second);
    // The other zone of the list is open, but the chosen current zone decides; make it the only one.
    m_login.onFrame(30002, [this](ScriptedPeer& p, const ReceivedFrame&) {
        p.send(50002, BodyBuilder().i32(kAccountId).str("alice"), loginHandle());
        BodyBuilder zones;
        zones.i32(0).i32(0).i32(1);
        zoneRecord(zones, 1, "one", GetParam().second, "127.0.0.1", m_zone.port(), GetParam().first);
        p.send(50004, zones, loginHandle());
    });
    runLogin(kLoginStateLogin);
    connectToLogin();
    AppConnect::server()->sendLogin("alice", "pw");
    ASSERT_TRUE(pumpUntil([&] { return Player::getInstance()->gameState == kGameStateNewName; }));
    stepSeconds(1.5);
    // Still on the login server's connection: the marker goes there, and the zone's server got nothing.
    sendMarker(m_login);
    EXPECT_TRUE(m_zone.frames().empty());
    EXPECT_EQ(sessionHandle(), loginHandle());
}

INSTANTIATE_TEST_SUITE_P(Zones, UnusableZoneTest,
                         ::testing::Values(std::make_pair(5, "Closed Zone"), std::make_pair(1, "")));

TEST_F(LoginRoadTest, SdkLoginForwardsTheUserIdAndForgetsIt) {
    runLogin(kLoginStateStart);
    connectToLogin();
    ASSERT_EQ(AppConnect::server()->sendCheckBIZNew(12, 778899, "778899"), 1);
    ASSERT_TRUE(waitUntil([&] { return !framesOf(m_login, 30007).empty(); }));
    expectFrame(framesOf(m_login, 30007).front(), 30007, bytes(BodyBuilder().i32(12).i32(778899).str("778899")));
    auto* shared = PacketCheckBIZNew::getInstance();
    EXPECT_EQ(shared->userId, 0);
    EXPECT_TRUE(shared->userText.empty());

    const char raw[] = {1, 2, 0, 3};
    ASSERT_EQ(AppConnect::server()->sendCheckBIZ(12, "acct", raw, 4), 1);
    EXPECT_EQ(AppConnect::server()->sendCheckBIZ(12, "", raw, 4), 0);
    ASSERT_TRUE(waitUntil([&] { return !framesOf(m_login, 30006).empty(); }));
    expectFrame(framesOf(m_login, 30006).front(), 30006, bytes(BodyBuilder().i32(12).str("acct").raw(Bytes{1, 2, 0, 3})));
    EXPECT_EQ(framesOf(m_login, 30006).size(), 1u);
    EXPECT_TRUE(PacketCheckBIZ::getInstance()->data.empty());
    EXPECT_TRUE(PacketCheckBIZ::getInstance()->text.empty());
}

TEST_F(LoginRoadTest, PasswordLeavesTheSharedMessageAndTheLogs) {
    m_client->setLogToFile(true);
    runLogin(kLoginStateLogin);
    connectToLogin();
    ASSERT_EQ(AppConnect::server()->sendLogin("alice", "hunter2-pw"), 1);
    EXPECT_TRUE(PacketLogin::getInstance()->password.empty());
    ASSERT_TRUE(waitUntil([&] { return !framesOf(m_login, 30002).empty(); }));
    // Held while disconnected: the held copy carries it, the shared object does not.
    AppConnect::stopConnect();
    ASSERT_EQ(AppConnect::server()->sendRegist("carol", "hunter2-reg"), 1);
    EXPECT_TRUE(PacketRegist::getInstance()->password.empty());
    const std::string log = temp().read("writable/log.txt");
    EXPECT_EQ(log.find("hunter2"), std::string::npos);
    for (const auto& line : engine::LogRecorder::logLines()) EXPECT_EQ(line.find("hunter2"), std::string::npos);
    for (const auto& line : engine::LogRecorder::platformLines()) EXPECT_EQ(line.find("hunter2"), std::string::npos);
}

}  // namespace
}  // namespace logintest
