// A video step with the Java side there: the activity is asked to play, the overlay waits with its
// touches and the music off, and the movie's end (a Java-thread callback) shows the next step.
#include <algorithm>

#include "Platform/JniBridge.h"
#include "Platform/VideoPlayer.h"
#include "TutorialFixture.h"
#include "engine/AudioPlayer.h"
#include "support/JavaControl.h"
#include "support/JvmEnvironment.h"

namespace tutorialtest {
namespace {

// The tests run video steps against a Java side that records calls and can fire callbacks.
// Offering the step leads to a playVideo call and makes the overlay the player's delegate; the
// finish callback then moves the overlay to nextId and clears the delegate. The player and the
// Java records are shared between tests, so they are reset around each one.
class VideoTest : public TutorialTest {
public:
    void SetUp() override {
        TutorialTest::SetUp();
        ASSERT_TRUE(support::JvmEnvironment::vm());
        // SetUp runs for each test, but the static registers the natives once per process and
        // keeps the result for later checks.
        static const bool registered = registerBridgeNatives();
        ASSERT_TRUE(registered);
        support::JavaControl::reset();
    }
    void TearDown() override {
        // Java threads are awaited first, so that a late callback does not meet a delegate being
        // cleared or an overlay being torn down.
        support::JavaControl::awaitThreads();
        VideoPlayer::sharedInstance()->setDelegate(nullptr);
        TutorialTest::TearDown();
    }
    static int playRequests() {
        const auto calls = support::JavaControl::calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const std::string& c) {
            return c.find("playVideo") != std::string::npos;
        }));
    }
};

TEST_F(VideoTest, TheMoviePlaysAndItsEndShowsTheNextStep) {
    for (int skippable : {0, 1}) {
        SCOPED_TRACE(skippable);
        StepRow video;
        video.type = 6, video.content = "intro.mp4", video.nextId = 2, video.skipEnable = skippable;
        StepRow next;
        next.id = 2;
        writeSteps({video, next});
        engine::AudioPlayer* audio = engine::AudioPlayer::getInstance();
        // Music has to be playing beforehand, or finding it off during the movie would prove
        // nothing.
        audio->playBackgroundMusic(temp().write("writable/main.mp3", "ID3"), true);
        support::JavaControl::clearCalls();
        openScreen();
        TutorialLayer* t = offer(screen, 1);
        ASSERT_NE(t, nullptr);
        VideoPlayer* player = VideoPlayer::sharedInstance();
        EXPECT_EQ(playRequests(), 1);
        EXPECT_EQ(player->delegate(), t);
        // The flag is the inverse of skipEnable: 0 must give noSkip true, 1 must give false.
        EXPECT_EQ(player->impl()->noSkip(), skippable == 0);
        EXPECT_FALSE(audio->isBackgroundMusicPlaying());
        EXPECT_FALSE(t->isAcceptTouch());
        // Taps wait for the movie.
        harness::tap(engine::Point(300, 300));
        EXPECT_EQ(t->tutorialId, 1);

        support::JavaControl::fire("movieFinishCallBack");
        ASSERT_TRUE(support::JavaControl::awaitThreads());
        // The callback arrives on a Java thread, so the test waits for that thread and then runs
        // one frame before looking at the overlay.
        harness::step(1);
        EXPECT_EQ(t->tutorialId, 2);
        EXPECT_TRUE(t->isAcceptTouch());
        EXPECT_TRUE(audio->isBackgroundMusicPlaying());
        EXPECT_EQ(player->delegate(), nullptr);
        audio->stopBackgroundMusic();
    }
}

TEST_F(VideoTest, AVideoNameThatIsNoPlainFileIsNotPlayed) {
    StepRow video;
    video.type = 6, video.content = "../../etc/movie.mp4", video.nextId = 2;
    StepRow next;
    next.id = 2;
    writeSteps({video, next});
    support::JavaControl::clearCalls();
    openScreen();
    TutorialLayer* t = offer(screen, 1);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(playRequests(), 0);
    EXPECT_TRUE(t->isAcceptTouch());
    // The refused movie leaves an ordinary step behind: touches stay on and a tap leads to nextId,
    // so the player is not stuck.
    harness::tap(engine::Point(300, 300));
    EXPECT_EQ(t->tutorialId, 2);
}

}  // namespace
}  // namespace tutorialtest
