// The battle story layer: where a story starts, the pace of its lines, actors, portraits,
// narration, movies, music and its end.
#include <gtest/gtest.h>

#include <cmath>

#include "BattleFlowFixture.h"
#include "Config/CampaignTables.h"
#include "Platform/LabelEffects.h"
#include "Platform/NativeExports.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/VideoPlayer.h"
#include "System/Battle/Battle.h"
#include "System/Battle/BattleScene.h"
#include "System/Battle/BattleStory.h"
#include "System/Battle/JActor.h"
#include "System/Player/Player.h"
#include "System/Player/User.h"
#include "support/PlayerView.h"
#include "engine/AudioPlayer.h"
#include "engine/SpriteFrame.h"
#include "support/WidgetFixtures.h"

using namespace bftest;

namespace {

constexpr const char* kStory = "battle_story_5_c.xml";

// The tests write a story file, let the battle's state change open the story layer, then drive it
// with taps and time steps. A line reads: id, hero, actor tag, style, side, name, text, typing or
// walking time, delay, next id. Styles 1 to 4 spawn an actor, move it, speak and play a movie. A
// delay of 0 goes straight on, a positive one waits that long, and -1 waits for a touch. A next id
// of -1 ends the story.
class StoryTest : public BattleFlowTest {
protected:
    void SetUp() override {
        BattleFlowTest::SetUp();
        writeBattleFiles();
        setUpBattle();
        Battle* battle = Battle::getInstance();
        battle->storyFile = kStory;
        battle->storyBefore = 0;
        writeWritable("heads.plist", support::frameListXml("heads.png", {frame("head_10002.png", 0), frame("head_10007.png", 40)}));
        writeWritable("heads.png", support::pngBytes(128, 128));
        // The playback, once set up, asks for the story itself; built while the battle already
        // says "story", it leaves that to each test's start().
        battle->state = kBattleStateStory;
        playback = BattleScene::layer();
        harness::runScene(playback);
        battle->state = kBattleStateScene;
    }
    // Cuts a 40 by 40 frame at the given x, so the two heads at 0 and 40 lie side by side within
    // the 128 pixel sheet.
    static support::FrameSpec frame(const std::string& name, float x) {
        support::FrameSpec f;
        f.name = name;
        f.rect = engine::Rect(x, 0, 40, 40);
        return f;
    }
    // Returns null when the story has already ended inside the call, as it does for chains that
    // need no waiting. Otherwise the Ref keeps the layer alive, so a test can still read its nodes
    // after the playback has dropped it.
    BattleStory* start(const std::vector<StoryLine>& lines) {
        ConfigBStory::destroyInstance();  // the table keeps the lines of the file it read last
        writeStory(kStory, lines);
        // Lines with delay 0 are played within this call, so the checks after start() see the
        // first line that waits.
        Battle::getInstance()->changeState(kBattleStateStory, playback);
        story = dynamic_cast<BattleStory*>(playback->getChildByTag(1003));
        return story.get();
    }
    LabelEffects* label(engine::Node* n) { return dynamic_cast<LabelEffects*>(n); }
    // The tag is the third field of the line that spawned the actor, not the hero id; null means
    // no such actor was spawned.
    JActor* actor(int tag) { return dynamic_cast<JActor*>(story->nodeWarrior->getChildByTag(tag)); }
    bool storyShown() { return playback->getChildByTag(1003) != nullptr; }

    BattleScene* playback = nullptr;
    engine::Ref<BattleStory> story;
};

TEST_F(StoryTest, StartsAtTheIndexTheFireIndexSelects) {
    struct Case {
        int fireIndex;
        int fireCount;
        const char* text;
    };
    // Index 0 selects the "before" story even when the count is 0 too, so that test has to win
    // over "index equals count". Index 4 of 4 selects "after", and 2 of 4, in between, selects
    // "during".
    const Case cases[] = {{0, 0, "before"}, {0, 4, "before"}, {4, 4, "after"}, {2, 4, "during"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Battle* battle = Battle::getInstance();
        battle->state = kBattleStateScene;
        battle->fireIndex = static_cast<uint16_t>(c.fireIndex);
        battle->fireCount = static_cast<uint16_t>(c.fireCount);
        battle->storyBefore = 0;
        battle->storyDuring = 10;
        battle->storyAfter = 20;
        ASSERT_NE(start({{0, 10002, 1, 3, 0, "甲", "before", 0.1f, -1, -1},
                         {10, 10002, 1, 3, 0, "甲", "during", 0.1f, -1, -1},
                         {20, 10002, 1, 3, 0, "甲", "after", 0.1f, -1, -1}}),
                  nullptr);
        // pendingText gives the whole line at once, although the typewriter has only just started
        // on it.
        EXPECT_EQ(label(story->ttfStory)->pendingText(), c.text);
        EXPECT_EQ(story->lastStyle(), kStoryStyleTalk);
        // The old layer has to go before the next round, because start() finds the story by its
        // tag and could pick up the previous one.
        story->removeFromParent();
        story = nullptr;
    }
}

TEST_F(StoryTest, DelayZeroChainsThenTimerThenTwoTouches) {
    ASSERT_NE(start({{0, 10002, 1, 1, 0, "", "{10,10}", 0, 0, 1},
                     {1, 10007, 2, 1, 1, "", "{90,10}", 0, 0, 2},
                     {2, 10002, 1, 3, 0, "甲", "第一句", 0.05f, 1.5f, 3},
                     {3, 10007, 2, 3, 1, "乙", "第二句很长很长", 0.1f, -1, -1}}),
              nullptr);
    // One call played lines 0 to 2.
    ASSERT_NE(actor(1), nullptr);
    ASSERT_NE(actor(2), nullptr);
    EXPECT_EQ(label(story->ttfStory)->pendingText(), "第一句");
    EXPECT_EQ(story->currentId(), 3);
    EXPECT_FALSE(story->isAcceptTouch());
    harness::tap(engine::Point(480, 320));  // not claimed while a timer paces the line
    EXPECT_EQ(label(story->ttfStory)->pendingText(), "第一句");
    harness::stepDt(1.45);
    EXPECT_EQ(label(story->ttfStory)->pendingText(), "第一句");
    harness::stepDt(0.1);
    EXPECT_EQ(label(story->ttfStory)->pendingText(), "第二句很长很长");
    EXPECT_TRUE(story->isAcceptTouch());
    EXPECT_GE(label(story->ttfStory)->typewriterPosition(), 0);  // still typing
    // The first tap on a typing line only completes its text; a second one is needed to move on.
    harness::tap(engine::Point(480, 320));
    EXPECT_LT(label(story->ttfStory)->typewriterPosition(), 0);  // the whole text shows
    EXPECT_TRUE(storyShown());
    // The playback has shown nothing yet. Its display starts when the story ends, which is why the
    // count becomes 1 only after the last tap.
    EXPECT_EQ(playback->displayCount, 0);
    harness::tap(engine::Point(480, 320));
    EXPECT_FALSE(storyShown());
    EXPECT_EQ(Battle::getInstance()->state, kBattleStateFight);
    EXPECT_EQ(playback->displayCount, 1);
}

// Every line here has delay 0, so the whole chain runs inside one call. A chain that leads back to
// a line already played has to end the story, or that call would not return.
TEST_F(StoryTest, ChainsThatComeBackEndTheStory) {
    struct Case {
        const char* name;
        std::vector<StoryLine> lines;
    };
    // The first two rows loop, 0 to 1 to 0 and 0 to itself. The third has no line with id 0, where
    // the story should start. The fourth mixes an unknown hero, a move for an actor that was never
    // spawned, a text that is no point and an unknown style, and still has to reach its end.
    const Case cases[] = {
        {"two lines", {{0, 10002, 1, 2, 0, "", "{10,10}", 0, 0, 1}, {1, 10002, 1, 2, 0, "", "{20,10}", 0, 0, 0}}},
        {"self", {{0, 10002, 1, 9, 0, "", "", 0, 0, 0}}},
        {"missing start", {{5, 10002, 1, 3, 0, "", "x", 0, -1, -1}}},
        {"unknown styles and heroes", {{0, 55555, 1, 1, 0, "", "{10,10}", 0, 0, 1},
                                       {1, 55555, 7, 3, 0, "", "无人", 0, 0, 2},
                                       {2, 10002, 8, 2, 0, "", "bad point", 0, 0, 3},
                                       {3, 10002, 1, 42, 0, "", "", 0, 0, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Battle::getInstance()->state = kBattleStateScene;
        // The result is not asserted, since the layer is already gone when start() looks for it.
        start(c.lines);
        EXPECT_FALSE(storyShown());
        EXPECT_EQ(Battle::getInstance()->state, kBattleStateFight);
        story = nullptr;
    }
}

// Points are percentages of a 960 by 640 area: {25,25} becomes 240,160, {10,50} becomes 96,320 and
// {50,50} becomes 480,320.
TEST_F(StoryTest, ActorsSpawnInPercentAndWalk) {
    ASSERT_NE(start({{0, 10002, 11, 1, 0, "{50,25}", "{50,25}", 0, 0, 1},
                     {1, 10007, 12, 1, 1, "", "{10,50}", 0, 0, 2},
                     {2, 10002, 11, 2, 0, "", "{25,25}", 0, 0, 3},      // placed at once
                     {3, 10007, 12, 2, 0, "", "{50,50}", 0.5f, -1, -1}}),  // walks back, mirrored
              nullptr);
    JActor* a = actor(11);
    JActor* b = actor(12);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->getZOrder(), 0);
    EXPECT_FALSE(a->getNeedFlipX());
    EXPECT_TRUE(b->getNeedFlipX());
    EXPECT_FLOAT_EQ(a->getPosition().x, 240.f);
    EXPECT_FLOAT_EQ(a->getPosition().y, 160.f);
    EXPECT_EQ(a->getCurrentAnimation(), "stand");
    EXPECT_EQ(b->getCurrentAnimation(), "move");
    EXPECT_TRUE(b->getMoveBack());
    // During the walk getStartPos holds the target, x 480, while getPosition still gives the spawn
    // point.
    EXPECT_FLOAT_EQ(b->getStartPos().x, 480.f);
    EXPECT_FLOAT_EQ(b->getPosition().x, 96.f);  // the walk back starts where it spawned
    // The walk takes 0.5 seconds. After 0.3 the actor is between 96 and 480, and after 0.6 it has
    // arrived and gone back to "stand".
    harness::stepDt(0.3);
    EXPECT_GT(b->getPosition().x, 96.f);
    EXPECT_LT(b->getPosition().x, 480.f);
    harness::stepDt(0.3);
    EXPECT_FLOAT_EQ(b->getPosition().x, 480.f);
    EXPECT_FLOAT_EQ(b->getPosition().y, 320.f);
    EXPECT_EQ(b->getCurrentAnimation(), "stand");
    // Hero 10007 was spawned by the story, and its description is then listed among the battle's
    // loaded ones.
    EXPECT_TRUE(Battle::getInstance()->loadedDescriptions.count("10007.xml"));
}

TEST_F(StoryTest, TheHeadHeroSpeaksWithTheRightPortraitAndTurnsItsActor) {
    // Hero id 0 in a line means the player's head hero. The speaker's name and portrait then come
    // from hero 10007, and the name "hero" written in the line is not shown.
    Player::getInstance()->headHeroId = 10007;
    ASSERT_NE(start({{0, 0, 3, 1, 0, "", "{30,30}", 0, 0, 1},
                     {1, 0, 3, 3, 1, "hero", "我来了", 0.1f, -1, 2},
                     {2, 10002, 3, 3, 0, "旁人", "你好", 0.1f, -1, -1}}),
              nullptr);
    EXPECT_EQ(player::shownText(story->ttfName), "黄忠");
    EXPECT_TRUE(player::shown(story->dialogBg));
    EXPECT_TRUE(player::shown(story->sprHeadR));
    EXPECT_FALSE(player::shown(story->sprHeadL));
    auto* right = dynamic_cast<engine::Sprite*>(story->sprHeadR);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->displayedFrameName(), "head_10007.png");
    ASSERT_NE(actor(3), nullptr);
    // The side of the spoken line also turns the actor with that line's tag. Side 1 mirrors actor
    // 3, and side 0 in the next line turns it back, though another hero is speaking then.
    EXPECT_LT(actor(3)->getScaleX(), 0.f);
    // One tap completes the typing and the second plays the next line.
    harness::tap(engine::Point(480, 320));
    harness::tap(engine::Point(480, 320));
    EXPECT_EQ(player::shownText(story->ttfName), "旁人");
    EXPECT_TRUE(player::shown(story->sprHeadL));
    EXPECT_FALSE(player::shown(story->sprHeadR));
    EXPECT_GT(actor(3)->getScaleX(), 0.f);
}

TEST_F(StoryTest, NarrationThenSpawnHidesTheDialogue) {
    // The spoken line has delay 0, so the narration, marked by hero -1, follows within the same
    // call while the dialogue is still on screen.
    ASSERT_NE(start({{0, 10002, 1, 3, 0, "甲", "话", 0.1f, 0, 1},
                     {1, -1, 1, 3, 0, "", "很久以前", 1.0f, -1, 2},
                     {2, 10002, 4, 1, 0, "", "{50,50}", 0, -1, -1}}),
              nullptr);
    EXPECT_TRUE(player::shown(story->layerSceneStory));
    EXPECT_EQ(label(story->ttfSceneStory)->styleState(), kLabelStyleCrossFade);
    EXPECT_TRUE(player::shown(story->sprHeadL));  // left from the spoken line
    harness::advance(0.5);  // the spoken line has finished typing
    EXPECT_EQ(story->currentId(), 2);
    EXPECT_TRUE(story->isAcceptTouch());
    EXPECT_LT(label(story->ttfStory)->typewriterPosition(), 0);
    harness::tap(engine::Point(480, 320));
    EXPECT_EQ(story->currentId(), -1);
    for (engine::Node* n : {story->dialogBg, story->ttfName, story->ttfStory, story->sprHeadL, story->sprHeadR,
                            story->layerSceneStory})
        EXPECT_FALSE(player::shown(n));
    EXPECT_EQ(player::shownText(story->ttfName), "");
    EXPECT_NE(actor(4), nullptr);
}

TEST_F(StoryTest, AMovieEndReachesTheStory) {
    ASSERT_NE(start({{0, 10002, 1, 4, 0, "", "intro.mp4", 0, 0, 1},
                     {1, 10002, 1, 3, 0, "甲", "看完了", 0.1f, -1, -1}}),
              nullptr);
    EXPECT_EQ(VideoPlayer::sharedInstance()->delegate(), story.get());
    // While the movie runs the story gives up its touch registration, so taps cannot move it on.
    // The end of the movie registers it again with priority 4 and then plays the next line.
    story->movieStartsPlaying();
    EXPECT_FALSE(harness::director()->getTouchDispatcher()->isRegistered(story.get()));
    EXPECT_EQ(story->lastStyle(), kStoryStyleMovie);
    deliverMovieFinished();  // what the video activity's callback runs on the main thread
    EXPECT_TRUE(harness::director()->getTouchDispatcher()->isRegistered(story.get()));
    EXPECT_EQ(harness::director()->getTouchDispatcher()->priorityOf(story.get()), 4);
    EXPECT_EQ(label(story->ttfStory)->pendingText(), "看完了");
}

TEST_F(StoryTest, AMovieNameThatIsNotPlainIsNotPlayed) {
    // The delegate is cleared first, so that finding it still null shows that the story never
    // turned to the player.
    VideoPlayer::sharedInstance()->setDelegate(nullptr);
    ASSERT_NE(start({{0, 10002, 1, 4, 0, "", "../../intro.mp4", 0, 0, 1},
                     {1, 10002, 1, 3, 0, "甲", "跳过了", 0.1f, -1, -1}}),
              nullptr);
    EXPECT_EQ(VideoPlayer::sharedInstance()->delegate(), nullptr);
    EXPECT_EQ(label(story->ttfStory)->pendingText(), "跳过了");
}

TEST_F(StoryTest, AnAfterStoryShowsTheFightersAndTheResult) {
    Battle* battle = Battle::getInstance();
    battle->fireCount = 3;
    battle->fireIndex = 3;
    battle->storyAfter = 7;
    // The fighters are hidden beforehand, so their being visible at the end has to come from the
    // story's end.
    playback->setWarriorVisible(false);
    start({{7, 10002, 1, 3, 0, "甲", "赢了", 0.1f, -1, -1}});
    harness::tap(engine::Point(480, 320));
    harness::tap(engine::Point(480, 320));
    EXPECT_FALSE(storyShown());
    // Each side has nine places, and those without a fighter give null and are passed over.
    for (int i = 0; i < 9; ++i)
        for (bool own : {true, false})
            if (JActor* a = playback->actorAt(own, i)) {
                EXPECT_TRUE(player::shown(a)) << own << " " << i;
            }
    // After this story the battle goes on to the result panel, tag 1004, where a "before" story
    // goes on to the fight.
    EXPECT_EQ(battle->state, kBattleStateResult);
    EXPECT_NE(playback->getChildByTag(1004), nullptr);
}

TEST_F(StoryTest, MusicPlaysOnceWhenOnAndNothingPlays) {
    struct Case {
        bool musicOn;
        bool playing;
        const char* background;
        const char* storyMusic;  // the state machine stops the music for a story with its own
        const char* expected;    // "" none
    };
    // With a background set, the story's own music plays, and nothing plays if it names none. With
    // no background, the battle music is taken instead. Music switched off, or a piece already
    // playing, means no call at all.
    const Case cases[] = {
        {true, false, "bg_demo.png", "story_1.mp3", "story_1.mp3"},
        {true, false, "", "story_1.mp3", "sound_10008.mp3"},
        {false, false, "bg_demo.png", "story_1.mp3", ""},
        {true, true, "", "", ""},
        {true, false, "bg_demo.png", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expected) + "|" + c.background);
        Battle* battle = Battle::getInstance();
        battle->state = kBattleStateScene;
        battle->background = c.background;
        battle->storyMusic = c.storyMusic;
        battle->battleMusic = "sound_10008.mp3";
        User::getInstance()->setGameSet(c.musicOn, true, true, false, 80, 80, false);
        engine::AudioPlayer* audio = engine::AudioPlayer::getInstance();
        // The previous round may have left music running, which would make the story keep quiet,
        // so only the playing flag decides here.
        audio->stopBackgroundMusic();
        if (c.playing) audio->playBackgroundMusic(temp().writable() + "sound_10008.mp3", true);
        // Forgets the play call made just above, so that only the story's own calls are counted.
        audio->clearCalls();
        start({{0, 10002, 1, 3, 0, "甲", "话", 0.1f, -1, -1}});
        std::vector<engine::AudioCall> plays;
        for (const engine::AudioCall& call : audio->calls())
            if (call.call == "playBackgroundMusic") plays.push_back(call);
        if (*c.expected) {
            ASSERT_EQ(plays.size(), 1u);
            // The call carries a full path, so only the file name is searched for. The story's
            // music is not looped, unlike the piece started for the "playing" case.
            EXPECT_NE(plays[0].path.find(c.expected), std::string::npos);
            EXPECT_FALSE(plays[0].loop);
        } else {
            EXPECT_TRUE(plays.empty());
        }
        story->removeFromParent();
        story = nullptr;
    }
}

}  // namespace
