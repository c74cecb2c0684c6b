// The overlay on a screen: how screens add and reuse it, what each step type shows, where a speech
// bubble goes, the touch target and its mask, and the taps that move the tour on.
#include <algorithm>
#include <cstdio>

#include <variant>

#include "Platform/NodeHelpers.h"
#include "System/Campaign/CampaignScene.h"
#include "System/Hometown/HometownScene.h"
#include "System/Player/User.h"
#include "TutorialFixture.h"
#include "engine/AudioPlayer.h"
#include "engine/DrawRecorder.h"
#include "engine/Sprite.h"
#include "support/PlayerView.h"

namespace tutorialtest {
namespace {

// A handler below the overlay that counts the touches it gets.
class TouchProbe : public engine::TouchHandler {
public:
    // Registers straight away in the shared dispatcher, so a test that needs the probe below the
    // overlay passes a number above the overlay's priority: the lower number gets the touch first.
    explicit TouchProbe(int priority) {
        engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, priority, false);
    }
    bool onTouchBegan(engine::Touch*) override {
        // The count runs on for the probe's whole life and is not reset between taps, so tests
        // compare it with a running total.
        ++began;
        return true;
    }
    int began = 0;
};

// A type 0 row with every rectangle a dialog uses. The touch target spans x 600 to 700 and y 400
// to 480, and the mask opening is 10 units wider on each side (590 to 710, 390 to 490), so a test
// can tell which of the two was used. With next left at 0 the tour ends after this step.
StepRow dialog(int id, const std::string& text, int next = 0) {
    StepRow r;
    r.id = id;
    r.type = 0;
    r.content = text;
    r.contentSize = "{300,100}";
    r.pointTo = "{400,200}";
    r.boardRect = "{{100,120},{500,160}}";
    r.touchRect = "{{600,400},{100,80}}";
    r.maskRect = "{{590,390},{120,100}}";
    r.trainerPos = "{150,180}";
    r.trainerType = 1;
    r.nextId = next;
    return r;
}

// Gives a tap position that is certain to be inside a rectangle written in table form:
// "{{600,400},{100,80}}" gives (650, 440).
engine::Point centreOf(const std::string& rect) {
    const engine::Rect r = engine::rectFromString(rect);
    return engine::Point(r.getMidX(), r.getMidY());
}

class OverlayTest : public TutorialTest {
protected:
    // The plain screen with these steps in the table, offered step 1.
    TutorialLayer* offered(const std::vector<StepRow>& steps) {
        // The table has to be in place before the offer, because that is when the row is looked
        // up. writeSteps also forgets the steps the player has seen, which is what lets a loop
        // call this again and again with step 1 and get a new screen and a new overlay each time.
        writeSteps(steps);
        openScreen();
        return offer(screen, 1);
    }
};

// Follows one overlay through three requests: a first step, a second step on the same screen, and
// the second step once more.
TEST_F(OverlayTest, ScreensAddTheOneOverlayAndEveryShownStepIsRecordedAndReported) {
    StepRow five;
    five.id = 5;
    TutorialLayer* t = offered({dialog(1, "欢迎"), five});
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getZOrder(), 100);
    EXPECT_EQ(t->getParent(), screen);
    EXPECT_EQ(player::shownText(t->ttfAny), "");
    EXPECT_FALSE(player::shown(t->sprSkip));
    EXPECT_EQ(Player::getInstance()->tutorialOverlayShown, 1);
    EXPECT_EQ(t->tutorialId, 1);
    EXPECT_EQ(reports(), (std::vector<int>{1}));
    // Once shown, the step counts as seen, and the player model answers -1 for it.
    EXPECT_EQ(Player::getInstance()->needTutorial(1), -1);

    // A later check on the same screen reuses it.
    Player::getInstance()->checkForTutorial(screen, {1, 5, 0});
    // Step 1 is already recorded as seen, so the check passes over it and takes 5, the next number
    // in the list.
    EXPECT_EQ(overlayOn(screen), t);
    EXPECT_EQ(harness::findAll(screen, [](engine::Node* n) { return dynamic_cast<TutorialLayer*>(n); }).size(), 1u);
    EXPECT_EQ(t->tutorialId, 5);
    // bodiesOf returns every 20005 frame since the start and leaves the m_seenReports position
    // alone. That is why both bodies are here and the reports() call below still finds step 5 as
    // new.
    const std::vector<Bytes> bodies = bodiesOf(20005);
    ASSERT_EQ(bodies.size(), 2u);
    // The step number travels as two bytes, low byte first, so 5 is 05 00.
    EXPECT_EQ(bodies[1], (Bytes{0x05, 0x00}));
    EXPECT_EQ(reports(), (std::vector<int>{5}));

    // The current step again changes nothing and reports nothing.
    t->setTutorialId(5);
    EXPECT_EQ(overlayOn(screen), t);
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(assertBoxes(), 0);
}

// Step 1 names step 2 as its follower, but the table has no row 2. Moving on must then close the
// overlay, and the missing step must not be reported.
TEST_F(OverlayTest, AStepWithoutARowClosesAndCloseUndoesEverything) {
    TutorialLayer* t = offered({dialog(1, "欢迎", 2)});
    ASSERT_NE(t, nullptr);
    (void)reports();
    // Closing takes the overlay out of its parent, which may hold the last reference. This one
    // keeps the object alive for the checks below.
    engine::Ref<TutorialLayer> keep(t);
    t->setTutorialId(2);
    EXPECT_EQ(overlayOn(screen), nullptr);
    EXPECT_EQ(t->getParent(), nullptr);
    EXPECT_EQ(Player::getInstance()->tutorialOverlayShown, 0);
    // Equal corners mean there is no opening, and with no opening the dimming mask is not drawn
    // either.
    EXPECT_EQ(t->maskOrigin, t->maskCorner);
    EXPECT_FALSE(engine::Director::getInstance()->getTouchDispatcher()->isRegistered(t));
    EXPECT_TRUE(reports().empty());
}

// Here nobody closes the overlay: its host panel is taken off the screen. The flag in the player
// model must still be cleared, or it would claim an overlay that no longer exists.
TEST_F(OverlayTest, TheShowingFlagGoesWithAHostThatGoes) {
    writeSteps({dialog(1, "欢迎")});
    openScreen();
    engine::Node* panel = engine::Node::create();
    screen->addChild(panel);
    ASSERT_NE(offer(panel, 1), nullptr);
    EXPECT_EQ(Player::getInstance()->tutorialOverlayShown, 1);
    panel->removeFromParent();
    EXPECT_EQ(Player::getInstance()->tutorialOverlayShown, 0);
}

TEST_F(OverlayTest, TheOverlayTakesTouchesAtPriorityTwelveAndSwallowsThem) {
    writeSteps({dialog(1, "欢迎")});
    openScreen();
    // 20 is behind the overlay's own priority, so the probe hears only what the overlay lets pass.
    TouchProbe below(20);
    TutorialLayer* t = offer(screen, 1);
    ASSERT_NE(t, nullptr);
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    EXPECT_EQ(touches->priorityOf(t), TutorialLayer::kTouchPriority);
    // The point lies far outside the step's touch rectangle, and the touch is swallowed all the
    // same: the overlay blocks the whole screen, not just its target.
    harness::tap(engine::Point(20, 20));
    EXPECT_EQ(below.began, 0);
    // Hidden up the chain or switched off, it lets touches through.
    screen->setVisible(false);
    harness::tap(engine::Point(20, 20));
    EXPECT_EQ(below.began, 1);
    screen->setVisible(true);
    // A mop-up push opens its panel over the screen, which switches the overlay's touches off too.
    Player::getInstance()->setGameState(kGameStateHometown);
    deliver([&] {
        // The game state is set first, so the push arrives while the player counts as being on the
        // home screen.
        push(m_game, 41012, BodyBuilder().i32(1).i32(1).i32(206).i32(0).i32(0).i32(0).i32(0).i32(1).i32(0), gameHandle());
    });
    // Makes sure the panel really opened; without it the next checks would say nothing about the
    // push.
    ASSERT_NE(NodeHelpers::getChildByTag(screen, kTagMopupRewardLayer, true), nullptr);
    EXPECT_FALSE(t->isAcceptTouch());
    harness::tap(engine::Point(20, 20));
    EXPECT_EQ(below.began, 2);
}

// ---------------------------------------------------------------- step types

TEST_F(OverlayTest, EachStepTypeShowsItsParts) {
    // One row and the parts that must be visible for it. The flags are checked both ways, so a
    // part left showing by the wrong step type fails too.
    struct Case {
        const char* what;
        StepRow row;
        bool bubble, trainer, trainerMirrored, anim, touchFrame;
    };
    StepRow mirrored = dialog(1, "镜像");
    mirrored.trainerType = 2;
    StepRow noTrainer = dialog(1, "无人");
    noTrainer.trainerType = 0;
    // For type 1, content names the description file and param3 the sequence inside it.
    StepRow anim;
    anim.type = 1, anim.content = "finger.xml", anim.param3 = "finger", anim.pointTo = "{300,250}";
    // The file is there but the sequence is not. The picture must stay hidden, and no assert box
    // may appear.
    StepRow animMissing = anim;
    animMissing.param3 = "nothing_here";
    // Type 4 shows a single frame: content names the sheet and param3 the frame in it. It uses the
    // same sprite as the animation, hence the same anim flag in the table.
    StepRow picture;
    picture.type = 4, picture.content = "10041_stand.plist", picture.param3 = "10041_stand_0001.png";
    picture.pointTo = "{320,260}";
    StepRow touch;
    touch.type = 5, touch.touchRect = "{{200,100},{80,60}}", touch.rectVisible = 1, touch.maskRect = "{{190,90},{100,80}}";
    // Asks for a visible frame just as the touch row does, yet gets none: the frame belongs to
    // type 5 and is not one of the common parts.
    StepRow other;
    other.type = 9, other.touchRect = "{{200,100},{80,60}}", other.rectVisible = 1;
    const Case cases[] = {
        {"dialog, trainer one way", dialog(1, "你好"), true, true, false, false, false},
        {"dialog, trainer mirrored", mirrored, true, true, true, false, false},
        {"dialog, no trainer", noTrainer, true, false, false, false, false},
        {"animation", anim, false, false, false, true, false},
        {"animation without its sequence", animMissing, false, false, false, false, false},
        {"still picture", picture, false, false, false, true, false},
        {"touch target", touch, false, false, false, false, true},
        {"unknown type: only the common parts", other, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TutorialLayer* t = offered({c.row});
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(player::shown(t->nodeTip), c.bubble);
        EXPECT_EQ(player::shown(t->sprTrainer), c.trainer);
        if (c.trainer) {
            // Mirroring is done with a negative x scale, so the sign alone tells the direction
            // whatever the size of the picture.
            EXPECT_EQ(t->sprTrainer->getScaleX() < 0, c.trainerMirrored);
            EXPECT_EQ(t->sprTrainer->getPosition(), engine::Point(150, 180));
            // One running action shows that the trainer's animation was started; a trainer without
            // its description has none.
            EXPECT_EQ(t->sprTrainer->numberOfRunningActions(), 1u);
        }
        EXPECT_EQ(player::shown(t->sprAnim), c.anim);
        if (c.anim) {
            EXPECT_EQ(t->sprAnim->getPosition(), engine::pointFromString(c.row.pointTo));
        }
        EXPECT_EQ(player::shown(t->sprTouchRect), c.touchFrame);
        // The recorder is cleared only in SetUp, so this counts the boxes of all cases so far, and
        // the first bad case makes the later ones fail as well.
        EXPECT_EQ(assertBoxes(), 0);
    }
}

// The text box comes from pointTo and contentSize, the board behind it from boardRect. The two are
// set independently of each other.
TEST_F(OverlayTest, ADialogTypesItsTextIntoItsBoxAndThenOffersItsTarget) {
    TutorialLayer* t = offered({dialog(1, "一二三四五")});
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->ttfContent->getPosition(), engine::Point(400, 200));
    EXPECT_EQ(t->ttfContent->getContentSize().width, 300);
    EXPECT_EQ(t->sprContentBg->getPosition(), engine::Point(100, 120));
    EXPECT_EQ(t->sprContentBg->getContentSize(), engine::Size(500, 160));
    EXPECT_TRUE(typing(t));
    // 0.02 s a character: five characters are out after a little over five steps.
    harness::stepDt(0.02, 3);
    // Three steps make 0.06 s, short of the 0.10 s that five characters take. Four more bring it
    // to 0.14 s, past the end.
    EXPECT_TRUE(typing(t));
    harness::stepDt(0.02, 4);
    EXPECT_FALSE(typing(t));
    EXPECT_EQ(player::shownText(t->ttfContent), "一二三四五");
    // Typing alone does not set up the target: the first tap does that.
    EXPECT_EQ(t->maskOrigin, t->maskCorner);
}

// With no player to start, no end of playback will ever be heard. The overlay must therefore go on
// accepting touches, or the player would be stuck on this step; a tap in the full-screen rectangle
// leads to step 2.
TEST_F(OverlayTest, AVideoStepWithoutTheJavaSideKeepsItsTaps) {
    StepRow video;
    video.type = 6, video.content = "intro.mp4", video.touchRect = "{{0,0},{960,640}}", video.nextId = 2, video.skipEnable = 1;
    StepRow next;
    next.id = 2;
    TutorialLayer* t = offered({video, next});
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isAcceptTouch());
    harness::tap(engine::Point(300, 300));
    EXPECT_EQ(t->tutorialId, 2);
}

TEST_F(OverlayTest, TheVideoEndResumesTheMusicAndShowsTheNextStep) {
    StepRow video;
    video.type = 6, video.content = "intro.mp4", video.nextId = 2;
    StepRow next;
    next.id = 2;
    TutorialLayer* t = offered({video, next});
    ASSERT_NE(t, nullptr);
    engine::AudioPlayer* audio = engine::AudioPlayer::getInstance();
    // Music has to be playing beforehand, since the test is about it being paused and then
    // resumed.
    audio->playBackgroundMusic(temp().write("writable/main.mp3", "ID3"), true);
    ASSERT_TRUE(audio->isBackgroundMusicPlaying());
    // What the video player's delegate hears at the start and at the end.
    t->movieStartsPlaying();
    EXPECT_TRUE(t->musicPaused);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // While the film runs the overlay takes no touches, so a tap cannot move the tour on under it.
    EXPECT_FALSE(t->isAcceptTouch());
    t->moviePlaybackFinished();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(t->isAcceptTouch());
    EXPECT_EQ(t->tutorialId, 2);
    // The audio player is shared by all tests, so the music is stopped here and does not run on
    // into the next one.
    audio->stopBackgroundMusic();
}

// ---------------------------------------------------------------- bubble placement

TEST_F(OverlayTest, ASpeechBubbleIsPlacedByItsDirection) {
    // centre is where the bubble's middle ends up on the 960 by 640 screen; arrowAt is measured
    // inside the bubble.
    struct Case {
        const char* what;
        std::string point;
        int direction;
        engine::Point centre;
        int arrow;  // 0 none, 1 top, 2 bottom
        engine::Point arrowAt;
        bool mirrored;
    };
    // The bubble is 200 by 75. Direction 3 at (100,300) gives x 100 + 100 = 200 and y 300 + 37.5 +
    // 20 = 357.5, the 20 leaving room for the arrow; directions 1 and 2 subtract the same 57.5.
    // The result is then kept on the screen: at (900,600) the sum is (1000, 657.5), which becomes
    // (960 - 100, 640 - 37.5) = (860, 602.5). Directions 1 and 4 at x 100 also end at 100, half
    // the width, as they would otherwise cross the left edge. The arrow's place does not change
    // when the bubble is moved.
    const Case cases[] = {
        {"0: right and up of the point", "{100,300}", 0, {200, 337.5f}, 0, {}, false},
        {"1: left, below", "{100,300}", 1, {100, 242.5f}, 1, {180, 77}, false},
        {"2: right, below", "{100,300}", 2, {200, 242.5f}, 1, {20, 77}, true},
        {"3: right, above", "{100,300}", 3, {200, 357.5f}, 2, {20, -1}, false},
        {"4: left, above", "{100,300}", 4, {100, 357.5f}, 2, {180, -1}, true},
        {"7: the centre", "{100,300}", 7, {480, 320}, 0, {}, false},
        {"3 at the top right corner: clamped", "{900,600}", 3, {860, 602.5f}, 2, {20, -1}, false},
        {"1 at the bottom left corner: clamped", "{50,10}", 1, {100, 37.5f}, 1, {180, 77}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StepRow r;
        r.type = 88, r.content = "", r.pointTo = c.point, r.tipDirection = c.direction;
        r.touchRect = "{{60,260},{80,80}}";
        // Differs from the touch rectangle, so the mask check at the end of the loop shows which
        // of the two a speech bubble uses.
        r.maskRect = "{{0,0},{10,10}}";
        TutorialLayer* t = offered({r});
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(player::shown(t->nodeTip));
        EXPECT_EQ(t->nodeTip->getContentSize(), engine::Size(200, 75));
        EXPECT_EQ(t->nodeTip->getPosition(), c.centre);
        EXPECT_EQ(player::shown(t->sprPointT), c.arrow == 1);
        EXPECT_EQ(player::shown(t->sprPointB), c.arrow == 2);
        engine::Node* arrow = c.arrow == 1 ? t->sprPointT : c.arrow == 2 ? t->sprPointB : nullptr;
        if (arrow) {
            EXPECT_EQ(arrow->getPosition(), c.arrowAt);
            EXPECT_EQ(arrow->getScaleX() < 0, c.mirrored);
        }
        // Once the (empty) text has run, the touch rectangle itself is left undimmed.
        stepSeconds(0.6);
        // The opening runs from the rectangle's origin to origin plus size: 60 + 80 = 140 and 260
        // + 80 = 340.
        EXPECT_EQ(t->maskOrigin, engine::Point(60, 260));
        EXPECT_EQ(t->maskCorner, engine::Point(140, 340));
    }
}

TEST_F(OverlayTest, ABubbleOfItsOwnSizeWithTheHintInItsCorner) {
    StepRow r;
    r.type = 88, r.content = "", r.contentSize = "{290,90}", r.pointTo = "{300,300}", r.tipDirection = 0;
    r.touchRect = "{{0,0},{960,640}}";
    TutorialLayer* t = offered({r});
    ASSERT_NE(t, nullptr);
    // The bubble is 10 units larger than the given content size in both directions, and the text
    // sits in its middle.
    EXPECT_EQ(t->nodeTip->getContentSize(), engine::Size(300, 100));
    EXPECT_EQ(t->ttfContent->getPosition(), engine::Point(150, 50));
    stepSeconds(0.6);
    EXPECT_TRUE(player::shown(t->ttfAny));
    // The node's position is its centre, so half of 300 by 100 is taken off to get the lower left
    // corner. The hint is then 30 in from the right edge and 10 above the bottom.
    const engine::Point bubbleOrigin = t->nodeTip->getPosition() - engine::Point(150, 50);
    EXPECT_EQ(t->ttfAny->getPosition() - bubbleOrigin, engine::Point(270, 10));
    // A target covering the whole screen gets the hint instead of a mask opening.
    EXPECT_EQ(t->maskOrigin, t->maskCorner);
}

// ---------------------------------------------------------------- touch target, mask, finger

TEST_F(OverlayTest, TheTouchTargetIsTheHintOrTheFrameWithTheMask) {
    StepRow whole;
    whole.boardRect = "{{100,120},{500,160}}";
    TutorialLayer* t = offered({whole});
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(player::shown(t->ttfAny));
    // The hint stands 10 units inside the board's lower right corner: 100 + 500 - 10 = 590 and 120
    // + 10 = 130.
    EXPECT_EQ(t->ttfAny->getPosition(), engine::Point(590, 130));
    EXPECT_FALSE(player::shown(t->sprTouchRect));
    EXPECT_EQ(t->maskOrigin, t->maskCorner);

    // rectVisible decides only whether the frame is seen. The frame is placed and the mask opened
    // in both cases.
    for (int visible : {0, 1}) {
        SCOPED_TRACE(visible);
        StepRow part;
        part.touchRect = "{{200,100},{80,60}}", part.maskRect = "{{190,90},{100,80}}", part.rectVisible = visible;
        t = offered({part});
        ASSERT_NE(t, nullptr);
        EXPECT_FALSE(player::shown(t->ttfAny));
        EXPECT_EQ(player::shown(t->sprTouchRect), visible == 1);
        EXPECT_EQ(t->sprTouchRect->getPosition(), engine::Point(200, 100));
        EXPECT_EQ(t->sprTouchRect->getContentSize(), engine::Size(80, 60));
        // For this step type the opening follows maskRect, not touchRect: 190 + 100 = 290 and 90 +
        // 80 = 170.
        EXPECT_EQ(t->maskOrigin, engine::Point(190, 90));
        EXPECT_EQ(t->maskCorner, engine::Point(290, 170));
    }
}

TEST_F(OverlayTest, TheMaskIsDrawnBeforeTheOverlaysChildren) {
    StepRow part;
    part.touchRect = "{{200,100},{80,60}}", part.maskRect = "{{190,90},{100,80}}", part.rectVisible = 1;
    TutorialLayer* t = offered({part});
    ASSERT_NE(t, nullptr);
    engine::DrawRecorder recorder;
    recorder.begin();
    t->visit(recorder);
    const auto& records = recorder.records();
    ASSERT_GT(records.size(), 1u);
    // The overlay's own drawing comes first, then its children (the visible frame among them).
    const auto* mask = std::get_if<engine::PolygonRecord>(&records[0]);
    ASSERT_NE(mask, nullptr);
    // The dimming is a single filled polygon. Points 0 and 4 are opposite corners of the opening,
    // so those two are enough to pin down its place and size.
    ASSERT_EQ(mask->points.size(), 10u);
    EXPECT_EQ(mask->points[0], engine::Point(190, 90));
    EXPECT_EQ(mask->points[4], engine::Point(290, 170));
    EXPECT_EQ(mask->color, (engine::Color4F{0, 0, 0, 0.5f}));
    EXPECT_TRUE(mask->filled);

    // The tap below closes the overlay, and it is drawn once more after that, so it must outlive
    // its removal.
    engine::Ref<TutorialLayer> keep(t);
    // A tap inside the step's touch area: its event does nothing and no step follows, so it closes.
    player::tap(engine::Point(240, 130));
    ASSERT_EQ(t->getParent(), nullptr);
    engine::DrawRecorder after;
    after.begin();
    t->visit(after);
    for (const auto& r : after.records()) EXPECT_EQ(std::get_if<engine::PolygonRecord>(&r), nullptr);
}

// The last case is a dialog that is still typing. Its finger is already placed and running but
// stays hidden, which is why the position checks depend on the type and not on visibility.
TEST_F(OverlayTest, TheFingerRunsAtItsPointMirroredForTypeTwoOnceTheTextIsComplete) {
    struct Case {
        int type;
        bool dialogStep;
        bool visible, mirrored;
    };
    const Case cases[] = {{0, false, false, false}, {1, false, true, false}, {2, false, true, true}, {1, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        StepRow r = c.dialogStep ? dialog(1, "等一等") : StepRow{};
        r.fingerType = c.type, r.fingerPos = "{333,222}";
        TutorialLayer* t = offered({r});
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(player::shown(t->sprFinger), c.visible);
        if (c.type > 0) {
            EXPECT_EQ(t->sprFinger->getPosition(), engine::Point(333, 222));
            EXPECT_EQ(t->sprFinger->getScaleX() < 0, c.mirrored);
            EXPECT_EQ(t->sprFinger->numberOfRunningActions(), 1u);
        }
    }
}

// ---------------------------------------------------------------- taps

TEST_F(OverlayTest, TapsMoveTheTourOn) {
    // advanced tells whether the listed taps, and no more than those, lead to step 2.
    struct Case {
        const char* what;
        StepRow row;
        std::vector<engine::Point> taps;
        bool advanced;
    };
    const engine::Point inside = centreOf("{{600,400},{100,80}}");
    const engine::Point outside(50, 50);
    // A dialog's first tap completes the text and its second hides the bubble. Without a finger
    // that second tap also runs the event if it is inside the target. With a finger it only brings
    // the finger out, and a third tap is needed.
    StepRow withFinger = dialog(1, "有手指", 2);
    withFinger.fingerType = 1, withFinger.fingerPos = "{650,440}";
    StepRow target;
    target.touchRect = "{{600,400},{100,80}}", target.nextId = 2;
    const Case cases[] = {
        {"dialog without a finger: two taps", dialog(1, "没有手指", 2), {inside, inside}, true},
        {"dialog without a finger: one tap only completes", dialog(1, "没有手指", 2), {inside}, false},
        {"dialog: the second tap outside does not run the event", dialog(1, "没有手指", 2), {inside, outside}, false},
        {"dialog with a finger: three taps", withFinger, {inside, inside, inside}, true},
        {"dialog with a finger: two are not enough", withFinger, {inside, inside}, false},
        {"touch target: a tap inside", target, {inside}, true},
        {"touch target: a tap outside does nothing", target, {outside}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StepRow next;
        // Step 2 needs a row of its own; without one, moving on would close the overlay instead of
        // showing 2.
        next.id = 2;
        writeSteps({c.row, next});
        openScreen();
        TouchProbe below(20);
        TutorialLayer* t = offer(screen, 1);
        ASSERT_NE(t, nullptr);
        for (const engine::Point& p : c.taps) harness::tap(p);
        EXPECT_EQ(t->tutorialId, c.advanced ? 2 : 1);
        // Taps that miss the target or only complete the text are swallowed as well.
        EXPECT_EQ(below.began, 0);
    }
}

TEST_F(OverlayTest, ADragIsNoTap) {
    StepRow target;
    target.touchRect = "{{600,400},{100,80}}", target.nextId = 2;
    StepRow next;
    next.id = 2;
    TutorialLayer* t = offered({target, next});
    ASSERT_NE(t, nullptr);
    // Both drags start and end inside the target, so only the distance differs: 60 units is no
    // longer a tap, 50 still is.
    harness::drag(engine::Point(610, 410), engine::Point(670, 410), 3);
    EXPECT_EQ(t->tutorialId, 1);
    harness::drag(engine::Point(610, 410), engine::Point(660, 410), 3);
    EXPECT_EQ(t->tutorialId, 2);
}

TEST_F(OverlayTest, TheClickSoundPlaysOnlyWithEffectsOn) {
    for (bool effects : {true, false}) {
        SCOPED_TRACE(effects);
        StepRow target;
        target.nextId = 0;
        writeSteps({target});
        // The second argument is the effects switch; the other settings are the same in both
        // rounds.
        User::getInstance()->setGameSet(true, effects, true, false, 80, 80, false);
        openScreen();
        ASSERT_NE(offer(screen, 1), nullptr);
        engine::AudioPlayer* audio = engine::AudioPlayer::getInstance();
        // Drops what was recorded while opening the screen and in the previous round, so only
        // sounds from this tap are looked at.
        audio->clearCalls();
        harness::tap(engine::Point(300, 300));
        const auto& calls = audio->calls();
        const bool clicked = std::any_of(calls.begin(), calls.end(), [](const engine::AudioCall& a) {
            return a.call == "playEffect" && a.path.find("btn_click.mp3") != std::string::npos;
        });
        EXPECT_EQ(clicked, effects);
        // The step ends either way: the setting silences the click but does not stop the tap.
        EXPECT_EQ(overlayOn(screen), nullptr);
    }
}

TEST_F(OverlayTest, SkipEndsTheTourForGood) {
    StepRow r = dialog(1, "一二三四五");  // still typing at the first tap
    r.skipEnable = 1;
    r.nextId = 2;
    StepRow next;
    next.id = 2;
    TutorialLayer* t = offered({r, next});
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(player::shown(t->sprSkip));
    (void)reports();
    // The first tap completes the text; the second hides the bubble and reaches the skip button.
    EXPECT_TRUE(player::touch(t->sprSkip));
    EXPECT_EQ(overlayOn(screen), t);
    EXPECT_TRUE(player::touch(t->sprSkip));
    EXPECT_EQ(overlayOn(screen), nullptr);
    EXPECT_EQ(Player::getInstance()->tutorialsOn, 0);
    // e7 03 with the low byte first is 0x03e7, or 999, the number sent in place of a step when the
    // tour is skipped.
    EXPECT_EQ(bodiesOf(20005).back(), (Bytes{0xe7, 0x03}));
    EXPECT_EQ(reports(), (std::vector<int>{999}));
    // Step 2 has a row and was never shown, so only the switched-off tutorials can keep it away.
    Player::getInstance()->checkForTutorial(screen, {2, 0});
    EXPECT_EQ(overlayOn(screen), nullptr);
    EXPECT_TRUE(reports().empty());
}

// These steps need a menu bar on the host screen. On a plain layer the overlay closes during the
// offer itself, before the step is reported.
TEST_F(OverlayTest, MenuBarStepsCloseAtOnceWithoutAMenuBar) {
    for (int step : {221, 241, 462}) {
        SCOPED_TRACE(step);
        StepRow r;
        r.id = step;
        writeSteps({r});
        openScreen();
        // Set the same way for both halves of the test, so for step 221 the screen is the only
        // difference.
        Player::getInstance()->openedFunctions = {6, 7};
        EXPECT_EQ(offer(screen, step), nullptr);
        EXPECT_TRUE(reports().empty());
        EXPECT_EQ(Player::getInstance()->tutorialOverlayShown, 0);
    }
    // On the home screen the menu bar lies under the HUD: the step shows.
    StepRow r;
    r.id = 221;
    writeSteps({r});
    HometownScene* home = HometownScene::layer();
    ASSERT_NE(home, nullptr);
    harness::runScene(home);
    Player::getInstance()->openedFunctions = {6, 7};
    TutorialLayer* t = offer(home, 221);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->tutorialId, 221);
    EXPECT_EQ(reports(), (std::vector<int>{221}));
}

// ---------------------------------------------------------------- the speech bubble's end

TEST_F(OverlayTest, ASpeechBubbleEndsAsADialogOnceItsTextIsComplete) {
    // Runs the same bubble without and with a finger, since that decides how many taps it takes.
    for (int finger : {0, 1}) {
        SCOPED_TRACE(finger);
        StepRow r;
        r.type = 88, r.content = "这里", r.pointTo = "{100,300}", r.tipDirection = 1;
        r.touchRect = "{{60,260},{80,80}}", r.nextId = 2, r.skipEnable = 1;
        r.fingerType = finger, r.fingerPos = "{100,300}";
        StepRow next;
        next.id = 2;
        TutorialLayer* t = offered({r, next});
        ASSERT_NE(t, nullptr);
        // Shows that the text was still running at the start, so its end below comes from time
        // passing and not from a tap.
        ASSERT_TRUE(typing(t));
        // The half-second check never hides the bubble; it offers the target once typing is over.
        stepSeconds(1.2);
        EXPECT_FALSE(typing(t));
        EXPECT_TRUE(player::shown(t->nodeTip));
        EXPECT_EQ(t->maskOrigin, engine::Point(60, 260));
        // Unlike in a dialog, the finger appears without any tap, as soon as the check finds the
        // text complete.
        EXPECT_EQ(player::shown(t->sprFinger), finger == 1);
        // A tap hides it; without a finger the same tap runs the event inside the rectangle.
        harness::tap(engine::Point(100, 300));
        EXPECT_FALSE(player::shown(t->nodeTip));
        // The point is inside the rectangle (60 to 140, 260 to 340). One tap is enough without a
        // finger; with one, the first tap hides the bubble and the second runs the event.
        EXPECT_EQ(t->tutorialId, finger ? 1 : 2);
        if (finger) {
            harness::tap(engine::Point(100, 300));
            EXPECT_EQ(t->tutorialId, 2);
        }
    }
}

TEST_F(OverlayTest, SkipIsReachableOnASpeechBubbleStep) {
    StepRow r;
    r.type = 88, r.content = "跳过", r.pointTo = "{100,300}", r.tipDirection = 1;
    r.touchRect = "{{60,260},{80,80}}", r.nextId = 2, r.skipEnable = 1;
    TutorialLayer* t = offered({r});
    ASSERT_NE(t, nullptr);
    // No time has passed since the offer, so the text is still typing and this touch is spent on
    // completing it.
    EXPECT_TRUE(player::touch(t->sprSkip));  // completes the text
    EXPECT_EQ(overlayOn(screen), t);
    EXPECT_TRUE(player::touch(t->sprSkip));  // hides the bubble and reaches the button
    EXPECT_EQ(overlayOn(screen), nullptr);
    EXPECT_EQ(Player::getInstance()->tutorialsOn, 0);
}

// ---------------------------------------------------------------- bad input

TEST_F(OverlayTest, MissingMembersRaiseTheAssertBoxAndTheStepStillShows) {
    // A layout in the writable directory that binds ttfContent and no other member takes the place
    // of the shipped one.
    temp().write("writable/teach.ccbi",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<layout version=\"1\">\n"
                 "  <layer class=\"TutorialLayer\" size=\"960,640\">\n"
                 "    <label member=\"ttfContent\" text=\"\" font=\"Helvetica\" fontSize=\"20\" pos=\"0,0\"/>\n"
                 "  </layer>\n</layout>\n");
    StepRow r = dialog(1, "缺少", 0);
    r.fingerType = 1;
    r.skipEnable = 1;
    TutorialLayer* t = offered({r});
    ASSERT_NE(t, nullptr);
    // One box for each of the ten other members, among them the finger, the trainer, the skip
    // button and the hint.
    EXPECT_EQ(assertBoxes(), 10);
    EXPECT_EQ(reports(), (std::vector<int>{1}));
    harness::tap(engine::Point(300, 300));
    // Two taps are enough although the row asks for a finger: with no finger sprite there is
    // nothing to wait for, so the tap that ends the dialog also runs the event, and nextId 0
    // closes the overlay.
    harness::tap(engine::Point(650, 440));
    EXPECT_EQ(overlayOn(screen), nullptr);
}

TEST_F(OverlayTest, AMissingTableOffersNothing) {
    // Drops any table already loaded, so the next lookup has to read the unusable file written
    // here.
    configregistry::destroyAll();
    temp().write("writable/tutorial_c.xml", "not a table");
    openScreen();
    EXPECT_EQ(offer(screen, 1), nullptr);
    EXPECT_TRUE(reports().empty());
}

TEST_F(OverlayTest, WithoutTheFingerOrTrainerDescriptionsTheyStayHidden) {
    // SetUp has unpacked both files, so they are removed again before the overlay is made and
    // looks for them.
    for (const char* file : {TutorialLayer::kFingerFile, TutorialLayer::kTrainerFile})
        std::remove((temp().writable() + file).c_str());
    StepRow r = dialog(1, "");
    r.fingerType = 1;
    // The whole screen is the target, so each tap at (10, 10) counts as inside.
    r.touchRect = "{{0,0},{960,640}}";
    TutorialLayer* t = offered({r});
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->sprTrainer->numberOfRunningActions(), 0u);
    harness::tap(engine::Point(10, 10));  // completes the text
    harness::tap(engine::Point(10, 10));  // hides the bubble; the finger has nothing to show
    EXPECT_FALSE(player::shown(t->sprFinger));
    // The step still takes the three taps of a dialog with a finger: the sprite exists and merely
    // has no animation, so the second tap does not run the event.
    EXPECT_EQ(overlayOn(screen), t);
    harness::tap(engine::Point(10, 10));
    EXPECT_EQ(overlayOn(screen), nullptr);
}

}  // namespace
}  // namespace tutorialtest
