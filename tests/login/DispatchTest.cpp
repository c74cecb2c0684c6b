// The dispatcher and the server's error push, tips and success animation, over a live session with
// the scripted game server.

#include "Common/LackLayer.h"
#include "Common/TipsSmall.h"
#include "Config/TextTables.h"
#include "LoginFixture.h"
#include "Network/ResponseTable.h"
#include "Platform/BIZInterface.h"
#include "Platform/FloatingTip.h"
#include "Platform/PlatformLayer.h"
#include "Process/LoginScene.h"
#include "Protocol/Session/SessionMessages.h"
#include "System/Player/User.h"
#include "Protocol/Login/LoginMessages.h"
#include "System/Battle/Battle.h"
#include "System/Embattle/EmbattleLayer.h"
#include "System/Hometown/GemLayer.h"
#include "System/Hometown/HomeUINewLayer.h"
#include "System/Hometown/HometownScene.h"
#include "System/League/LeagueLayer.h"
#include "engine/FileUtils.h"
#include "System/Mail/Email.h"
#include "System/Mail/WarEmailLayer.h"
#include "System/Player/Player.h"
#include "engine/Log.h"
#include "engine/TextLabel.h"
#include "support/PlayerView.h"

namespace logintest {
namespace {

// Every test starts with a live game-server session and a small error table of its own, so the
// expected texts do not depend on the shipped table.
class DispatchTest : public LoginTest {
protected:
    // The base has to be set up first, since the file goes into its temporary directory, and the
    // table must be in place before the session starts and errors can arrive.
    void SetUp() override {
        LoginTest::SetUp();
        temp().write("writable/errordes.xml",
                      "<errordes><item code=\"100\" des=\"建筑等级不足\"/><item code=\"12\" des=\"银币不足\"/>"
                      "<item code=\"8\" des=\"elsewhere\"/><item code=\"55\" des=\"服务器维护中\"/></errordes>");
        // Drops a table loaded earlier, so that the next use of ConfigError reads the file just
        // written.
        ConfigError::destroyInstance();
        connectToGame();
    }
    // Drops the test's table as well, so that later tests do not find its texts.
    void TearDown() override {
        LoginTest::TearDown();
        ConfigError::destroyInstance();
    }

    // Pushes the error message 49991. The body holds a text, often empty, and the number of the
    // request that failed; the error code itself is push's last argument. It does not wait for
    // delivery, so callers wrap it in deliver() or pump for the effect.
    void error(uint16_t code, int32_t failed, const std::string& text = "") {
        push(m_game, 49991, BodyBuilder().str(text).i32(failed), gameHandle(), code);
    }
};

TEST_F(DispatchTest, TheTableHoldsTheRowsOfTheseFeatures) {
    const auto& table = ResponseTable::get();
    for (uint16_t id : {11023, 20004, 20012, 40004, 40015, 49991, 49993, 40611, 50001, 50002, 50004, 50005, 50006, 50101,
                        50102, 50103, 50105, 40001, 40002, 40003, 40005, 40006, 40007, 40008, 40009, 40010, 40011,
                        40012, 40013, 40014, 43401, 43402, 43403, 41806})
        EXPECT_NE(table.find(id), nullptr) << id;
    // Numbers that must have no row. The next test relies on 12345 being one of them.
    for (uint16_t id : {49999, 50007, 42701, 42702, 42703, 12345}) EXPECT_EQ(table.find(id), nullptr) << id;
}

TEST_F(DispatchTest, AnyMessageResetsTheReconnectCountEvenWithoutARow) {
    // Set by hand to a value other than 0, so that the reset can be seen. The message has no row,
    // so the reset cannot hang on finding a handler.
    m_client->reconnectCount = 3;
    deliver([&] { push(m_game, 12345, BodyBuilder().i32(1), gameHandle()); });
    EXPECT_EQ(m_client->reconnectCount, 0);
}

// Reply 50103 with a count of 0 offers no server to change to. The session then carries on where
// it is: after about a second 20003 goes out with the player's id and name, here 77 and "Stay",
// and 20012 is sent once.
TEST_F(DispatchTest, AGameServerReplyNamingNoServerGoesOnWithoutReconnecting) {
    harness::runScene(LoginScene::layer());
    Player* p = Player::getInstance();
    // A role must exist beforehand, as 20003 is built from it.
    p->hasRole = 1;
    p->playerId = 77;
    p->name = "Stay";
    deliver([&] { push(m_game, 50103, BodyBuilder().i32(0), gameHandle()); });
    EXPECT_EQ(m_client->reconnectCount, 0);
    stepSeconds(1.1);
    ASSERT_TRUE(waitUntil([&] { return !framesOf(m_game, 20003).empty(); }));
    expectFrame(framesOf(m_game, 20003).front(), 20003, BodyBuilder().i32(77).str("Stay").bytes());
    EXPECT_EQ(framesOf(m_game, 20012).size(), 1u);
}

// Zone 4 is in the list but closed, and zone 9 is not in the list at all. Neither reply may lead
// to a connection.
TEST_F(DispatchTest, ALastZoneReplyNamingAClosedOrUnknownZoneIsNeverConnectedTo) {
    harness::runScene(PlatformLayer::create());
    BodyBuilder zones;
    zones.i32(0).i32(0).i32(1);
    // The record carries the port of the zone server the test watches, so a wrong connection would
    // show up there.
    zoneRecord(zones, 4, "four", "Closed", "127.0.0.1", m_zone.port(), 5);
    deliver([&] { push(m_game, 50004, zones, gameHandle()); });
    deliver([&] {
        push(m_game, 50005, BodyBuilder().i32(4), gameHandle());
    });
    deliver([&] { push(m_game, 50006, BodyBuilder().i32(9), gameHandle()); });
    // Leaves time for a connection made with a delay before its absence is checked.
    stepSeconds(1.5);
    // Still on the game server's connection: the marker goes there, and the zone's server got nothing.
    sendMarker(m_game);
    EXPECT_TRUE(m_zone.frames().empty());
    EXPECT_EQ(m_client->port, m_game.port());
}

// Hands the packet straight to onResponse while dispatch is stopped. The account id must stay as
// it was, and the log must name the dropped message.
TEST_F(DispatchTest, WhileDispatchIsOffAMessageIsDroppedAndLogged) {
    PacketLogin* login = PacketLogin::getInstance();
    login->receivedId = 50002;
    login->accountId = 555;
    AppConnect::stopProcess();
    m_client->onResponse(login, nullptr);
    // Switched on again before the checks, so that a failing one cannot leave dispatch off for the
    // tests after it.
    AppConnect::resumeProcess();
    EXPECT_NE(User::getInstance()->accountId, 555);
    bool logged = false;
    for (const auto& line : engine::LogRecorder::platformLines()) logged |= line.find("50002") != std::string::npos;
    EXPECT_TRUE(logged);
}

// Code 100 arrives twice. With an empty body the tip takes the table's text; with a text in the
// body that text is shown instead.
TEST_F(DispatchTest, AnOrdinaryErrorIsARedTipWithTheTableTextOrTheBodyText) {
    auto* layer = PlatformLayer::create();
    harness::runScene(layer);
    // Blocks the layer first, so the checks below show that an error also ends the waiting and
    // gives touches back.
    layer->displayLoading(10, true, engine::Point());
    // One shared error object: each push is delivered before the next.
    deliver([&] { error(100, 20107); });
    deliver([&] { error(100, 20108, "body text wins"); });
    const auto tips = tipsOn(layer);
    EXPECT_EQ(tips, (std::vector<std::string>{"建筑等级不足", "body text wins"}));
    EXPECT_FALSE(layer->isLoadingShown());
    EXPECT_TRUE(layer->isAcceptTouch());
    EXPECT_TRUE(engine::LogRecorder::messageBoxes().empty());
}

// One error code that ends the session, with the box it must show. Code 8 has another text in the
// test's table and 9 has none, so theirs are fixed; the text for 55 comes from the table.
struct BoxCase {
    uint16_t code;
    const char* text;
    const char* title;
};

class ErrorBoxTest : public DispatchTest, public ::testing::WithParamInterface<BoxCase> {};

// The box, the end of the online state, the login scene and the new session at the login server
// follow one another, and the test waits for them in that order.
TEST_P(ErrorBoxTest, ShowsTheBoxAndReturnsToTheLoginScreenWithoutATip) {
    // The box reconnects to the default login server; the address the update check gave takes its
    // place, so this test's own login server stands in for whatever listens at the built-in default.
    m_client->detectedHost = "127.0.0.1";
    m_client->detectedPort = m_login.port();
    auto* home = HometownScene::create();
    harness::runScene(home);
    // Raised by hand so that the 0 expected later is a real change.
    m_client->online = 1;
    // The box leaves the game server's connection at once: no marker from there can follow the push.
    error(GetParam().code, 20101);
    ASSERT_TRUE(pumpUntil([] { return !engine::LogRecorder::messageBoxes().empty(); }));
    const auto boxes = engine::LogRecorder::messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, GetParam().text);
    EXPECT_EQ(boxes[0].title, GetParam().title);
    EXPECT_TRUE(tipsOn(home).empty());
    EXPECT_EQ(m_client->online, 0);
    // One frame for the scene change to take effect.
    harness::step(1);
    EXPECT_NE(harness::byType<LoginScene>(harness::runningScene()), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return sessionHandle() == loginHandle(); })) << "no new session at the login server";
    EXPECT_EQ(m_client->port, m_login.port());
}

INSTANTIATE_TEST_SUITE_P(Codes, ErrorBoxTest,
                         ::testing::Values(BoxCase{8, "账号在其他地方登录", "警告"},
                                           BoxCase{9, "数据有误，请重新登录", "温馨提示"},
                                           BoxCase{55, "服务器维护中", "温馨提示"}));

TEST_F(DispatchTest, NotEnoughSilverOpensOneLackPanelEvenTwice) {
    auto* layer = PlatformLayer::create();
    // A second layer on top of the first, to show that the panel is attached to the topmost one
    // and not to the scene's base.
    auto* panel = PlatformLayer::create();
    layer->addChild(panel);
    harness::runScene(layer);
    deliver([&] { error(12, 20101); });
    // The repeated error finds the panel already open and must not add another.
    deliver([&] { error(12, 20101); });
    EXPECT_EQ(harness::allByType<LackLayer>(layer).size(), 1u);
    auto* lack = harness::byType<LackLayer>(layer);
    ASSERT_NE(lack, nullptr);
    EXPECT_EQ(lack->getTag(), kTagLackLayer);
    EXPECT_EQ(lack->getParent(), panel);  // the top layer
    EXPECT_EQ(Player::getInstance()->lackPanelOpen, 1);
}

// The battle state decides what becomes of code 54. While loading, it is noted in BattleLBInfo
// without a tip; after leaving, it is an ordinary tip and the note stays down. The note is lowered
// by hand before each half, so each proves its own result.
TEST_F(DispatchTest, PackageFullDuringBattleLoadingIsKeptForTheResultScreen) {
    auto* layer = PlatformLayer::create();
    harness::runScene(layer);
    Battle::getInstance()->state = kBattleStateLoading;
    BattleLBInfo::getInstance()->packageFull = false;
    deliver([&] { error(54, 20401, "背包已满"); });
    EXPECT_TRUE(BattleLBInfo::getInstance()->packageFull);
    EXPECT_TRUE(tipsOn(layer).empty());

    Battle::getInstance()->state = kBattleStateLeave;
    BattleLBInfo::getInstance()->packageFull = false;
    deliver([&] { error(54, 20401, "背包已满"); });
    EXPECT_FALSE(BattleLBInfo::getInstance()->packageFull);
    EXPECT_EQ(tipsOn(layer), (std::vector<std::string>{"背包已满"}));
}

TEST_F(DispatchTest, CodesWithTheirOwnPanels) {
    // The layers are built from real game resources, so the path is added before them and removed
    // at the end.
    engine::FileUtils::getInstance()->addSearchPath(GAME_RESOURCES_DIR);
    auto* layer = PlatformLayer::create();
    auto* embattle = EmbattleLayer::layer();
    ASSERT_NE(embattle, nullptr);
    auto* gem = GemLayer::layer();
    // Both panels are added under their usual tags, as the home city test does with its own.
    layer->addChild(embattle, 0, kTagEmbattleLayer);
    layer->addChild(gem, 0, kTagGemLayer);
    harness::runScene(layer);
    gem->displayLoading(10, true, engine::Point());
    Battle::getInstance()->awaitingRecord = true;
    // A refused seat request: the board is redrawn from the record, which hides the indicator.
    embattle->displayLoading(10, true, engine::Point());
    deliver([&] { error(73, 20303); });
    deliver([&] { error(187, 20401); });
    deliver([&] { error(340, 22901); });
    // All three errors are delivered before anything is checked, so the lines below show their
    // joint result.
    EXPECT_FALSE(embattle->isLoadingShown());
    EXPECT_FALSE(Battle::getInstance()->awaitingRecord);
    EXPECT_FALSE(gem->isLoadingShown());
    engine::FileUtils::getInstance()->clearSearchPaths();
}

TEST_F(DispatchTest, StormCityOnTheBattleReportListAsksWithTheRememberedTarget) {
    auto* layer = PlatformLayer::create();
    auto* reports = WarEmailLayer::layer();
    layer->addChild(reports, 0, kTagWarEmailLayer);
    harness::runScene(layer);
    // The error message has no field for a target, so the dialog has to take it from here.
    Email::getInstance()->revengeTargetId = 8080;
    deliver([&] { error(218, 20503); });
    auto* dialog = harness::byType<TipsSmall>(layer);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTag(), kTagTipsSmall);
    EXPECT_EQ(dialog->tipType, kTipSmallStormCity);
    // The cost shapes the text; the dialog attacks the remembered target.
    EXPECT_NE(dialog->bodyText().find("5金币"), std::string::npos) << dialog->bodyText();
    EXPECT_EQ(dialog->tipValue, 8080);
    // The list below takes no touches while the dialog is open.
    EXPECT_FALSE(reports->isAcceptTouch());
}

// The join question blocks the alliance panel. Error 135 must close the question and free the
// panel, while the home city keeps the code and its interface highlights an entry.
TEST_F(DispatchTest, TheAllianceHandlesItsOwnTipsAndTheHomeCityItsQueue) {
    engine::FileUtils::getInstance()->addSearchPath(GAME_RESOURCES_DIR);
    auto* home = HometownScene::create();
    auto* hud = HomeUINewLayer::create();
    home->addChild(hud, 0, kTagHomeUINewLayer);
    harness::runScene(home);
    // The alliance list's reply opens the panel over the home city; its join button asks first.
    deliver([&] { push(m_game, 41701, BodyBuilder().i32(1).i32(1).i32(1).i32(7).str("盟7").i32(1), gameHandle()); });
    // Gives the panel time to settle before its button is pressed.
    harness::advance(0.5);
    auto* league = dynamic_cast<LeagueLayer*>(home->getChildByTag(kTagLeagueLayer));
    ASSERT_NE(league, nullptr);
    ASSERT_TRUE(player::pressIn(league, "onQuit"));
    ASSERT_TRUE(player::shown(league->nodeTipCreate));
    // Confirms the blocked state first; without it the check after the error would prove nothing.
    ASSERT_FALSE(league->isAcceptTouch());
    deliver([&] { error(135, 20107); });
    EXPECT_FALSE(player::shown(league->nodeTipCreate));
    EXPECT_TRUE(league->isAcceptTouch());
    EXPECT_EQ(home->lastErrorCode, 135);
    EXPECT_EQ(hud->shineTag(), 1);
}

// The failed request makes the difference here: code 100 for 20107 is just a tip in the earlier
// test, but for the resume request 20004 the reconnect box and a channel log-off follow.
TEST_F(DispatchTest, AFailedResumeShowsTheTipThenTheReconnectFailure) {
    auto* layer = PlatformLayer::create();
    harness::runScene(layer);
    deliver([&] { error(100, 20004); });
    EXPECT_EQ(tipsOn(layer).size(), 1u);
    const auto boxes = engine::LogRecorder::messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "重连失败，请检查网络");
    EXPECT_EQ(boxes[0].title, "连接失败");
    EXPECT_EQ(BIZInterface::getInstance()->logOffs, 1);
}

// All three tips are on the layer at once and are spaced by their delays. Each adds half a second
// to tipDelay: 0.5 + 3 * 0.5 = 2.0, and once that time has passed it is back at 0.5.
TEST_F(DispatchTest, ServerTipsAppearHalfASecondApartAndNeverDuringBattle) {
    auto* layer = PlatformLayer::create();
    harness::runScene(layer);
    deliver([&] {
        push(m_game, 49993, BodyBuilder().i32(1).str("one"), gameHandle());
        push(m_game, 49993, BodyBuilder().i32(2).str("two"), gameHandle());
        push(m_game, 49993, BodyBuilder().i32(9).str("three"), gameHandle());
    });
    EXPECT_EQ(tipsOn(layer).size(), 3u);
    EXPECT_FLOAT_EQ(m_client->tipDelay, 2.0f);
    stepSeconds(2.1);
    EXPECT_FLOAT_EQ(m_client->tipDelay, 0.5f);

    Player::getInstance()->setGameState(kGameStateBattle);
    auto* battle = PlatformLayer::create();
    harness::runScene(battle);
    // Set again after the scene change, so that the battle state surely holds when the push
    // arrives.
    Player::getInstance()->setGameState(kGameStateBattle);
    deliver([&] { push(m_game, 49993, BodyBuilder().i32(1).str("hidden"), gameHandle()); });
    stepSeconds(3);
    EXPECT_TRUE(tipsOn(battle).empty());
    // The tip is discarded and not saved up for after the battle.
    EXPECT_TRUE(PacketServerTip::getInstance()->tips.empty());
}

// What connectFail() does is checked in two settings: true in the home city logs off from the
// channel without a box, and false on the login screen starts one SDK login.
TEST_F(DispatchTest, RefusedRequestLogsOutOfTheChannel) {
    Player::getInstance()->setGameState(kGameStateHometown);
    m_client->connectFail(true);
    EXPECT_EQ(BIZInterface::getInstance()->logOffs, 1);
    EXPECT_TRUE(engine::LogRecorder::messageBoxes().empty());
    Player::getInstance()->setGameState(kGameStateLogin);
    // Emptied so that the login counted below comes from the second call.
    engine::LogRecorder::clear();
    m_client->connectFail(false);
    EXPECT_EQ(sdkLoginsLogged(), 1);
}

}  // namespace
}  // namespace logintest
