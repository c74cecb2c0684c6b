// The battle record store and its state machine: values after init and reset, the fighter and fire
// forms, refusals beyond the rooms, the demonstration battle and the states' effects.
#include <gtest/gtest.h>

#include "engine/FileUtils.h"

#include <functional>

#include "Network/AppConnect.h"
#include "Process/TransitionScene.h"
#include "System/Battle/Battle.h"
#include "System/Battle/BattleScenes.h"
#include "System/Player/Player.h"
#include "engine/AudioPlayer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Touch.h"
#include "support/EngineHarness.h"

namespace {

// Drives the battle singleton directly, without a server, and checks what each call leaves in its
// public fields. The fixture builds a new instance for every test, so the tests don't depend on
// their order. Fighters need initWarrior before addWarrior, and fires need initFireData before
// addFireData, because the init calls set the room that the add calls check. fireIndex then picks
// the record that currFireData returns, and changeState moves the battle on and swaps or extends
// the running scene. A separate test at the end covers the singleton that holds the battle's
// result.
class BattleModel : public harness::EngineTest {
protected:
    void SetUp() override {
        harness::EngineTest::SetUp();
        // The screens the states open read their shipped layouts.
        engine::FileUtils::getInstance()->addSearchPath(GAME_RESOURCES_DIR);
        // Drops an instance that earlier code may have left, so that getInstance builds one with
        // its starting values.
        Battle::destroyInstance();
        battle = Battle::getInstance();
        ASSERT_NE(battle, nullptr);
    }
    void TearDown() override {
        Battle::destroyInstance();
        // The player singleton isn't rebuilt here, so an id set by one test would otherwise change
        // who counts as the winner in a later one.
        Player::getInstance()->playerId = 0;
        harness::EngineTest::TearDown();
    }
    // Fields not listed here, such as the level and the skill, keep their defaults.
    static S_BattleWarrior warrior(int16_t hero, int16_t seat, int32_t hp, int32_t maxHp) {
        S_BattleWarrior w;
        w.heroId = hero;
        w.seat = seat;
        w.hp = hp;
        w.maxHp = maxHp;
        w.name = "name " + std::to_string(hero);
        return w;
    }
    // Borrowed from the singleton, not owned; it is valid until destroyInstance runs in TearDown.
    Battle* battle = nullptr;
};

TEST_F(BattleModel, InitValuesAndResetKeepsTypeStageFightersBackgroundAndSpeed) {
    // These values come from a new instance, before anything has been set.
    EXPECT_EQ(battle->state, kBattleStateLeave);
    EXPECT_EQ(battle->stageId, 1);
    EXPECT_EQ(battle->storyBefore, -1);
    EXPECT_EQ(battle->storyDuring, -1);
    EXPECT_EQ(battle->storyAfter, -1);
    EXPECT_EQ(battle->battleMusic, "sound_10008.mp3");
    EXPECT_FLOAT_EQ(battle->nextFireDelay, 0.1f);
    EXPECT_EQ(battle->playbackSpeed, 1);
    EXPECT_EQ(battle->fireCount, 0);
    EXPECT_EQ(battle->ownCapacity, 0);

    // From here to the reset each field gets a value other than its starting one, so the checks
    // afterwards can tell a field that was reset from one that was kept.
    battle->battleType = kBattleTypeMine;
    battle->stageId = 44;
    battle->background = "bg.png";
    battle->playbackSpeed = 2;
    battle->initWarrior(1, 1);
    battle->addWarrior(true, warrior(10001, 1, 50, 80));
    battle->initFireData(1);
    battle->addFireData(S_BattleFire{});
    battle->state = kBattleStateResult;
    battle->fireIndex = 1;
    battle->storyFile = "s.xml";
    battle->storyAfter = 2;
    battle->firstId = 3;
    battle->secondId = 4;
    battle->battleMusic = "m.mp3";
    battle->storyMusic = "sm.mp3";
    battle->replay = battle->observe = true;
    // Clears what belongs to a single fight: the state, the fires, the story, the two ids, the
    // music and the replay and observe flags. The setup survives, so the same fighters can fight
    // again.
    battle->reset();
    EXPECT_EQ(battle->state, kBattleStateLeave);
    EXPECT_EQ(battle->fireIndex, 0);
    EXPECT_EQ(battle->fireCount, 0);
    EXPECT_TRUE(battle->storyFile.empty());
    EXPECT_EQ(battle->storyAfter, -1);
    EXPECT_EQ(battle->firstId, 0);
    EXPECT_EQ(battle->secondId, 0);
    EXPECT_EQ(battle->battleMusic, "sound_10008.mp3");
    EXPECT_TRUE(battle->storyMusic.empty());
    EXPECT_FALSE(battle->replay);
    EXPECT_FALSE(battle->observe);
    EXPECT_EQ(battle->battleType, kBattleTypeMine);
    EXPECT_EQ(battle->stageId, 44);
    EXPECT_EQ(battle->ownCount, 1);
    // The kept fighter's 50 HP; his maximum of 80 doesn't enter the total.
    EXPECT_EQ(battle->ownHealth, 50);
    EXPECT_EQ(battle->background, "bg.png");
    EXPECT_EQ(battle->playbackSpeed, 2);
}

TEST_F(BattleModel, AddWarriorAddsHpToBothTotalsAndRefusesBeyondTheRoom) {
    // Room for two fighters on the own side and ten on the enemy side. The ten is above the fixed
    // limit of nine, so the enemy half of the test meets that limit and not the capacity.
    battle->initWarrior(2, 10);
    EXPECT_EQ(battle->ownHealth, 0);
    EXPECT_TRUE(battle->addWarrior(true, warrior(10001, 1, 300, 1000)));
    // The long form takes the skill and the seat as its last two arguments, here 3 and 4, and adds
    // its 200 HP to the 300 already there.
    EXPECT_TRUE(battle->addWarrior(true, 10002, 5, 200, 900, 0, 3, 4));
    EXPECT_EQ(battle->ownHealth, 500);
    EXPECT_EQ(battle->ownMaxHealth, 500);  // HP, not maximum HP
    EXPECT_FALSE(battle->addWarrior(true, warrior(10003, 2, 70, 70)));  // beyond the capacity
    // A refused fighter leaves no trace: neither the count nor the health total moves.
    EXPECT_EQ(battle->ownCount, 2);
    EXPECT_EQ(battle->ownHealth, 500);
    EXPECT_EQ(battle->ownWarriors[1].seat, 4);
    EXPECT_EQ(battle->ownWarriors[1].skillId, 3);
    // Nine fighters with 1 HP each on seats 1 to 9, so the health total equals their number.
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(battle->addWarrior(false, warrior(20000, 1 + i, 1, 1)));
    EXPECT_FALSE(battle->addWarrior(false, warrior(20009, 1, 1, 1)));  // more than nine a side
    EXPECT_EQ(battle->enemyCount, 9);
    EXPECT_EQ(battle->enemyHealth, 9);
}

TEST_F(BattleModel, FireForms) {
    battle->initWarrior(3, 1);
    battle->addWarrior(true, warrior(1, 7, 1, 1));
    battle->addWarrior(true, warrior(2, 3, 1, 1));
    battle->addWarrior(true, warrior(3, 9, 1, 1));
    // Exactly enough room for one fire in the scalar form and three in the array form; the fifth
    // one must be refused.
    battle->initFireData(4);
    // Scalar form, negative target seat: every fighter of the target side.
    ASSERT_TRUE(battle->addFireData(false, 10, 5, false, 2, true, -5, true, false, true, 90, 30, 4, 0, 0));
    battle->fireIndex = 0;
    S_BattleFire all = battle->currFireData();
    ASSERT_EQ(all.targets.size(), 3u);
    // The targets follow the order in which the fighters were added, 7, 3, 9, and aren't sorted by
    // seat.
    EXPECT_EQ(all.targets[0].seat, 7);
    EXPECT_EQ(all.targets[1].seat, 3);
    EXPECT_EQ(all.targets[2].seat, 9);
    // The last target is checked because the flags and the anger of the single call have to reach
    // all the targets it was spread over.
    EXPECT_TRUE(all.targets[2].marked);
    EXPECT_TRUE(all.targets[2].critical);
    EXPECT_EQ(all.targets[2].anger, 4);
    // Array form: a count of -1 is 0, 25 is 18.
    bool sides[25] = {}, flags[25] = {};
    // The arrays hold 25 entries, as many as the largest count passed below.
    short seats[25] = {}, angers[25] = {}, unused[25] = {};
    int hps[25] = {}, damages[25] = {};
    // Each HP equals its index, so the last target's HP tells how many entries were taken: 17 for
    // the count cut to 18, and 1 for a count of 2. The seats run from 1 to 9 and start again.
    for (int i = 0; i < 25; ++i) seats[i] = static_cast<short>(i % 9 + 1), hps[i] = i;
    struct Case {
        short count;
        size_t targets;
    };
    for (const Case c : {Case{-1, 0}, Case{25, 18}, Case{2, 2}}) {
        SCOPED_TRACE(c.count);
        ASSERT_TRUE(battle->addFireData(true, 1, 1, false, 0, c.count, sides, seats, flags, flags, flags, hps, damages,
                                        angers, unused, unused));
        // Points at the fire just added, since currFireData reads by index and adding a fire
        // doesn't select it.
        battle->fireIndex = static_cast<uint16_t>(battle->fireCount - 1);
        const S_BattleFire f = battle->currFireData();
        ASSERT_EQ(f.targets.size(), c.targets);
        // back() on an empty vector is undefined, so the case without targets stops at the size
        // check.
        if (c.targets) {
            EXPECT_EQ(f.targets.back().hp, static_cast<int>(c.targets) - 1);
        }
    }
    // Beyond the fire count: refused; past the end: an empty fire.
    EXPECT_FALSE(battle->addFireData(S_BattleFire{}));
    EXPECT_EQ(battle->fireCount, 4);
    // The four fires have the indices 0 to 3. From 2 the first step reaches the last fire and
    // returns true; the second goes past it and returns false.
    battle->fireIndex = 2;
    EXPECT_TRUE(battle->nextFire());
    EXPECT_FALSE(battle->nextFire());
    EXPECT_EQ(battle->currFireData(), S_BattleFire{});
}

TEST_F(BattleModel, InitOfflineBuildsTheDemonstrationBattle) {
    battle->initOffline();
    ASSERT_EQ(battle->ownCount, 3);
    ASSERT_EQ(battle->enemyCount, 1);
    // Hero id and seat, in the order in which the fighters are added.
    const int16_t heroes[3][2] = {{10017, 2}, {10002, 1}, {10004, 5}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(battle->ownWarriors[i].heroId, heroes[i][0]);
        EXPECT_EQ(battle->ownWarriors[i].seat, heroes[i][1]);
        EXPECT_EQ(battle->ownWarriors[i].level, 10);
        EXPECT_EQ(battle->ownWarriors[i].hp, 2000);
    }
    EXPECT_EQ(battle->enemyWarriors[0].heroId, 10007);
    EXPECT_EQ(battle->enemyWarriors[0].seat, 5);
    ASSERT_EQ(battle->fireCount, 10);
    // side, seat, skill, targets, first target seat, critical, anger
    struct Row {
        bool own;
        short seat, skill;
        size_t targets;
        short targetSeat;
        bool critical;
        int anger;
    };
    // The enemy's fires hit all three own fighters, and their first target is seat 2 because that
    // fighter was added first. The own side's fires have one target each.
    const Row rows[10] = {{true, 2, 1, 1, 2, true, 10},  {false, 5, 1, 3, 2, false, 10}, {false, 5, 1, 3, 2, false, 0},
                          {true, 5, 1, 1, 5, true, 10},  {false, 5, 1, 3, 2, false, 0},  {true, 5, 1, 1, 5, false, 0},
                          {false, 5, 1, 3, 2, false, 10}, {false, 5, 1, 3, 2, false, 0}, {true, 5, -1, 1, 5, false, 10},
                          {false, 5, 1, 3, 2, false, 10}};
    for (int i = 0; i < 10; ++i) {
        // Counts from 1 in the failure message, while the array index starts at 0.
        SCOPED_TRACE(i + 1);
        const S_BattleFire& f = battle->fires[i];
        EXPECT_EQ(f.ownSide, rows[i].own);
        EXPECT_EQ(f.seat, rows[i].seat);
        EXPECT_EQ(f.skillId, rows[i].skill);
        EXPECT_EQ(f.hp, 2000);
        ASSERT_EQ(f.targets.size(), rows[i].targets);
        EXPECT_EQ(f.targets[0].seat, rows[i].targetSeat);
        EXPECT_EQ(f.targets[0].critical, rows[i].critical);
        EXPECT_EQ(f.targets[0].anger, rows[i].anger);
        // All the targets stay at 2000 HP with 0 damage, so the scripted fight never lowers
        // anyone's health.
        EXPECT_EQ(f.targets[0].hp, 2000);
        EXPECT_EQ(f.targets[0].damage, 0);
    }
    EXPECT_TRUE(battle->storyFile.empty());
    EXPECT_EQ(battle->storyBefore, -1);
}

TEST_F(BattleModel, IsBattleWinInvertsForTheSecondSide) {
    Player::getInstance()->playerId = 77;
    struct Case {
        int32_t secondId;
        uint8_t firstWon;
        bool win;
    };
    // The stored result is told from the first side. If the player is the second side (id 77),
    // firstWon 1 means a loss and 0 a win; with another id there, the value is taken as it stands.
    for (const Case c : {Case{77, 1, false}, Case{77, 0, true}, Case{5, 1, true}, Case{5, 0, false}}) {
        battle->secondId = c.secondId;
        battle->firstWon = c.firstWon;
        // firstWon is a one-byte type that a stream would print as a character, hence the cast to
        // int.
        EXPECT_EQ(battle->isBattleWin(), c.win) << c.secondId << " " << int(c.firstWon);
    }
}

// Returns the first child of the running scene if it has the wanted type, and null if there is no
// scene, no child or a different type. The child count is tested first because front() on an empty
// list is undefined.
template <class T>
T* runningLayerAs() {
    engine::Scene* s = harness::runningScene();
    return s && s->childrenCount() ? dynamic_cast<T*>(s->getChildren().front()) : nullptr;
}

TEST_F(BattleModel, ChangeStateScenes) {
    struct Case {
        E_BattleState state;
        std::function<bool()> shown;
    };
    // The order matters. Close and Leave both show a transition scene, so the loading state stands
    // between them; otherwise the scene left by Close would also satisfy the check for Leave.
    const std::vector<Case> cases = {
        {kBattleStateTestPicker, [] { return runningLayerAs<BattleLevel>() != nullptr; }},
        {kBattleStateLoading, [] { return runningLayerAs<BattleLoading>() != nullptr; }},
        {kBattleStateScene, [] { return runningLayerAs<BattleScene>() != nullptr; }},
        {kBattleStateClose, [] { return runningLayerAs<TransitionScene>() != nullptr; }},
        {kBattleStateLoading, [] { return runningLayerAs<BattleLoading>() != nullptr; }},
        {kBattleStateLeave, [] { return runningLayerAs<TransitionScene>() != nullptr; }},
    };
    harness::runScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        battle->changeState(c.state, nullptr);
        // The scene is looked at after one step, which gives the director a frame to carry out the
        // switch.
        harness::step();
        // The playback scene starts the fight as soon as its layout is loaded.
        EXPECT_EQ(battle->state, c.state == kBattleStateScene ? kBattleStateFight : c.state);
        EXPECT_TRUE(c.shown());
        EXPECT_TRUE(AppConnect::processing());  // resumed after the switch
    }
    EXPECT_EQ(battle->battleType, kBattleTypeCampaign);  // set by the picker state
}

TEST_F(BattleModel, ChangeStateEffects) {
    engine::Director* director = harness::director();
    engine::Node* host = engine::Node::create();
    harness::runScene(host);

    // The same state: nothing; above 8: only stored.
    battle->fireIndex = 3;
    battle->changeState(kBattleStateLeave, nullptr);
    EXPECT_EQ(harness::runningScene()->getChildren().front(), host);
    battle->changeState(static_cast<E_BattleState>(9), nullptr);
    EXPECT_EQ(battle->state, 9);
    EXPECT_EQ(battle->fireIndex, 3);

    // Fight without a scene only resets the fire index; with one it starts the playback.
    battle->changeState(kBattleStateFight, nullptr);
    EXPECT_EQ(battle->fireIndex, 0);
    EXPECT_EQ(harness::runningScene()->getChildren().front(), host);
    BattleScene* playback = BattleScene::layer();
    host->addChild(playback);
    // The battle is in the fight state already, and asking for the same state does nothing. Going
    // through idle makes the next call a real change.
    battle->changeState(kBattleStateIdle, nullptr);
    battle->changeState(kBattleStateFight, playback);
    // One display, from the call that was given the scene; the earlier fight call had none to play
    // on.
    EXPECT_EQ(playback->displayCount, 1);

    // Story on the scene: controls off, the story layer at z 1, tag 1003 (its line waits for a touch).
    temp().write("writable/battle_story_1_c.xml",
                 "<config><battle_story_><item><Id>0</Id><warriorId>-1</warriorId><style>3</style>"
                 "<delay>-1</delay><nextId>-1</nextId></item></battle_story_></config>");
    battle->storyFile = "battle_story_1_c.xml";
    battle->storyBefore = 0;
    battle->changeState(kBattleStateStory, playback);
    EXPECT_FALSE(playback->controlsShown());
    ASSERT_NE(playback->getChildByTag(1003), nullptr);
    EXPECT_NE(dynamic_cast<BattleStory*>(playback->getChildByTag(1003)), nullptr);
    EXPECT_EQ(playback->getChildByTag(1003)->getZOrder(), 1);

    // Result without a scene: on the running scene's first child, z 50, tag 1004.
    battle->fireIndex = 5;
    battle->changeState(kBattleStateResult, nullptr);
    EXPECT_EQ(battle->fireIndex, 0);
    engine::Node* result = host->getChildByTag(1004);
    ASSERT_NE(result, nullptr);
    EXPECT_NE(dynamic_cast<BattleOverLayer*>(result), nullptr);
    EXPECT_EQ(result->getZOrder(), 50);

    // Close and leave: back to the 0.042 s frame, music stopped, touch handlers dropped.
    for (E_BattleState s : {kBattleStateClose, kBattleStateLeave}) {
        SCOPED_TRACE(s);
        // The frame time, the music and a touch handler are set up again in each pass, so that
        // each state has something to undo.
        director->setAnimationInterval(0.065);
        engine::AudioPlayer::getInstance()->playBackgroundMusic("sound_10008.mp3", true);
        engine::TouchHandler handler;
        director->getTouchDispatcher()->addTargetedHandler(&handler, 0, true);
        battle->changeState(s, nullptr);
        harness::step();
        EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 0.042);
        EXPECT_FALSE(engine::AudioPlayer::getInstance()->isBackgroundMusicPlaying());
        if (s == kBattleStateClose) {
            EXPECT_EQ(director->getTouchDispatcher()->handlerCount(), 0u);
        }
        // The dispatcher was given the address of a handler local to this pass, so it must let go
        // of it before the loop body ends. For Leave the handler count isn't checked, and this
        // call does the removal.
        director->getTouchDispatcher()->removeAllHandlers();
        EXPECT_NE(runningLayerAs<TransitionScene>(), nullptr);
    }
}

// Runs without the fixture, so it destroys the singleton itself, before the test to start from new
// values and after it to leave none of them behind.
TEST(BattleResultInfo, ResetEmptiesTheResultAndKeepsTheSpoilsKind) {
    BattleLBInfo::destroyInstance();
    BattleLBInfo* info = BattleLBInfo::getInstance();
    EXPECT_EQ(info->rewardIndex, -1);
    // As in the battle test above, the fields get values unlike their starting ones, so that an
    // untouched field would show up after the reset.
    info->items[5] = 2;
    info->heroResults[7] = S_BattleHeroInfo{};
    info->heroSnapshot[7] = {3, 40, 90};
    info->resultKind = 2;
    info->resultFigures[3] = 9;
    info->pictureIndex = 3;
    info->firstStrength = info->secondStrength = info->ownStrength = info->enemyStrength = 100;
    info->mineBeaten = 1;
    info->mineDefender = "d";
    info->rewardIndex = 12;
    info->packageFull = true;
    info->resultBlockKind = 1;
    info->reset();
    EXPECT_TRUE(info->items.empty());
    EXPECT_TRUE(info->heroResults.empty());
    EXPECT_TRUE(info->heroSnapshot.empty());
    EXPECT_EQ(info->resultKind, 0);
    EXPECT_EQ(info->resultFigures[3], 0);
    EXPECT_EQ(info->pictureIndex, 0);
    // Each of the four was 100, so one field left out of the reset would already make the sum
    // differ from 0.
    EXPECT_EQ(info->firstStrength + info->secondStrength + info->ownStrength + info->enemyStrength, 0);
    EXPECT_EQ(info->mineBeaten, 0);
    EXPECT_TRUE(info->mineDefender.empty());
    // Goes back to its starting value of -1, while the other numbers checked here go back to 0.
    EXPECT_EQ(info->rewardIndex, -1);
    EXPECT_FALSE(info->packageFull);
    EXPECT_EQ(info->resultBlockKind, 1);  // the spoils kind stays
    BattleLBInfo::destroyInstance();
}

}  // namespace
