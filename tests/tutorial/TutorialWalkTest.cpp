// The hero walk on the formation screen: the figure's way, the touches held off meanwhile, and what
// the end of the walk asks of the server.
#include "System/Embattle/EmbattleLayer.h"
#include "TutorialFixture.h"
#include "engine/Sprite.h"

namespace tutorialtest {
namespace {

// The tests write one walk row, offer it on a host layer and step the clock, then read the
// figure's position, the touch flags and the request bodies sent. The step id decides what follows
// the walk: 261 sends request 20305, 268 sends 20303, and 265 sends neither and frees the touches.
// The formation layer has to be on the screen before the step is offered, because the walk
// switches its host's touches off.
constexpr int kTagEmbattle = 1044;

class WalkTest : public TutorialTest {
protected:
    EmbattleLayer* openFormation() {
        openScreen();
        EmbattleLayer* formation = EmbattleLayer::layer();
        // A fatal assertion cannot be used in a function that returns a value, so null goes back
        // to the caller, whose own ASSERT ends the test.
        EXPECT_NE(formation, nullptr);
        if (formation) screen->addChild(formation, 0, kTagEmbattle);
        return formation;
    }
    // The content holds the hero id and the walk's seconds: "{10002,2}" takes hero 10002 from
    // pointTo to param3 in two seconds.
    static StepRow walk(int id, const std::string& content) {
        StepRow r;
        r.id = id, r.type = 3, r.content = content, r.pointTo = "{100,100}", r.param3 = "{500,300}";
        r.param1 = 7, r.param2 = 25;
        return r;
    }
};

TEST_F(WalkTest, TheHeroWalksWithTouchesOffAndTheEndAsksForTheMove) {
    writeSteps({walk(261, "{10002,2}")});
    EmbattleLayer* formation = openFormation();
    ASSERT_NE(formation, nullptr);
    TutorialLayer* t = offer(formation, 261);
    ASSERT_NE(t, nullptr);
    (void)newIds();
    engine::Node* hero = t->getChildByTag(TutorialLayer::kTagWalker);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getPosition(), engine::Point(100, 100));
    EXPECT_FALSE(t->isAcceptTouch());
    EXPECT_FALSE(formation->isAcceptTouch());
    stepSeconds(1.0);
    // Halfway through the two seconds x is 100 + 400 / 2 = 300; the margin allows for whole
    // frames.
    EXPECT_NEAR(hero->getPosition().x, 300, 25);
    EXPECT_TRUE(newIds().empty());
    stepSeconds(1.1);
    EXPECT_EQ(hero->getPosition(), engine::Point(500, 300));
    EXPECT_TRUE(formation->isLoadingShown());
    const std::vector<Bytes> moves = bodiesOf(20305);
    ASSERT_EQ(moves.size(), 1u);
    // The move sends param2 split into its digits, so 25 goes out as 2 and 5, between param1 and
    // the hero id.
    EXPECT_EQ(moves[0], BodyBuilder().i32(7).i32(2).i32(5).i32(10002).bytes());
    // The move's reply gives the touches back; the walk alone does not.
    EXPECT_FALSE(t->isAcceptTouch());
}

TEST_F(WalkTest, StepTwoSixtyEightPutsTheHeroIn) {
    writeSteps({walk(268, "{10002,1}")});
    EmbattleLayer* formation = openFormation();
    ASSERT_NE(formation, nullptr);
    ASSERT_NE(offer(formation, 268), nullptr);
    stepSeconds(1.1);
    const std::vector<Bytes> ins = bodiesOf(20303);
    ASSERT_EQ(ins.size(), 1u);
    // Here param2 goes out whole, as 25, unlike in the move request.
    EXPECT_EQ(ins[0], BodyBuilder().i32(7).i32(25).i32(10002).bytes());
    EXPECT_TRUE(formation->isLoadingShown());
}

TEST_F(WalkTest, AnyOtherStepGivesTheTouchesBack) {
    struct Case {
        const char* what;
        bool onFormation;
    };
    for (const Case& c : {Case{"on the formation screen", true}, Case{"on another screen", false}}) {
        SCOPED_TRACE(c.what);
        writeSteps({walk(265, "{10002,1}")});
        engine::Node* host = c.onFormation ? static_cast<engine::Node*>(openFormation()) : openScreen();
        ASSERT_NE(host, nullptr);
        TutorialLayer* t = offer(host, 265);
        ASSERT_NE(t, nullptr);
        EXPECT_FALSE(t->isAcceptTouch());
        stepSeconds(1.1);
        EXPECT_TRUE(host->isAcceptTouch());
        if (!c.onFormation) {
            EXPECT_TRUE(t->isAcceptTouch());
        }
        EXPECT_TRUE(bodiesOf(20305).empty());
        EXPECT_TRUE(bodiesOf(20303).empty());
    }
}

TEST_F(WalkTest, AWalkWithoutAPointGoesOnAtOnce) {
    writeSteps({walk(265, "nowhere")});
    openScreen();
    TutorialLayer* t = offer(screen, 265);
    ASSERT_NE(t, nullptr);
    // Content that does not parse gives no figure, so there is no walk whose end could return the
    // touches; they must stay on from the start.
    EXPECT_EQ(t->getChildByTag(TutorialLayer::kTagWalker), nullptr);
    EXPECT_TRUE(t->isAcceptTouch());
}

TEST_F(WalkTest, InItsOwnSceneTheWalksHostIsTheParentsParent) {
    writeSteps({walk(261, "{10002,1}")});
    engine::Scene* scene = TutorialLayer::scene();
    ASSERT_NE(scene, nullptr);
    auto* t = dynamic_cast<TutorialLayer*>(scene->childAt(0));
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->ownScene);
    EmbattleLayer* formation = EmbattleLayer::layer();
    ASSERT_NE(formation, nullptr);
    // The overlay's parent is its scene and the scene's parent is the formation, which is how
    // host() reaches the formation. This nesting must stand before setTutorialId starts the walk.
    formation->addChild(scene);
    openScreen()->addChild(formation);
    EXPECT_EQ(t->host(), formation);
    t->setTutorialId(261);
    EXPECT_FALSE(formation->isAcceptTouch());
    stepSeconds(1.1);
    EXPECT_TRUE(formation->isLoadingShown());
    EXPECT_EQ(bodiesOf(20305).size(), 1u);
}

}  // namespace
}  // namespace tutorialtest
