// The battle screens' requests on a real connection: the picker's battle button, the transition's
// requests by battle type and the first hero's confirm.
#include <filesystem>
#include <functional>

#include "Config/ConfigTable.h"
#include "LoginFixture.h"
#include "Process/NewWarrior.h"
#include "Process/TransitionScene.h"
#include "System/Area/AreaNew.h"
#include "System/Battle/Battle.h"
#include "System/Battle/BattleLevel.h"
#include "System/League/LeagueWarLayer.h"
#include "System/Player/Player.h"
#include "System/UgCity/UgCityInfo.h"
#include "engine/AudioPlayer.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "support/PlayerView.h"
#include "support/Shipped.h"

namespace logintest {
namespace {

// Fixture for tests that drive real scenes and read what reaches the game connection. Battle and
// the configuration tables are global, so TearDown destroys them and clears the player id to keep
// one test's values out of the next.
class BattleRoad : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->addSearchPath(GAME_RESOURCES_DIR);
        // The first-hero scene reads the tables from the writable directory.
        shipped::copyAllTables(files->getWritablePath());
        Battle::destroyInstance();
        // This id is the first value in the body of the first hero's confirm, checked in the last
        // test.
        Player::getInstance()->playerId = 6001;
        connectToGame();
    }
    void TearDown() override {
        configregistry::destroyAll();
        Battle::destroyInstance();
        Player::getInstance()->playerId = 0;
        LoginTest::TearDown();
    }
    // Gives the first child of the running scene without stepping a frame, unlike a scene request,
    // which needs harness::step() first. It is null when there is no scene or no child.
    engine::Node* front() {
        engine::Scene* s = engine::Director::getInstance()->getRunningScene();
        return s && s->childrenCount() ? s->getChildren().front() : nullptr;
    }
};

TEST_F(BattleRoad, PickerButtonSendsTheBattleRequestAndStays) {
    Battle::getInstance()->changeState(kBattleStateTestPicker, nullptr);
    harness::step();
    auto* picker = dynamic_cast<BattleLevel*>(front());
    ASSERT_NE(picker, nullptr);
    // The buttons are told apart by their tag, and the tag becomes the second value of the
    // request: tag 5 gives 01 00 05 00.
    engine::Node* five = harness::findNode(picker, [](engine::Node* n) {
        return dynamic_cast<engine::Button*>(n) && n->getTag() == 5;
    });
    ASSERT_NE(five, nullptr);
    EXPECT_TRUE(player::touch(five));
    ASSERT_TRUE(waitUntil([&] { return !framesOf(m_game, 20401).empty(); }));
    expectFrame(framesOf(m_game, 20401).front(), 20401, {0x01, 0x00, 0x05, 0x00});
    harness::step();
    // The tap sends a request and nothing else. After another frame the picker must still be the
    // layer on show.
    EXPECT_EQ(front(), picker);
}

TEST_F(BattleRoad, PickerDemonstrationButtonSendsNothing) {
    Battle::getInstance()->changeState(kBattleStateTestPicker, nullptr);
    harness::step();
    auto* picker = dynamic_cast<BattleLevel*>(front());
    ASSERT_NE(picker, nullptr);
    // The demonstration button has tag -1. Its tap moves the battle to loading directly, without
    // asking the server for a battle.
    engine::Node* demo = harness::findNode(picker, [](engine::Node* n) {
        return dynamic_cast<engine::Button*>(n) && n->getTag() == -1;
    });
    ASSERT_NE(demo, nullptr);
    EXPECT_TRUE(player::touch(demo));
    EXPECT_EQ(Battle::getInstance()->state, kBattleStateLoading);
    // The marker comes after anything the tap could have sent.
    sendMarker(m_game);
    EXPECT_TRUE(framesOf(m_game, 20401).empty());
}

TEST_F(BattleRoad, TransitionRequestsByBattleType) {
    // These three values become the body of the mine page request, in the order 2, 7, 3. The
    // spirit and mine battles both use it.
    AreaNew::getInstance()->kind = 2;
    AreaNew::getInstance()->area = 7;
    AreaNew::getInstance()->page = 3;
    // The request for the underground city carries the slot's content, 41, and not the slot's
    // index.
    UgCityInfo::getInstance()->slots[2] = 41;
    struct Case {
        const char* what;
        int type;
        uint16_t id;
        Bytes body;
    };
    const Case cases[] = {
        {"against", kBattleTypeAgainst, 20508, BodyBuilder().i32(0).bytes()},
        {"spirit", kBattleTypeSpirit, 20511, BodyBuilder().i32(2).i32(7).i32(3).bytes()},
        {"mine", kBattleTypeMine, 20511, BodyBuilder().i32(2).i32(7).i32(3).bytes()},
        {"team dungeon", kBattleTypeMFB, 22001, {}},
        {"alliance war", kBattleTypeLeagueWar, 22602, {}},
        {"underground city", kBattleTypeUgCity, 23303, BodyBuilder().i32(41).bytes()},
    };
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Spirit and mine share the id 20511, so a frame from the earlier row is already there
        // when the later one runs. Comparing with the count beforehand makes each row wait for a
        // frame of its own.
        const size_t before = framesOf(m_game, c.id).size();
        Battle* b = Battle::getInstance();
        b->battleType = c.type;
        Player::getInstance()->setGameState(kGameStateBattle);
        b->changeState(kBattleStateClose, nullptr);
        harness::step();
        ASSERT_NE(dynamic_cast<TransitionScene*>(front()), nullptr);
        // Gives the transition scene time to run before its request is awaited; up to here the
        // scene has just been shown.
        stepSeconds(0.35);
        ASSERT_TRUE(waitUntil([&] { return framesOf(m_game, c.id).size() > before; }));
        expectFrame(framesOf(m_game, c.id).back(), c.id, c.body);
        // The alliance war is the one row also checked for the layer that follows the request.
        if (c.type == kBattleTypeLeagueWar) {
            harness::step();
            EXPECT_NE(dynamic_cast<LeagueWarLayer*>(front()), nullptr);
        }
        ++sent;
    }
    // A failed ASSERT leaves the test at once, so reaching this line with the full count means
    // that no row was skipped.
    EXPECT_EQ(sent, std::size(cases));
}

TEST_F(BattleRoad, FirstHeroConfirmStopsTheMusicAndSendsTheChosenHero) {
    // Music has to be playing first, otherwise the check that the confirm stops it would pass
    // without any effect.
    engine::AudioPlayer::getInstance()->playBackgroundMusic("sound_10008.mp3", true);
    engine::Director::getInstance()->replaceScene(NewWarrior::scene());
    harness::step();
    auto* w = dynamic_cast<NewWarrior*>(front());
    ASSERT_NE(w, nullptr);
    // Choosing 3 is expected to give hero 10003, which must then appear in three places: the
    // scene's chosen hero, the request after the player id 6001, and the player's head hero.
    w->setCurrProf(3);
    ASSERT_TRUE(player::press("onEnterGame"));
    EXPECT_FALSE(engine::AudioPlayer::getInstance()->isBackgroundMusicPlaying());
    EXPECT_TRUE(w->isLoadingShown());
    ASSERT_TRUE(waitUntil([&] { return !framesOf(m_game, 20002).empty(); }));
    EXPECT_EQ(w->chosenHeroId(), 10003);
    expectFrame(framesOf(m_game, 20002).front(), 20002, BodyBuilder().i32(6001).i32(10003).bytes());
    EXPECT_EQ(Player::getInstance()->headHeroId, w->chosenHeroId());
}

}  // namespace
}  // namespace logintest
