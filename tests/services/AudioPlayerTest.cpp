/*
 * Checks the audio player's bookkeeping: whether music counts as playing, the volume limits, the
 * effect ids and the journal of calls. The files hold only the text ID3, so what matters is
 * whether a file exists, not its sound. Each test starts with a new player, because the player is
 * a singleton that would otherwise carry volumes, music and journal over from the test before.
 */
#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "engine/AudioPlayer.h"
#include "engine/Log.h"

using engine::AudioPlayer;

namespace {

class AudioPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::LogRecorder::setEcho(false);
        AudioPlayer::destroyInstance();
        // The files go into the writable folder, and the tests then name them without it.
        dir.write("writable/main.mp3", "ID3");
        dir.write("writable/login.mp3", "ID3");
        dir.write("writable/btn_click.mp3", "ID3");
    }
    // The player goes while the temporary directory still exists, since the member is destroyed
    // only after TearDown.
    void TearDown() override { AudioPlayer::destroyInstance(); }
    support::TempDir dir;
};

TEST_F(AudioPlayerTest, MusicStatesFollowPlayStopPauseResume) {
    AudioPlayer* a = AudioPlayer::getInstance();
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    a->playBackgroundMusic("missing.mp3", true);
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    a->playBackgroundMusic("main.mp3", true);
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    a->pauseBackgroundMusic();
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    a->resumeBackgroundMusic();
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    a->endMusic();  // looped music does not end by itself
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    a->playBackgroundMusic("login.mp3", false);  // replaces
    EXPECT_EQ(a->currentMusic(), "login.mp3");
    // endMusic plays the part of a track reaching its end. This one was started without looping,
    // so the music stops.
    a->endMusic();
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    a->resumeBackgroundMusic();  // ended, not paused
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    a->playBackgroundMusic("main.mp3");
    a->stopBackgroundMusic();
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    // Resuming works after a pause only; stopped music stays silent, just as ended music did
    // above.
    a->resumeBackgroundMusic();
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
}

TEST_F(AudioPlayerTest, EveryCallIsRecordedWithPathLoopAndVolume) {
    AudioPlayer* a = AudioPlayer::getInstance();
    a->setBackgroundMusicVolume(0.3f);
    a->setEffectsVolume(1.7f);
    a->playBackgroundMusic("main.mp3", true);
    unsigned id = a->playEffect("btn_click.mp3");
    a->stopEffect(id);
    a->unloadEffect("main.mp3");
    const auto& calls = a->calls();
    // One entry per call, in call order, so the indexes below follow the six calls above.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].call, "setBackgroundMusicVolume");
    EXPECT_FLOAT_EQ(calls[0].volume, 0.3f);
    EXPECT_EQ(calls[1].call, "setEffectsVolume");
    EXPECT_FLOAT_EQ(calls[1].volume, 1.0f);  // clamped
    EXPECT_EQ(calls[2].call, "playBackgroundMusic");
    EXPECT_EQ(calls[2].path, "main.mp3");
    EXPECT_TRUE(calls[2].loop);
    // The entry for playing carries the volume in force at that moment, here the 0.3 set by the
    // first call.
    EXPECT_FLOAT_EQ(calls[2].volume, 0.3f);
    EXPECT_EQ(calls[3].call, "playEffect");
    EXPECT_EQ(calls[3].path, "btn_click.mp3");
    EXPECT_FALSE(calls[3].loop);
    EXPECT_EQ(calls[4].call, "stopEffect");
    EXPECT_EQ(calls[5].call, "unloadEffect");
    EXPECT_EQ(calls[5].path, "main.mp3");
}

// Music and effects share the range 0 to 1: -0.5 becomes 0, 80 becomes 1, and values inside the
// range stay as given.
TEST_F(AudioPlayerTest, VolumesAreClamped) {
    struct Case {
        float in, out;
    } cases[] = {{-0.5f, 0}, {0, 0}, {0.4f, 0.4f}, {1, 1}, {80, 1}};
    AudioPlayer* a = AudioPlayer::getInstance();
    for (auto c : cases) {
        a->setBackgroundMusicVolume(c.in);
        a->setEffectsVolume(c.in);
        EXPECT_FLOAT_EQ(a->getBackgroundMusicVolume(), c.out) << c.in;
        EXPECT_FLOAT_EQ(a->getEffectsVolume(), c.out) << c.in;
    }
}

TEST_F(AudioPlayerTest, EffectsSwitchIsStoredOnly) {
    AudioPlayer* a = AudioPlayer::getInstance();
    EXPECT_TRUE(a->isEffectsOn());
    a->setEffectsOn(false);
    EXPECT_FALSE(a->isEffectsOn());
    // Effects are switched off by now, yet playing still hands out a new non-zero id each time.
    // Zero is kept for a file that cannot be found.
    unsigned first = a->playEffect("btn_click.mp3");
    unsigned second = a->playEffect("btn_click.mp3", true);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, first);
    EXPECT_EQ(a->playEffect("nothing.mp3"), 0u);
}

}  // namespace

TEST_F(AudioPlayerTest, TheCallJournalStaysBoundedAndKeepsTheNewestCalls) {
    AudioPlayer* a = AudioPlayer::getInstance();
    a->clearCalls();
    const int total = 250000;
    // None of these files exists; the calls are journalled all the same. The number in each name
    // lets the checks below tell which calls were kept.
    for (int i = 0; i < total; ++i) a->preloadEffect("e" + std::to_string(i) + ".mp3");
    ASSERT_LE(a->calls().size(), 100000u);
    ASSERT_GE(a->calls().size(), 50000u);
    EXPECT_EQ(a->calls().back().path, "e" + std::to_string(total - 1) + ".mp3");
    // What is kept is the newest stretch, in order.
    const size_t n = a->calls().size();
    // With n entries kept, the first must be number total - n. If 50000 are left, they run from
    // e200000 to e249999, with no gap at the old end.
    EXPECT_EQ(a->calls().front().path, "e" + std::to_string(total - static_cast<int>(n)) + ".mp3");
}
