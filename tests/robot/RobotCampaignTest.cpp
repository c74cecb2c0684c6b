// The campaign cycles against the scripted game server: the robot opens the campaigns, the map's
// button, the stage and its battle; the test plays the battle the server would send; the loss
// counter and its stops.
#include <string>
#include <vector>

#include "Platform/LabelEffects.h"
#include "Platform/FloatingTip.h"
#include "RobotFixture.h"
#include "System/Battle/Battle.h"
#include "System/Battle/BattleScene.h"
#include "System/Campaign/Campaign.h"
#include "System/Campaign/CampaignScene.h"
#include "System/Campaign/LevelChoose.h"
#include "System/Player/Item.h"
#include "System/Player/Player.h"
#include "engine/Director.h"
#include "support/PlayerView.h"

namespace robottest {
namespace {

using testpeer::ScriptedPeer;

std::string stageRow(int stage) {
    return "<item><battleId>1</battleId><scenarioId>" + std::to_string(stage) + "</scenarioId><name>关" +
           std::to_string(stage) +
           "</name><physical>5</physical><story>battle_story_1</story><dialogB>1</dialogB><dialogM>2</dialogM>"
           "<dialogE>3</dialogE><plistBg>bg_1</plistBg><scene>bg_1.png</scene><plist>stage</plist>"
           "<icon>stage_1.png</icon><battle_sound>bgm_1.mp3</battle_sound><story_sound>story_1.mp3</story_sound>"
           "</item>";
}

class RobotCampaignTest : public RobotTest {
protected:
    static constexpr int32_t kRival = 9100;

    void SetUp() override {
        RobotTest::SetUp();
        Campaign::destroyInstance();
        Battle::destroyInstance();
        temp().write("writable/scenario_c.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><scenario>" +
                                                    stageRow(101) + stageRow(102) + stageRow(103) +
                                                    "</scenario></config>\n");
        temp().write("writable/battle_c.xml",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><battle><item><id>1</id><name>黄巾之乱</name>"
                     "</item></battle></config>\n");
        // The server: campaign 1 with stage 101 cleared and 102 open; each stage's detail.
        m_game.onFrame(21008, [this](ScriptedPeer& p, const ReceivedFrame&) {
            BodyBuilder b;
            b.i32(1).i32(1).i32(1).i32(-1).i32(2).i32(101).i32(2).i32(102).i32(1);
            p.send(41010, b, gameHandle());
        });
        m_game.onFrame(21002, [this](ScriptedPeer& p, const ReceivedFrame&) {
            BodyBuilder b;
            b.i32(1).i32(0).i32(3).i32(0).i32(2).i32(101).i32(2).i32(3).i32(102).i32(1).i32(0);
            p.send(41002, b, gameHandle());
        });
        m_game.onFrame(21005, [this](ScriptedPeer& p, const ReceivedFrame& f) {
            const int32_t stage = static_cast<int32_t>(f.body[4] | f.body[5] << 8 | f.body[6] << 16 | f.body[7] << 24);
            BodyBuilder b;
            b.i32(1).i32(stage).i32(6).i32(0).i32(0).i32(1).i32(0).i32(0).i32(4321).i32(0).i32(0).i32(0).i32(0);
            b.i32(0);
            p.send(41005, b, gameHandle());
        });
        stockForBattles();
    }
    void TearDown() override {
        Battle::destroyInstance();
        Campaign::destroyInstance();
        RobotTest::TearDown();
    }

    size_t sent(uint16_t id) const { return framesOf(m_game, id).size(); }

    // Plays the battle the server would send for the robot's request: one fighter a side, no fires,
    // the result as given.
    void fight(bool won, int32_t ownPower, int32_t enemyPower) {
        Battle* b = Battle::getInstance();
        b->initWarrior(1, 1);
        S_BattleWarrior own;
        own.heroId = 10004;
        own.seat = 5;
        own.hp = own.maxHp = 500;
        own.level = 7;
        S_BattleWarrior enemy = own;
        enemy.heroId = 10007;
        b->addWarrior(true, own);
        b->addWarrior(false, enemy);
        b->initFireData(0);
        b->firstId = kPlayer;
        b->secondId = kRival;
        b->firstWon = won ? 1 : 0;
        Player::getInstance()->setGameState(kGameStateBattle);
        b->changeState(kBattleStateScene, nullptr);
        harness::step();
        b->ownPower = ownPower;
        b->enemyPower = enemyPower;
    }

    // Runs the robot until it asked for the next battle; false when it did not.
    bool untilBattleRequested() {
        const size_t before = sent(21003);
        return pumpUntil([&] { return sent(21003) > before || !Robot::getInstance()->ticking(); }) &&
               sent(21003) > before;
    }
    // Runs the robot through the battle until it left it (or stopped).
    bool untilBattleLeft() {
        return pumpUntil([&] {
            return !Robot::getInstance()->ticking() ||
                   (Robot::getInstance()->step() >= 6 && Player::getInstance()->gameState != kGameStateBattle);
        });
    }

    void start() {
        openHome();
        settle();
        newFrames();
        Robot::getInstance()->doTest(kRobotTestCampaign);
    }
};

TEST_F(RobotCampaignTest, OneCycleWalksTheRealScreensAgainstTheServer) {
    start();
    ASSERT_TRUE(untilBattleRequested());
    // In order: the campaigns, the strategies and the stage detail of the selected stage, the battle.
    std::vector<uint16_t> road;
    for (const ReceivedFrame& f : m_game.frames())
        if (f.header.id == 21008 || f.header.id == 22401 || f.header.id == 21005 || f.header.id == 21003)
            road.push_back(f.header.id);
    EXPECT_EQ(road, (std::vector<uint16_t>{21008, 22401, 21005, 21003}));
    expectFrame(framesOf(m_game, 21005)[0], 21005, BodyBuilder().i32(1).i32(102).bytes());
    EXPECT_EQ(Robot::getInstance()->cycles(), 1);
    EXPECT_TRUE(boxes().empty()) << "resources and items suffice: no box";

    fight(true, 900, 800);
    auto* battle = harness::byType<BattleScene>(harness::runningScene());
    ASSERT_NE(battle, nullptr);
    // The speed button: below the speed-up's level it explains itself on the battle screen.
    ASSERT_TRUE(pumpUntil([&] { return Robot::getInstance()->step() == 5; }));
    EXPECT_FALSE(tipsOn(battle).empty());
    ASSERT_TRUE(untilBattleLeft());
    EXPECT_TRUE(Robot::getInstance()->ticking());
    EXPECT_EQ(Robot::lossCount, 0);
    // Back on the campaign map the next cycle begins with the same stage.
    ASSERT_TRUE(untilBattleRequested());
    EXPECT_EQ(Robot::getInstance()->cycles(), 2);
    expectFrame(framesOf(m_game, 21005).back(), 21005, BodyBuilder().i32(1).i32(102).bytes());
}

TEST_F(RobotCampaignTest, TheCycleTextFloatsOverTheRunningScene) {
    start();
    ASSERT_TRUE(pumpUntil([&] { return Robot::getInstance()->cycles() == 1; }));
    // Held here: the next tick's battle would take the scene away with the tip.
    Robot::getInstance()->stopTest();
    engine::Scene* scene = harness::runningScene();
    LabelEffects* tip = nullptr;
    // Found by its text while it waits, unshown, for its delay; what it shows is checked once shown.
    for (engine::Node* n : scene->getChildren())
        if (n->getTag() == kTagFlyTip && harness::textOf(n) == "自动闯关【第 1 轮】") tip = dynamic_cast<LabelEffects*>(n);
    ASSERT_NE(tip, nullptr);
    EXPECT_FLOAT_EQ(tip->getPosition().x, 480.f);
    EXPECT_NEAR(tip->getPosition().y, 426.67f, 0.01f);
    EXPECT_EQ(tip->getColor(), (engine::Color3B{255, 127, 0}));
    EXPECT_FALSE(player::shown(tip)) << "held back for its delay";
    stepSeconds(1.05);
    EXPECT_EQ(player::shownText(tip), "自动闯关【第 1 轮】");
}

// Battle results in a row and what they leave: the counter, or the stop with its box.
TEST_F(RobotCampaignTest, LossCounterAndStops) {
    struct Fight {
        bool won;
        int32_t enemyPower;  // against 1000 own
    };
    struct Case {
        const char* what;
        std::vector<Fight> battles;
        int losses;
        const char* box;  // null: still running
    };
    const Case cases[] = {
        {"two losses then a win", {{false, 1000}, {false, 1000}, {true, 1000}}, 0, nullptr},
        {"a third loss in a row", {{false, 1000}, {false, 1000}, {false, 1000}}, 3, "连败3次！！！机器人看不下去了"},
        {"an enemy 10001 stronger", {{false, 11001}}, 0, "实力悬殊！！！机器人看不下去了"},
        {"an enemy exactly 10000 stronger is only a loss", {{false, 11000}}, 1, nullptr},
        {"a win against a far stronger enemy", {{true, 50000}}, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Robot::lossCount = 0;
        engine::LogRecorder::clear();
        Campaign::destroyInstance();
        start();
        for (const Fight& b : c.battles) {
            ASSERT_TRUE(untilBattleRequested());
            fight(b.won, 1000, b.enemyPower);
            ASSERT_TRUE(untilBattleLeft());
        }
        EXPECT_EQ(Robot::lossCount, c.losses);
        if (c.box) {
            EXPECT_FALSE(Robot::getInstance()->ticking());
            EXPECT_EQ(Robot::getInstance()->kind(), kRobotTestStop);
            ASSERT_EQ(boxes().size(), 1u);
            EXPECT_EQ(boxes()[0].text, c.box);
            EXPECT_EQ(boxes()[0].title, "OMG");
            EXPECT_EQ(Battle::getInstance()->state, kBattleStateResult) << "a stopped robot leaves the result as it is";
        } else {
            EXPECT_TRUE(Robot::getInstance()->ticking());
            EXPECT_TRUE(boxes().empty());
        }
        Robot::getInstance()->stopTest();
    }
}

TEST_F(RobotCampaignTest, AnEmptyStaminaWithoutTheItemAsksOnceThenWaitsUntilThePackageHoldsIt) {
    Player* p = Player::getInstance();
    p->stamina = 0;
    p->clearPackage();
    p->pushItem(std::make_unique<Item>(2, kRobotItemBlood, 3, 0), 2);
    start();
    ASSERT_TRUE(pumpUntil([&] { return Robot::getInstance()->step() == 2 && !boxes().empty(); }));
    tick(3);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "请准备物品供自动使用\n【体力丹】");
    EXPECT_EQ(Robot::getInstance()->step(), 2);
    EXPECT_EQ(Robot::getInstance()->cycles(), 0) << "no cycle starts while it waits";
    sendMarker(m_game);
    EXPECT_TRUE(framesOf(m_game, 20604).empty());
    EXPECT_TRUE(framesOf(m_game, 21005).empty());
    // The item arrives: it is used on the next tick (one), the stage follows once stamina is there.
    p->pushItem(std::make_unique<Item>(4, kRobotItemPower, 2, 0), 4);
    ASSERT_TRUE(pumpUntil([&] { return !framesOf(m_game, 20604).empty(); }));
    p->stamina = 50;
    ASSERT_TRUE(pumpUntil([&] { return !framesOf(m_game, 21005).empty(); }));
    EXPECT_EQ(framesOf(m_game, 20604).size(), 1u);
    EXPECT_EQ(boxes().size(), 1u);
}

}  // namespace
}  // namespace robottest
