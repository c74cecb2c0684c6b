// The playback scene on its shipped layout: actors at their places, the fire timing, the speed and
// skip controls, the hero card and the bad records it must survive.
#include <cstdio>

#include "BattleFixture.h"
#include "Platform/FloatingTip.h"
#include "Platform/ScrollViewTouchRule.h"
#include "System/Battle/BattleOverLayer.h"
#include "System/Battle/BattleScene.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/TextLabel.h"
#include "support/PlayerView.h"

namespace battletest {
namespace {

// Builds battles from hand-made records and plays them frame by frame. The tests set the player's
// and the battle's own fields first, then call play(), which fills the Battle singleton and opens
// the scene. Actors are found by tag: 20 plus the node index for the own side, 50 plus the index
// for the enemy, so seat 5 (index 4) is 24 or 54.
class BattleSceneTest : public BattleTest {
protected:
    // The speed lives in the shared director, so a test that ends at double speed would hand it on
    // to the next one.
    void TearDown() override {
        DirectorSpeed::setSpeed(1.f);
        BattleTest::TearDown();
    }
    // A fighter at full health: the same value goes in as current and as highest health. Tests
    // that need the two to differ change the record afterwards.
    static S_BattleWarrior fighter(int16_t hero, int16_t seat, int32_t hp = 500, int16_t level = 7) {
        S_BattleWarrior w;
        w.heroId = hero;
        w.seat = seat;
        w.hp = w.maxHp = hp;
        w.level = level;
        return w;
    }
    // A record of one fighter a side and the given fires; then the playback scene.
    BattleScene* play(std::vector<S_BattleWarrior> own, std::vector<S_BattleWarrior> enemy,
                      const std::vector<S_BattleFire>& fires) {
        // The counts are announced before the records are added, for the fighters as for the
        // fires. Battle is a singleton, so a test that plays several battles destroys the instance
        // before each one.
        Battle* b = Battle::getInstance();
        b->initWarrior(static_cast<int>(own.size()), static_cast<int>(enemy.size()));
        for (const auto& w : own) b->addWarrior(true, w);
        for (const auto& w : enemy) b->addWarrior(false, w);
        b->initFireData(static_cast<int>(fires.size()));
        for (const auto& f : fires) b->addFireData(f);
        return start();
    }
    // Steps one frame, so that the scene is entered when this returns. That frame counts in the
    // tests' timing: six further steps of 0.065 s make 0.455 s, not 0.39 s. The result is null
    // when no battle scene is running, which is why callers assert on it.
    BattleScene* start() {
        Battle::getInstance()->changeState(kBattleStateScene, nullptr);
        harness::step();
        return scene();
    }
    static BattleScene* scene() {
        engine::Scene* running = harness::runningScene();
        return running ? harness::byType<BattleScene>(running) : nullptr;
    }
    // One attack on one target. targetHp is the health the target is left with, recorded apart
    // from the damage and not worked out from it: a fighter of 500 hit with (300, 200) ends at
    // 300. The attacker's own health after the fire is fixed at 500 here.
    static S_BattleFire fire(bool own, int16_t seat, bool targetOwn, int16_t targetSeat, int32_t targetHp,
                             int32_t damage, bool critical = false) {
        S_BattleFire f;
        f.round = 1;
        f.ownSide = own;
        f.seat = seat;
        f.hp = 500;
        S_FireTarget t;
        t.ownSide = targetOwn;
        t.seat = targetSeat;
        t.hp = targetHp;
        t.damage = damage;
        t.critical = critical;
        f.targets.push_back(t);
        return f;
    }
    // Texts of the flying tips below the node, in the order found. A node that carries the tag but
    // yields no text is left out.
    static std::vector<std::string> tips(engine::Node* root) {
        std::vector<std::string> out;
        for (engine::Node* n : harness::findAll(root, [](engine::Node* c) { return c->getTag() == kTagFlyTip; })) {
            std::string t;
            if (n->nodeText(t)) out.push_back(t);
        }
        return out;
    }
    // Seconds until the battle reaches the state, stepping frames; -1 when it does not.
    static double secondsUntil(E_BattleState state, double limit = 60) {
        // Counts playback time, not real time: each frame adds its interval times the time scale.
        // At double speed that is 0.0325 * 2 = 0.065 s, the same as a frame at normal speed. A
        // state already reached gives 0, so callers test for at least 0.
        double t = 0;
        while (t < limit) {
            if (Battle::getInstance()->state == state) return t;
            // Read before the step, because the step may change the interval, as reaching the
            // result does.
            const double dt = harness::director()->getAnimationInterval();
            harness::step();
            t += dt * harness::director()->getTimeScale();
        }
        return -1;
    }
};

TEST_F(BattleSceneTest, SeatsMapToNodeIndexesAndDrawOrders) {
    // Seats 1 to 9 run across the columns while indexes run down them: index = (seat - 1) % 3 * 3
    // + (seat - 1) / 3. Seat 6 gives 2 * 3 + 1 = 7. The seats on either side of the range, 0 and
    // 10, give -1.
    const int index[] = {-1, 0, 3, 6, 1, 4, 7, 2, 5, 8, -1};
    // Each column (index / 3) adds 9 and each place within it takes off 3, starting from 7: index
    // 5 is 7 + 9 - 6 = 10. Columns therefore never interleave.
    const int order[] = {7, 4, 1, 16, 13, 10, 25, 22, 19};
    for (int seat = 0; seat <= 10; ++seat) EXPECT_EQ(BattleScene::nodeIndexBySeat(seat), index[seat]) << seat;
    for (int i = 0; i < 9; ++i) EXPECT_EQ(BattleScene::savedOrderByIndex(i), order[i]) << i;
}

TEST_F(BattleSceneTest, DemonstrationBattleBuildsItsActorsAndPlaysToTheResult) {
    Battle* b = Battle::getInstance();
    // Fills the battle with its built-in demonstration records, so the scene is opened with
    // start() and not with play().
    b->initOffline();
    BattleScene* s = start();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(b->state, kBattleStateFight);
    // Playback runs at 0.065 s a frame; the result, checked at the end, puts the interval at
    // 0.042.
    EXPECT_DOUBLE_EQ(harness::director()->getAnimationInterval(), 0.065);
    struct Place {
        int tag;
        int z;
        const char* name;
    };
    // 10017 at seat 2, 10002 at seat 1, 10004 at seat 5; 10007 at the enemy's seat 5.
    const Place places[] = {{23, 16, "Lv10孙尚香"}, {20, 7, "Lv10黄忠"}, {24, 13, "Lv10关羽"}, {54, 13, "Lv10张飞"}};
    // The last digit of a tag is the node index, which also picks the place node the actor must
    // stand on: 23 belongs to child 3 of the own side's places. Draw orders follow the same index
    // on both sides, hence 13 for 24 and for 54.
    for (const Place& p : places) {
        SCOPED_TRACE(p.tag);
        auto* a = dynamic_cast<JActor*>(s->getChildByTag(p.tag));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->getZOrder(), p.z);
        EXPECT_EQ(a->getNickName(), p.name);
        EXPECT_EQ(a->getPosition(), (p.tag < 50 ? s->nodeHero : s->nodeEnemy)->childAt(p.tag % 10)->getPosition());
    }
    EXPECT_TRUE(dynamic_cast<JActor*>(s->getChildByTag(54))->getNeedFlipX());
    EXPECT_EQ(b->ownMaxHealth, 6000);
    EXPECT_EQ(player::shownText(s->nodeRound->getChildByTag(1)), std::to_string(b->rounds));
    EXPECT_GE(secondsUntil(kBattleStateResult), 0);
    EXPECT_NE(dynamic_cast<BattleOverLayer*>(s->getChildByTag(1004)), nullptr);
    EXPECT_DOUBLE_EQ(harness::director()->getAnimationInterval(), 0.042);
}

TEST_F(BattleSceneTest, FirstFireHalfASecondAfterDisplayAndTheResultOneSecondAfterTheLast) {
    // A ranged attacker: its fire is over with its animation; then 0.6 s to the (absent) next fire.
    BattleScene* s = play({fighter(10017, 1)}, {fighter(10007, 1)}, {fire(true, 1, false, 1, 300, 200)});
    ASSERT_NE(s, nullptr);
    auto* attacker = dynamic_cast<JActor*>(s->getChildByTag(20));
    ASSERT_NE(attacker, nullptr);
    harness::stepDt(0.065, 6);  // 0.455 s, with the frame that entered the scene
    EXPECT_EQ(attacker->getCurrentAnimation(), "stand");
    harness::stepDt(0.065, 1);  // 0.52 s
    EXPECT_EQ(attacker->getCurrentAnimation(), "attack_normal");
    // The attack is 8 frames, over once the count has passed them (two more); then 1.0 s.
    const double t = secondsUntil(kBattleStateResult);
    // Ten frames of 0.065 s and the last second make 1.65 s. The two frames of tolerance allow for
    // waits that can end only on a frame.
    EXPECT_NEAR(t, 10 * 0.065 + 1.0, 2 * 0.065);
    // The target shows the health the record names for it, 300.
    EXPECT_EQ(dynamic_cast<JActor*>(s->getChildByTag(50))->hp, 300);
}

TEST_F(BattleSceneTest, NextFireDelayByHowTheFireIsPlayed) {
    struct Case {
        const char* what;
        int16_t hero;
        bool critical;
        float delay;
    } cases[] = {{"melee", 10004, false, 0.1f}, {"melee critical", 10004, true, 0.5f}, {"ranged", 10017, false, 0.6f},
                 {"ranged critical", 10017, true, 0.6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case from an empty battle, so a delay left by the case before cannot pass
        // for this one's.
        Battle::destroyInstance();
        play({fighter(c.hero, 5)}, {fighter(10007, 5)}, {fire(true, 5, false, 5, 400, 100, c.critical)});
        // With the entering frame this is 9 * 0.065 = 0.585 s, just past the first fire at 0.5 s.
        // The delay is already set when the fire starts, before its animation is over.
        harness::stepDt(0.065, 8);
        EXPECT_FLOAT_EQ(Battle::getInstance()->nextFireDelay, c.delay);
    }
}

TEST_F(BattleSceneTest, NoFiresGoesToTheResultOneAndAHalfSecondsAfterDisplay) {
    play({fighter(10004, 5)}, {fighter(10007, 5)}, {});
    const double t = secondsUntil(kBattleStateResult);
    // The tolerance is a little over one frame of 0.065 s.
    EXPECT_NEAR(t, 1.5, 0.07);
}

TEST_F(BattleSceneTest, BadSeatsEndThePlaybackWithTheDataErrorTip) {
    // The nearest values outside the valid seats 1 to 9.
    for (int16_t seat : {0, 10}) {
        SCOPED_TRACE(seat);
        Battle::destroyInstance();
        BattleScene* s = play({fighter(10004, seat)}, {fighter(10007, 5)}, {fire(true, 1, false, 5, 0, 500)});
        ASSERT_NE(s, nullptr);
        // The error shows up on entering the scene, before the fire is due, and exactly one tip is
        // raised for it.
        EXPECT_EQ(tips(s), std::vector<std::string>{"战斗数据错误"});
        EXPECT_NEAR(secondsUntil(kBattleStateResult), 0.5, 0.07);
    }
}

TEST_F(BattleSceneTest, AFireNamingAMissingAttackerEndsThePlayback) {
    // The fighters themselves are in order, so the scene builds; only the fire names seat 9, where
    // nobody stands. The error can therefore appear no sooner than the fire is due, which is what
    // the eight steps wait for.
    BattleScene* s = play({fighter(10004, 5)}, {fighter(10007, 5)}, {fire(true, 9, false, 5, 0, 500)});
    ASSERT_NE(s, nullptr);
    harness::stepDt(0.065, 8);
    EXPECT_EQ(tips(s), std::vector<std::string>{"战斗数据错误"});
    EXPECT_GE(secondsUntil(kBattleStateResult, 1.0), 0);
}

TEST_F(BattleSceneTest, UnknownHeroStopsItsSideOnly) {
    // The own side is built in the order of its records. Seat 1 (tag 20) comes before the unknown
    // hero and stands; seat 3 (tag 26) comes after it and is missing, although hero 10007 is
    // known. The enemy side is built regardless.
    BattleScene* s = play({fighter(10004, 1), fighter(9999, 2), fighter(10007, 3)}, {fighter(10007, 5)}, {});
    ASSERT_NE(s, nullptr);
    EXPECT_NE(s->getChildByTag(20), nullptr);
    EXPECT_EQ(s->getChildByTag(23), nullptr);
    EXPECT_EQ(s->getChildByTag(26), nullptr);
    EXPECT_NE(s->getChildByTag(54), nullptr);
}

// One player set-up with the highest speed it allows and the tips that a single tap on the speed
// button must raise.
struct SpeedCase {
    const char* what;
    int vip;
    int level;
    bool functionOpened;
    int highest;
    std::vector<std::string> tips;
};

TEST_F(BattleSceneTest, SpeedByVipLevelAndTheFreeTrial) {
    // The last two cases differ only in the opened function: without it the same player gets speed
    // 2 as a trial, with it speed 1. The tip of the closed case names the two ways in, level 40 or
    // VIP 3, and the first two cases sit exactly on those limits.
    const SpeedCase cases[] = {
        {"VIP speed 2", 3, 10, true, 2, {}},
        {"level 40", 0, 40, true, 2, {}},
        {"free trial", 0, 10, false, 2, {"加速功能免费试用"}},
        {"closed", 0, 10, true, 1, {"主城40级或3级VIP开启战斗加速"}},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.what);
        Battle::destroyInstance();
        resetPlayer();
        Player* p = Player::getInstance();
        p->vip[0] = c.vip;
        p->level = static_cast<int16_t>(c.level);
        // Function 6 marks the speed control as opened, which ends the free trial.
        if (c.functionOpened) p->openedFunctions.insert(6);
        BattleScene* s = play({fighter(10004, 5)}, {fighter(10007, 5)}, {});
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->highestSpeed(), c.highest);
        // The button's tag follows the taps: -1 before the first, 1 once the speed is doubled, 2
        // once it is back to normal.
        EXPECT_EQ(s->btnSpeed->getTag(), -1);
        ASSERT_TRUE(player::tap(s->btnSpeed));
        EXPECT_EQ(tips(s), c.tips);
        if (c.highest > 1) {
            EXPECT_FLOAT_EQ(harness::director()->getTimeScale(), 2.f);
            // Twice the time scale goes with half the interval, 0.065 / 2, so playback time per
            // frame stays the same.
            EXPECT_NEAR(harness::director()->getAnimationInterval(), 0.0325, 1e-9);
            EXPECT_EQ(player::shownText(s->ttfSpeed), "2");
            EXPECT_EQ(Battle::getInstance()->playbackSpeed, 2);
            EXPECT_EQ(s->btnSpeed->getTag(), 1);
            ASSERT_TRUE(player::touch(s->btnSpeed));  // before the fight's end resets the pace itself
            EXPECT_FLOAT_EQ(harness::director()->getTimeScale(), 1.f);
            EXPECT_EQ(s->btnSpeed->getTag(), 2);
        } else {
            // A refused tap raises its tip and leaves the pace alone.
            EXPECT_FLOAT_EQ(harness::director()->getTimeScale(), 1.f);
        }
        // Destroying the battle does not reset the director, so the next case would otherwise
        // start at this one's speed.
        DirectorSpeed::setSpeed(1.f);
    }
}

TEST_F(BattleSceneTest, ChosenSpeedCarriesOverToTheNextBattle) {
    // VIP 3 entitles the player to speed 2, so the speed kept in the battle can be taken over
    // without a tap.
    Player::getInstance()->vip[0] = 3;
    Battle::getInstance()->playbackSpeed = 2;
    BattleScene* s = play({fighter(10004, 5)}, {fighter(10007, 5)}, {});
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(harness::director()->getTimeScale(), 2.f);
    EXPECT_EQ(player::shownText(s->ttfSpeed), "2");
    // The result switches back to the normal pace.
    EXPECT_GE(secondsUntil(kBattleStateResult), 0);
    EXPECT_FLOAT_EQ(harness::director()->getTimeScale(), 1.f);
    // The result hides the speed bar in the step that resets it: the label a next showing would carry.
    EXPECT_EQ(harness::textOf(s->ttfSpeed), "1");
}

TEST_F(BattleSceneTest, SkipNeedsVipFourAReplayOrAnObservedBattle) {
    // Each allowed case meets exactly one of the three conditions; VIP 3 lies just below the limit
    // and meets none.
    struct Case {
        const char* what;
        int vip;
        bool replay;
        bool observe;
        bool allowed;
    } cases[] = {{"VIP 4", 4, false, false, true}, {"replay", 0, true, false, true},
                 {"observed", 0, false, true, true}, {"VIP 3", 3, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Battle::destroyInstance();
        resetPlayer();
        Player::getInstance()->vip[0] = c.vip;
        // Set after the old instance is destroyed and before play(), so the scene finds the flags
        // when it opens.
        Battle::getInstance()->replay = c.replay;
        Battle::getInstance()->observe = c.observe;
        BattleScene* s = play({fighter(10004, 5)}, {fighter(10007, 5)}, {fire(true, 5, false, 5, 0, 500)});
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->skipAllowed(), c.allowed);
        ASSERT_TRUE(player::touch(s->btnSkip));
        if (c.allowed) {
            EXPECT_EQ(s->highestSpeed(), 2);
            // Skipping reaches the result within the touch itself, with the fire still unplayed.
            EXPECT_EQ(Battle::getInstance()->state, kBattleStateResult);
        } else {
            EXPECT_EQ(tips(s), std::vector<std::string>{"4级VIP开启战斗跳过"});
            // A refused skip leaves the fight running.
            EXPECT_EQ(Battle::getInstance()->state, kBattleStateFight);
        }
        DirectorSpeed::setSpeed(1.f);
    }
}

TEST_F(BattleSceneTest, SkippedWinLeavesTheOwnSideStandingAtHomeAndRemovesTheEnemies) {
    Player::getInstance()->vip[0] = 4;
    // Both player ids are 0: the own player counts as the second side, so flag 0 is its win.
    Battle::getInstance()->firstWon = 0;
    // The two enemies get tags 54 and 50. The skip comes during the first fire, so the second is
    // never played, yet both must be gone.
    BattleScene* s = play({fighter(10004, 5)}, {fighter(10007, 5), fighter(10007, 1)},
                          {fire(true, 5, false, 5, 0, 500), fire(true, 5, false, 1, 0, 500)});
    ASSERT_NE(s, nullptr);
    auto* own = dynamic_cast<JActor*>(s->getChildByTag(24));
    ASSERT_NE(own, nullptr);
    // Taken while the attacker still stands at its place, before its first move.
    const engine::Point home = own->getPosition();
    // Skip while the melee attacker is on its way.
    ASSERT_TRUE(stepUntil([&] { return own->getCurrentAnimation() == "move" && own->getPosition() != home; }));
    ASSERT_TRUE(player::touch(s->btnSkip));
    // The skip puts the attacker back at once, although its move was cut off halfway.
    EXPECT_EQ(own->getPosition(), home);
    EXPECT_EQ(own->getCurrentAnimation(), "stand");
    // Taken off its combat, the actor can no longer report the end of a fire that was skipped.
    EXPECT_EQ(own->getCombat(), nullptr);
    EXPECT_EQ(s->getChildByTag(54), nullptr);
    EXPECT_EQ(s->getChildByTag(50), nullptr);
    EXPECT_EQ(Battle::getInstance()->state, kBattleStateResult);
}

TEST_F(BattleSceneTest, TappingAHeroShowsItsCardAndATapWhileShownOnlyHidesIt) {
    // Skill id and level are added to the plain record, since the card's skill part is looked up
    // by both.
    S_BattleWarrior guan = fighter(10004, 5);
    guan.skillId = 1001;
    guan.skillLevel = 2;
    // The enemy starts with health 0, which makes its place the dead hero's one.
    BattleScene* s = play({guan}, {fighter(10007, 5, 0)}, {});
    ASSERT_NE(s, nullptr);
    // Child 4 is the place of seat 5. The touches go to the place nodes, not to the actors on
    // them.
    engine::Node* ownPlace = s->nodeHero->childAt(4);
    engine::Node* enemyPlace = s->nodeEnemy->childAt(4);
    EXPECT_TRUE(player::touch(ownPlace));
    EXPECT_TRUE(player::shown(s->nodeInfo));
    EXPECT_EQ(player::shownText(s->nodeInfo->getChildByTag(1)), "关羽");
    EXPECT_EQ(player::shownText(s->nodeInfo->getChildByTag(2)), "7");
    EXPECT_EQ(player::shownText(s->nodeInfo->getChildByTag(3)), "500");
    // Its skill part: the skill table's row of the record's skill and level.
    EXPECT_EQ(player::shownText(s->nodeInfo->getChildByTag(15)), "横扫");
    EXPECT_EQ(player::shownText(s->nodeInfo->getChildByTag(16)), "2");
    EXPECT_EQ(player::shownText(s->nodeInfo->getChildByTag(17)), "对前排造成更多伤害");
    EXPECT_EQ(player::shownText(s->nodeInfo->getChildByTag(19)), "100");
    // The second touch lands on the same place, yet it closes the card and does not open it anew.
    EXPECT_TRUE(player::touch(ownPlace));
    EXPECT_FALSE(player::shown(s->nodeInfo));
    // A dead hero's place shows no card, then or later.
    EXPECT_TRUE(player::touch(enemyPlace));
    EXPECT_FALSE(player::shown(s->nodeInfo));
    EXPECT_EQ(enemyPlace->getTag(), -1);
    // Asking for the card directly is refused as well, so the touch handling is not the only
    // guard.
    EXPECT_FALSE(s->displayWarriorInfo(14));
}

TEST_F(BattleSceneTest, MeleeAttackerBehindItsTargetsColumnIsDrawnInFront) {
    // Own seat 1 is index 0 (column 0, z 7); enemy seat 7 is index 2 (column 0, z 1); own seat 3
    // is index 6 (column 2, z 25).
    BattleScene* s = play({fighter(10004, 1), fighter(10004, 3)}, {fighter(10007, 7)},
                          {fire(true, 1, false, 7, 400, 100), fire(true, 3, false, 7, 300, 100)});
    ASSERT_NE(s, nullptr);
    auto* first = dynamic_cast<JActor*>(s->getChildByTag(20));
    auto* second = dynamic_cast<JActor*>(s->getChildByTag(26));
    ASSERT_TRUE(stepUntil([&] { return first->getCurrentAnimation() == "move"; }));
    // The attacker rises from 7 to 9 * (0 + 1) = 9, above the 7, 4 and 1 of its target's column
    // and still below the 10 at which the next column begins.
    EXPECT_EQ(first->getZOrder(), 9);  // same column: 9 x (column + 1)
    ASSERT_TRUE(stepUntil([&] { return second->getCurrentAnimation() == "move"; }));
    // Column 2 starts at 19, so an order of 25 already lies above the target's column and needs no
    // raising.
    EXPECT_EQ(second->getMoveOrder(), 25);  // a higher column keeps its order
    ASSERT_TRUE(stepUntil([&] { return Battle::getInstance()->state == kBattleStateResult; }, 1000));
    // Once the fires are over the attacker has its saved order back; keeping the 9 would upset the
    // drawing of its own column.
    EXPECT_EQ(first->getZOrder(), 7);
}

TEST_F(BattleSceneTest, WonBattleWithAnAfterStoryHidesTheActorsAndTellsTheStory) {
    Battle* b = Battle::getInstance();
    b->firstWon = 0;  // a win: both player ids are 0
    // One spoken line that waits for a touch, so the story is still being told when looked at.
    temp().write("writable/story.xml",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config><battle_story_><item><Id>0</Id>"
                 "<warriorId>10004</warriorId><actorTag>1</actorTag><style>3</style><flip>0</flip><name>关羽</name>"
                 "<content>赢了</content><duration>0.1</duration><delay>-1</delay><nextId>-1</nextId></item>"
                 "</battle_story_></config>\n");
    b->storyFile = "story.xml";
    b->storyAfter = 0;
    // One fire, so the story is told after the last (with no fires, fire index 0 is "before").
    BattleScene* s = play({fighter(10004, 5)}, {fighter(10007, 5)}, {fire(true, 5, false, 5, 0, 300)});
    ASSERT_NE(s, nullptr);
    // Returns on the first frame in the story state, so the actors are looked at while the line
    // still waits for its touch.
    EXPECT_GE(secondsUntil(kBattleStateStory), 0);
    EXPECT_FALSE(player::shown(s->getChildByTag(24)));
    EXPECT_FALSE(player::shown(s->getChildByTag(54)));
}

TEST_F(BattleSceneTest, CleanupFreesTheBattlesDescriptionsAndActorsOnce) {
    // Enters the description as one that this battle loaded; cleanup is expected to free what is
    // listed here.
    Battle::getInstance()->loadedDescriptions.insert("10004.xml");
    AnimatePacker::getInstance()->loadAnimations("10004.xml");
    BattleScene* s = play({fighter(10004, 5)}, {fighter(10007, 5)}, {});
    ASSERT_NE(s, nullptr);
    // No line of the test loads power.xml: the scene does so itself. Without this check the later
    // one would also pass if the file had never been loaded.
    ASSERT_TRUE(AnimatePacker::getInstance()->isFileLoaded("power.xml"));
    // Called directly on the running scene, so that the engine's own cleanup on leaving becomes
    // the second one.
    s->cleanup();
    EXPECT_FALSE(AnimatePacker::getInstance()->isFileLoaded("10004.xml"));
    EXPECT_FALSE(AnimatePacker::getInstance()->isFileLoaded("power.xml"));
    EXPECT_EQ(s->getChildByTag(24), nullptr);
    EXPECT_EQ(s->getChildByTag(54), nullptr);
    // Leaving afterwards (the engine cleans the replaced scene again) is harmless.
    Player::getInstance()->setGameState(kGameStateBattle);
    Battle::getInstance()->changeState(kBattleStateClose, nullptr);
    harness::advance(0.4);
    EXPECT_EQ(Battle::getInstance()->state, kBattleStateLeave);
}

// Fires the playback cannot play as recorded: each ends once, every fire is shown once and the
// battle reaches its result. 10003 has a hero row and no actor data; 10001 has actor data whose
// actions name no frames; 9999 has no hero row, so no actor stands at its seat.
struct OddFireCase {
    const char* what;
    std::vector<S_BattleWarrior> own;
    std::vector<S_BattleFire> odd;  // played between two plain exchanges
    std::vector<std::string> logs;  // lines the case must log once each
};

TEST_F(BattleSceneTest, OddFiresEndOnceEachAndTheBattleReachesItsResult) {
    // Starts from a normal fire, so that everything but the empty target list is valid.
    auto noTargets = [](int16_t seat) {
        S_BattleFire f = fire(true, seat, false, 5, 0, 0);
        f.targets.clear();
        return f;
    };
    // Aims at enemy seat 9 and own seat 7, which none of the cases fills, so neither target has an
    // actor.
    auto absentTargets = [](int16_t seat) {
        S_BattleFire f = fire(true, seat, false, 9, 100, 50);
        S_FireTarget own = f.targets.front();
        own.ownSide = true;
        own.seat = 7;
        f.targets.push_back(own);
        return f;
    };
    // The odd fire has index 2, because two plain exchanges, 0 and 1, are played before it.
    const std::string cannotPlay = "cannot play attack_normal; fire 2 ends after";
    const OddFireCase cases[] = {
        {"melee fire without targets", {fighter(10004, 5)}, {noTargets(5)}, {}},
        {"ranged fire without targets", {fighter(10017, 5)}, {noTargets(5), noTargets(5)}, {}},
        {"melee fire whose targets are all absent", {fighter(10004, 5)}, {absentTargets(5)}, {}},
        {"ranged fire whose targets are all absent", {fighter(10017, 5)}, {absentTargets(5)}, {}},
        {"fighter without actor data", {fighter(10004, 5), fighter(10003, 4)},
         {fire(true, 4, false, 5, 400, 100)}, {"hero 10003 " + cannotPlay}},
        {"fighter whose actions have no frames", {fighter(10004, 5), fighter(10001, 4)},
         {fire(true, 4, false, 5, 400, 100)}, {"hero 10001 " + cannotPlay}},
        {"fighter whose hero has no row", {fighter(10004, 5), fighter(9999, 4)},
         {fire(false, 5, true, 4, 100, 50)}, {"no actor for hero 9999"}},
    };
    for (const OddFireCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The last case's scene leaves first, freeing its descriptions before this case's actors load.
        harness::runScene(engine::Node::create());
        harness::step();
        Battle::destroyInstance();
        engine::LogRecorder::clear();
        // The plain fires before and after the odd ones show that playback was running and that it
        // goes on. They use seat 5 on both sides, which each case fills with a fighter that can
        // play.
        std::vector<S_BattleFire> fires = {fire(true, 5, false, 5, 450, 50), fire(false, 5, true, 5, 450, 50)};
        fires.insert(fires.end(), c.odd.begin(), c.odd.end());
        fires.push_back(fire(true, 5, false, 5, 400, 50));
        fires.push_back(fire(false, 5, true, 5, 400, 50));
        BattleScene* s = play(c.own, {fighter(10007, 5)}, fires);
        ASSERT_NE(s, nullptr);
        ASSERT_GE(secondsUntil(kBattleStateResult, 30), 0);
        // Every fire is shown once, in order.
        std::vector<int> shown;
        // Collects the fire numbers from the scene's log. Lines of another form do not convert and
        // are passed over.
        for (const std::string& line : engine::LogRecorder::logLines()) {
            int index = -1;
            if (std::sscanf(line.c_str(), "BattleScene: fire %d side", &index) == 1) shown.push_back(index);
        }
        std::vector<int> all(fires.size());
        for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
        // Comparing the whole sequence catches a fire that is skipped, repeated or out of order:
        // with one odd fire it must read 0, 1, 2, 3, 4.
        EXPECT_EQ(shown, all);
        for (const std::string& expected : c.logs) {
            int count = 0;
            for (const std::string& line : engine::LogRecorder::logLines())
                if (line.find(expected) != std::string::npos) ++count;
            // A count of 2 would mean that the same fire was tried twice.
            EXPECT_EQ(count, 1) << expected;
        }
        auto* result = dynamic_cast<BattleOverLayer*>(s->getChildByTag(1004));
        ASSERT_NE(result, nullptr);
        EXPECT_TRUE(player::shown(result));
        // The last fire's hit landed on the own fighter it aimed at.
        EXPECT_EQ(dynamic_cast<JActor*>(s->getChildByTag(24))->hp, 400);
    }
}

TEST_F(BattleSceneTest, HealthAtTheLimitsOfAnIntStopsAtTheLimits) {
    constexpr int32_t most = INT32_MAX;
    // A fighter with health but a highest health of 0.
    auto unmeasured = [](int16_t hero, int16_t seat, int32_t hp) {
        S_BattleWarrior w = fighter(hero, seat, hp);
        w.maxHp = 0;
        return w;
    };
    // Despite the name, the hit goes to the enemy's seat 1. What varies is the health recorded for
    // the attacker itself after the fire.
    auto selfHit = [](int32_t hp) {
        S_BattleFire f = fire(true, 1, false, 1, 400, 100);
        f.hp = hp;
        return f;
    };
    // One fire with two targets: the second is a copy of the first moved to seat 2, so both fall
    // in the same step.
    S_BattleFire bothFelled = fire(true, 1, false, 1, 0, 100);
    bothFelled.targets.push_back(bothFelled.targets.front());
    bothFelled.targets.back().seat = 2;
    struct Case {
        const char* what;
        std::vector<S_BattleWarrior> own, enemy;
        std::vector<S_BattleFire> fires;
        // Sums and differences here leave the range of an int: two fighters of 2147483647 add up
        // to 4294967294 and must show 2147483647, and a fall from 2147483647 to -1 is a change of
        // 2147483648. In the last case the highest health adds up to 0, and the current health is
        // not cut down to it.
        const char* shown[4];  // own health and most, enemy health and most, at the result
    } cases[] = {
        {"two fighters of the highest health", {fighter(10017, 1, most), fighter(10004, 2, most)},
         {fighter(10007, 1)}, {}, {"2147483647", "2147483647", "500", "500"}},
        {"the highest health hit below zero", {fighter(10017, 1)}, {fighter(10007, 1, most)},
         {fire(true, 1, false, 1, -1, 100)}, {"500", "500", "-1", "2147483647"}},
        {"two targets of the highest health felled at once", {fighter(10017, 1)},
         {fighter(10007, 1, most), fighter(10007, 2, most)}, {bothFelled}, {"500", "500", "0", "2147483647"}},
        {"an attacker of the highest health left with the lowest", {fighter(10017, 1, most)}, {fighter(10007, 1)},
         {selfHit(INT32_MIN)}, {"-2147483648", "2147483647", "400", "500"}},
        {"an attacker of the lowest health left with the highest", {fighter(10017, 1, INT32_MIN)},
         {fighter(10007, 1)}, {selfHit(most)}, {"2147483647", "2147483647", "400", "500"}},
        {"a side without a most of the highest health", {unmeasured(10017, 1, most), unmeasured(10004, 2, most)},
         {fighter(10007, 1)}, {}, {"2147483647", "0", "500", "500"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        harness::runScene(engine::Node::create());
        harness::step();
        Battle::destroyInstance();
        BattleScene* s = play(c.own, c.enemy, c.fires);
        ASSERT_NE(s, nullptr);
        // The result hides both sides' bars: what counts is what they showed last, the frame before.
        std::vector<std::string> shown;
        // Reads the labels before each step, so when the loop ends they hold the last frame before
        // the result. The frame count bounds the wait at 30 s.
        for (int frame = 0; frame < harness::framesFor(30) && Battle::getInstance()->state != kBattleStateResult;
             ++frame) {
            shown = {player::shownText(s->ttfLCHp), player::shownText(s->ttfLMHp), player::shownText(s->ttfRCHp),
                     player::shownText(s->ttfRMHp)};
            harness::step();
        }
        // Tells a battle that reached its result from a loop that merely ran out of frames.
        ASSERT_EQ(Battle::getInstance()->state, kBattleStateResult);
        EXPECT_EQ(shown, std::vector<std::string>(std::begin(c.shown), std::end(c.shown)));
    }
}

TEST_F(BattleSceneTest, AnAttackerThatCannotPlayLandsItsHitsWhenItsAttackWouldBeOver) {
    BattleScene* s = play({fighter(10003, 5)}, {fighter(10007, 5)}, {fire(true, 5, false, 5, 0, 500)});
    ASSERT_NE(s, nullptr);
    auto* target = dynamic_cast<JActor*>(s->getChildByTag(54));
    ASSERT_NE(target, nullptr);
    // 0.5 s to the fire, then the stand-in's attack length (1 s without its frames).
    harness::advance(1.3);
    EXPECT_EQ(target->hp, 500);
    harness::advance(0.4);
    EXPECT_EQ(target->hp, 0);
    EXPECT_GE(secondsUntil(kBattleStateResult, 3), 0);
}

TEST_F(BattleSceneTest, MissingLayoutMembersRaiseTheAssertionBoxAndThePlaybackGoesOn) {
    const std::string layout =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<layout version=\"1\">\n"
        "  <layer class=\"BattleScene\" size=\"960,640\"/>\n</layout>\n";
    // The writable directory is searched first, so this bare layout stands in front of the shipped
    // one. It makes the scene but none of the nodes the scene expects to find in it.
    temp().write("writable/battle.ccbi", layout);
    play({fighter(10004, 5)}, {fighter(10007, 5)}, {});
    const auto boxes = engine::LogRecorder::messageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front().title, "Assert error");
    // The boxes only report: the battle still runs to its result without the labels, buttons and
    // places.
    EXPECT_GE(secondsUntil(kBattleStateResult), 0);
}

}  // namespace
}  // namespace battletest
