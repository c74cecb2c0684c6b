// The transition's return by battle type (the scene switches; the requests are checked on the wire
// by the login-road tests), the test picker's demonstration button and close, and the first-hero
// scene on its shipped layout.
#include <functional>

#include "BattleFixture.h"
#include "Platform/BIZInterface.h"
#include "Process/NewWarrior.h"
#include "Process/TransitionScene.h"
#include "System/Battle/BattleLevel.h"
#include "System/Battle/BattleLoading.h"
#include "System/Campaign/Campaign.h"
#include "System/Campaign/CampaignScene.h"
#include "System/Campaign/SFBScene.h"
#include "System/Hometown/HometownModels.h"
#include "System/Hometown/HometownScene.h"
#include "System/League/LeagueWarLayer.h"
#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/Director.h"
#include "engine/TextLabel.h"
#include "support/PlayerView.h"

namespace battletest {
namespace {

// The screens are layers inside an engine scene, so the first child of the running scene is
// tested, not the scene itself. With no scene, or a scene without children, the answer is false
// and front() is not reached.
template <class T>
bool showing() {
    engine::Scene* s = harness::runningScene();
    return s && s->childrenCount() > 0 && dynamic_cast<T*>(s->getChildren().front()) != nullptr;
}

class TransitionTest : public BattleTest {
protected:
    // The type and firstWon go into the record before changeState, because the transition chooses
    // its way back from them. The game state has to be battle too: in another state the transition
    // stays up, as the last part of the Leave test shows. The step then makes the scene switch
    // visible to showing().
    void close(int type, uint8_t firstWon = 1) {
        Battle* b = Battle::getInstance();
        b->battleType = type;
        b->firstWon = firstWon;
        Player::getInstance()->setGameState(kGameStateBattle);
        b->changeState(kBattleStateClose, nullptr);
        harness::step();
    }
};

TEST_F(TransitionTest, ReturnsAfterAThirdOfASecondByBattleType) {
    struct Case {
        const char* what;
        int type;
        std::function<bool()> arrived;
        int jumpBuilding;
    };
    // Arena and world boss arrive at the same hometown scene as the replay, so only the jump
    // building tells them apart. Types 7 and 12 go home with no building to open.
    const Case cases[] = {
        {"campaign", kBattleTypeCampaign, showing<CampaignScene>, 0},
        {"elite dungeon", kBattleTypeSFB, showing<SFBScene>, 0},
        {"alliance war", kBattleTypeLeagueWar, showing<LeagueWarLayer>, 0},
        {"arena", kBattleTypeArena, showing<HometownScene>, kBuildingTypeArena},
        {"world boss", kBattleTypeWorldBoss, showing<HometownScene>, kBuildingTypeBossWorld},
        {"replay", kBattleTypeReplay, showing<HometownScene>, 0},
        {"type 7", 7, showing<HometownScene>, 0},
        {"type 12", 12, showing<HometownScene>, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The world boss row leaves a jump building behind and the replay row after it expects 0,
        // so each row needs a fresh record and a reset player.
        Battle::destroyInstance();
        resetPlayer();
        close(c.type);
        ASSERT_TRUE(showing<TransitionScene>());
        // Six frames stay short of 0.333 s; the two more below make 8 x 0.042 = 0.336 s, just past
        // it. Another frame length or count could lose one of the two bounds.
        harness::stepDt(0.042, 6);  // 0.252 s after the switch frame
        EXPECT_TRUE(showing<TransitionScene>());
        harness::stepDt(0.042, 2);
        EXPECT_TRUE(c.arrived());
        EXPECT_EQ(Player::getInstance()->jumpBuildingType, c.jumpBuilding);
        EXPECT_EQ(Battle::getInstance()->state, kBattleStateLeave);  // the record was reset
    }
}

// The flag is set to true before each round, so the outcomes are told apart: with firstWon 0 it
// must come back false, with 1 it must still be true.
TEST_F(TransitionTest, CampaignDefeatClearsTheAdvanceFlagAndAWinKeepsIt) {
    for (uint8_t firstWon : {0, 1}) {
        SCOPED_TRACE(firstWon);
        Battle::destroyInstance();
        Campaign::getInstance()->storedAdvance = true;
        close(kBattleTypeCampaign, firstWon);
        harness::advance(0.35);
        EXPECT_TRUE(showing<CampaignScene>());
        EXPECT_EQ(Campaign::getInstance()->storedAdvance, firstWon == 1);
    }
}

TEST_F(TransitionTest, LeaveGoesHomeForAnyTypeAndOutsideTheBattleStateItWaits) {
    Battle* b = Battle::getInstance();
    b->battleType = kBattleTypeCampaign;
    // The result state is written directly, so the leave below is the only state change that runs
    // here. The type is campaign, yet home is expected: unlike close, leave does not follow the
    // type.
    b->state = kBattleStateResult;
    Player::getInstance()->setGameState(kGameStateBattle);
    b->changeState(kBattleStateLeave, nullptr);
    harness::advance(0.4);
    EXPECT_TRUE(showing<HometownScene>());

    Battle::destroyInstance();
    close(kBattleTypeSFB);
    // The game state changes when the transition is already up. 2.0 s is six times the usual wait,
    // and still neither the scene nor the close state may move on.
    Player::getInstance()->setGameState(kGameStateHometown);
    harness::advance(2.0);
    EXPECT_TRUE(showing<TransitionScene>());
    EXPECT_EQ(Battle::getInstance()->state, kBattleStateClose);
}

TEST_F(TransitionTest, PickerDemonstrationButtonLoadsWithoutARequestAndCloseGoesHome) {
    Battle* b = Battle::getInstance();
    b->changeState(kBattleStateTestPicker, nullptr);
    harness::step();
    ASSERT_TRUE(showing<BattleLevel>());
    auto* picker = dynamic_cast<BattleLevel*>(harness::runningScene()->getChildren().front());
    engine::Node* demo = harness::findNode(picker, [](engine::Node* n) {
        return dynamic_cast<engine::Button*>(n) && n->getTag() == -1;
    });
    ASSERT_NE(demo, nullptr);
    engine::LogRecorder::clear();
    EXPECT_TRUE(player::touch(demo));
    harness::step();
    // The loading was asked for and shown. It goes on by itself (here, with no Java side to grant
    // storage for the packages it unpacks, to the close), so the request is read from the log.
    auto logged = [](const std::string& text) {
        // Whole lines are compared, so a line such as "Battle: state 20" would not count as state
        // 2.
        for (const std::string& line : engine::LogRecorder::logLines())
            if (line == text) return true;
        return false;
    };
    EXPECT_TRUE(logged("Battle: state 2"));
    EXPECT_TRUE(logged("scene: BattleLoading"));
    EXPECT_EQ(b->ownCapacity, 3);
    EXPECT_EQ(b->fireCount, 10);

    // Close from a fresh picker: the transition is reached in the battle state and goes home.
    Battle::destroyInstance();
    resetPlayer();
    Battle::getInstance()->changeState(kBattleStateTestPicker, nullptr);
    harness::step();
    picker = dynamic_cast<BattleLevel*>(harness::runningScene()->getChildren().front());
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(player::press("onClose"));
    harness::advance(0.4);
    EXPECT_TRUE(showing<HometownScene>());
}

class NewWarriorTest : public BattleTest {
protected:
    // A scene is run first so that replaceScene has something to replace, and the step carries the
    // switch out. The result is null when no NewWarrior is found, so callers assert it before use.
    NewWarrior* open() {
        harness::runScene();
        engine::Director::getInstance()->replaceScene(NewWarrior::scene());
        harness::step();
        return harness::byType<NewWarrior>(harness::runningScene());
    }
};

// Children 1 to 3 of the layer are the professions. In each, child 0 is the highlight, child 1 the
// mark whose position the figure takes and child 2 the figure; the highlight's own child 1 holds
// the hero's name. The tests below rely on the same tags.
TEST_F(NewWarriorTest, FiguresAtTheirMarksProfessionOneSelectedAndItsBars) {
    NewWarrior* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Player::getInstance()->gameState, kGameStateNewWarrior);
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        engine::Node* node = w->getChildByTag(p);
        ASSERT_NE(node, nullptr);
        auto* figure = dynamic_cast<JActor*>(node->getChildByTag(2));
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->getPosition(), node->getChildByTag(1)->getPosition());
        EXPECT_EQ(player::shown(node->getChildByTag(0)), p == 1);
    }
    EXPECT_EQ(player::shownText(w->getChildByTag(1)->getChildByTag(0)->getChildByTag(1)), "赵云");
    EXPECT_EQ(w->currentProfession(), 1);
    EXPECT_EQ(w->chosenHeroId(), 10001);
    EXPECT_EQ(player::shownText(w->ttfProf), "战士");
    // Health "{80,100}": a bar at 0.8 and the label 80.
    EXPECT_FLOAT_EQ(w->nodeProp->getChildByTag(0)->getScaleX(), 0.8f);
    EXPECT_EQ(player::shownText(w->nodeProp->getChildByTag(10)), "80");
}

TEST_F(NewWarriorTest, AnotherProfessionSwitchesHighlightBarsTextsAndPlaysItsSoundOnce) {
    NewWarrior* w = open();
    ASSERT_NE(w, nullptr);
    // Cleared once the scene is open, so the counts below hold only sounds caused by the touches.
    engine::AudioPlayer::getInstance()->clearCalls();
    EXPECT_TRUE(player::touch(w->getChildByTag(2)));
    EXPECT_EQ(w->currentProfession(), 2);
    EXPECT_FALSE(player::shown(w->getChildByTag(1)->getChildByTag(0)));
    EXPECT_TRUE(player::shown(w->getChildByTag(2)->getChildByTag(0)));
    EXPECT_EQ(player::shownText(w->ttfProf), "射手");
    EXPECT_EQ(w->chosenHeroId(), 10002);
    // Health "{50,100}": half a bar and "50".
    EXPECT_FLOAT_EQ(w->nodeProp->getChildByTag(0)->getScaleX(), 0.5f);
    EXPECT_EQ(player::shownText(w->nodeProp->getChildByTag(10)), "50");
    EXPECT_EQ(effectsPlayed("sound_s_10011.wav"), 1);
    EXPECT_TRUE(player::touch(w->getChildByTag(2)));  // the current one: nothing
    EXPECT_EQ(effectsPlayed("sound_s_10011.wav"), 1);
    EXPECT_TRUE(player::touch(w->getChildByTag(1)));
    EXPECT_EQ(effectsPlayed("sound_h_10001.wav"), 1);
}

TEST_F(NewWarriorTest, LowMemoryDevicesShowStillPicturesAndNoSkillAnimation) {
    // The device type must be set before open(), since the figures are built with the scene.
    PlatformServices::setDeviceType(8);  // memory level 2
    NewWarrior* w = open();
    ASSERT_NE(w, nullptr);
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        engine::Node* figure = w->getChildByTag(p)->getChildByTag(2);
        ASSERT_NE(figure, nullptr);
        // A plain sprite takes the animated figure's place, and the same picture serves all three
        // professions.
        EXPECT_EQ(dynamic_cast<JActor*>(figure), nullptr);
        EXPECT_EQ(dynamic_cast<engine::Sprite*>(figure)->displayedFrameName(), "pre_10002.png");
    }
    EXPECT_TRUE(player::touch(w->getChildByTag(3)));
    EXPECT_EQ(w->currentProfession(), 3);
}

TEST_F(NewWarriorTest, ProfessionOnePlaysItsSkillOnNormalDevices) {
    NewWarrior* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(player::touch(w->getChildByTag(3)));
    auto* figure = dynamic_cast<JActor*>(w->getChildByTag(3)->getChildByTag(2));
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->getCurrentAnimation(), "skill_normal");
}

TEST_F(NewWarriorTest, AttributesThatAreNotPointsGiveEmptyBars) {
    // The table is written before open() because the bars are filled from it on opening. Health is
    // no point at all, so its bar and label read 0. Attack is {5,0}: 5 divided by the maximum 0
    // has no usable scale, and the bar is expected at 0.
    temp().write("writable/default_hero_c.xml",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><default_hero>"
                 "<item><id>10001</id><name>A</name><career>1</career><health>高</health><attack>{5,0}</attack>"
                 "<des>d</des><resource>10001</resource></item></default_hero></config>\n");
    NewWarrior* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->nodeProp->getChildByTag(0)->getScaleX(), 0.f);
    EXPECT_EQ(player::shownText(w->nodeProp->getChildByTag(10)), "0");
    EXPECT_FLOAT_EQ(w->nodeProp->getChildByTag(1)->getScaleX(), 0.f);  // a maximum of 0
    // Professions 2 and 3 have no rows: no figures, and the scene still works.
    EXPECT_EQ(w->getChildByTag(2)->getChildByTag(2), nullptr);
}

}  // namespace
}  // namespace battletest
