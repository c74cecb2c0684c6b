/*
 * Drives actions through whole engine frames and checks what they leave on their nodes: position,
 * scale, opacity, visibility and the number of actions still running. A test puts a node in the
 * running scene, hands it an action and advances time with the harness, where step() uses frames
 * of 0.042 s and stepDt() a given length. The numbers follow from two rules: an action takes its
 * start values when it is run, and time left over when a member ends goes into the next one. Later
 * tests turn to lifetime and order, with nodes freed during a frame and actions started from
 * inside another action. Shake and Probe are actions defined here to observe stopping and step
 * order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Animation.h"
#include "engine/Layer.h"
#include "support/EngineHarness.h"

using namespace engine;

namespace {

class ActionTest : public harness::EngineTest {};

// The panel drop-in: from above to y -30, +20, -5 and 0 over 0.2, 0.1, 0.05 and 0.05 s.
Sequence* dropIn() {
    // The durations add up to 0.4 s, the figure that the frame counts of the drop-in test are
    // worked out from.
    return Sequence::create({MoveTo::create(0.2f, Point(0, -30)), MoveTo::create(0.1f, Point(0, 20)),
                             MoveTo::create(0.05f, Point(0, -5)), MoveTo::create(0.05f, Point(0, 0))});
}

TEST_F(ActionTest, PanelDropInEndsExactlyAtZeroAfterPointFourSeconds) {
    struct Case {
        double dt;
        int framesToFinish;
    };
    // The frame count is 0.4 s divided by dt, rounded up: 0.042 needs 10 frames, as 9 reach just
    // 0.378 s, and 0.03 needs 14. The 0.01 case adds up 40 small steps and must still end on the
    // 40th despite rounding, while 0.4 and 0.5 pass through all four members in a single frame.
    const Case cases[] = {{0.042, 10}, {0.05, 8}, {0.1, 4}, {0.01, 40}, {0.4, 1}, {0.5, 1}, {0.03, 14}};
    for (const Case& c : cases) {
        // The cases share one test body, so the engine is reset to keep the previous panel and its
        // action out of this run.
        harness::resetEngine();
        Layer* panel = Layer::create();
        panel->setPosition(0, 640);
        harness::runScene(panel);
        panel->runAction(dropIn());
        // Stops one frame short to prove that the action does not end early. For the two cases
        // that finish in one frame this steps zero times and the panel is still at 640.
        harness::stepDt(c.dt, c.framesToFinish - 1);
        EXPECT_EQ(panel->numberOfRunningActions(), 1u) << c.dt;
        EXPECT_NE(panel->getPositionY(), 0.f) << c.dt;
        harness::stepDt(c.dt, 1);
        EXPECT_EQ(panel->numberOfRunningActions(), 0u) << c.dt;
        EXPECT_EQ(panel->getPositionY(), 0.f) << c.dt;  // exactly
        EXPECT_EQ(panel->getPositionX(), 0.f) << c.dt;
    }
}

TEST_F(ActionTest, SequenceCarriesLeftoverTimeIntoTheNextMember) {
    Layer* panel = Layer::create();
    panel->setPosition(0, 640);
    harness::runScene(panel);
    panel->runAction(dropIn());
    harness::step(4);  // 0.168 s of the first 0.2 s: 640 → −30
    EXPECT_NEAR(panel->getPositionY(), 640 - 670 * 0.168 / 0.2, 1e-3);
    harness::step(1);  // 0.21 s: 0.01 s into the second member (−30 → 20 over 0.1 s)
    EXPECT_NEAR(panel->getPositionY(), -25, 1e-3);
    harness::stepDt(0.09);  // exactly the end of the second member
    EXPECT_NEAR(panel->getPositionY(), 20, 1e-4);
}

// Three timing rules: the first step comes with the next frame and gets its full length, start
// values date from runAction, and a node outside the running scene holds its actions until it
// enters.
TEST_F(ActionTest, RunActionStepsFirstInTheNextFrameAndWaitsForANotRunningNode) {
    Node* n = Node::create();
    harness::runScene(n);
    n->runAction(MoveBy::create(1.f, Point(100, 0)));
    EXPECT_EQ(n->getPositionX(), 0.f);
    harness::stepDt(0.25);
    EXPECT_NEAR(n->getPositionX(), 25, 1e-4);

    // Start values are taken when the action is run, not at its first step.
    Node* moved = Node::create();
    // The position set after runAction is overwritten by the first step. Had the move started from
    // 50, half of the way to 100 would give 75 instead of 50.
    harness::runningScene()->addChild(moved);
    moved->runAction(Sequence::create({MoveTo::create(0.5f, Point(100, 0)), DelayTime::create(1.f)}));
    moved->setPosition(50, 0);
    harness::stepDt(0.25);
    EXPECT_NEAR(moved->getPositionX(), 50, 1e-4);  // halfway from 0, where it stood at runAction

    // The Ref keeps the node alive through the frames in which it has no parent. Those four frames
    // last 1 s, twice the action's length, yet none of that time counts: after entering, one frame
    // of 0.25 s brings it just halfway, to 25.
    Ref<Node> loose = Node::create();
    loose->runAction(MoveBy::create(0.5f, Point(0, 50)));
    harness::stepDt(0.25, 4);
    EXPECT_EQ(loose->getPositionY(), 0.f);  // held until it enters
    harness::runningScene()->addChild(loose);
    harness::stepDt(0.25);
    EXPECT_NEAR(loose->getPositionY(), 25, 1e-4);
}

TEST_F(ActionTest, RepeatForeverPulse) {
    Node* button = Node::create();
    harness::runScene(button);
    auto* pulse = RepeatForever::create(Sequence::create({ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.2f, 0.9f)}));
    button->runAction(pulse);
    const struct {
        int frames;  // cumulative, at 0.05 s
        float scale;
    } checkpoints[] = {{2, 1.05f}, {4, 1.1f}, {6, 1.0f}, {8, 0.9f}, {10, 1.0f}, {12, 1.1f}, {408, 0.9f}};
    int done = 0;
    for (auto cp : checkpoints) {
        // Checkpoints count frames from the start, so just the difference to the last one is
        // stepped.
        harness::stepDt(0.05, cp.frames - done);
        done = cp.frames;
        EXPECT_NEAR(button->getScaleX(), cp.scale, 1e-4) << cp.frames;
        EXPECT_NEAR(button->getScaleY(), cp.scale, 1e-4) << cp.frames;
    }
    EXPECT_EQ(button->numberOfRunningActions(), 1u);
    // Leftover carries across the round boundary: 0.42 s is 0.02 s into the next round.
    Node* other = Node::create();
    harness::runningScene()->addChild(other);
    // Starting at 0.9 makes the first round equal to the later ones. Ten frames of 0.042 s give
    // 0.42 s, and 0.02 s into the second round the scale is 0.9 + 0.2 · 0.1 = 0.92.
    other->setScale(0.9f);
    other->runAction(RepeatForever::create(Sequence::create({ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.2f, 0.9f)})));
    harness::step(10);
    EXPECT_NEAR(other->getScale(), 0.92f, 1e-3);
    button->stopAllActions();
    // An action that was given no tag carries kActionTagInvalid, so this lookup finds the running
    // repeat.
    other->stopAction(other->getActionByTag(kActionTagInvalid));
    EXPECT_EQ(button->numberOfRunningActions(), 0u);
    EXPECT_EQ(other->numberOfRunningActions(), 0u);
}

// The spawn lasts as long as its longer branch, 2.2 + 0.3 = 2.5 s, and RemoveSelf runs after that.
// The move is over at 1.3 s, which is why the height is already 50 at the first check.
TEST_F(ActionTest, RemoveSelfAfterASequence) {
    bool destroyed = false;
    struct Dying : Node {
        bool* flag;
        ~Dying() override { *flag = true; }
    };
    auto* tip = new Dying();
    tip->flag = &destroyed;
    // Once the pool lets go, the scene holds the node, so taking it out of the scene is what
    // destroys it and sets the flag.
    tip->autorelease();
    Scene* scene = harness::runScene(tip);
    tip->runAction(Sequence::create({Spawn::create({MoveBy::create(1.3f, Point(0, 50)),
                                                    Sequence::create({DelayTime::create(2.2f), FadeOut::create(0.3f)})}),
                                     RemoveSelf::create()}));
    // Time is rounded up to whole frames: 2.45 s takes 59 frames, or 2.478 s, which is still short
    // of the 2.5 s the spawn needs.
    harness::advance(2.45);
    EXPECT_EQ(scene->childrenCount(), 1u);
    EXPECT_NEAR(tip->getPositionY(), 50, 1e-4);
    harness::advance(0.1);  // 2.52 s in total
    EXPECT_EQ(scene->childrenCount(), 0u);
    EXPECT_TRUE(destroyed);
}

// The delay ends in the third frame, at 0.126 s, and both callbacks would be due at once. The
// first removes the node, so the second must not follow even within the same frame. Adding 100
// there tells the two failures apart: 101 means the sequence went on, 2 means the first callback
// ran twice.
TEST_F(ActionTest, CallFuncThatRemovesItsNodeStopsTheRestOfTheSequence) {
    Scene* scene = harness::runScene();
    int calls = 0;
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&calls](Node* target) {
                                       ++calls;
                                       target->removeFromParent();
                                   }),
                                   CallFunc::create([&calls](Node*) { calls += 100; })}));
    harness::step(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene->childrenCount(), 0u);
}

TEST_F(ActionTest, ANodeFreedByAnotherNodesActionMidFrameRunsNothingMore) {
    Scene* scene = harness::runScene();
    Node* killer = Node::create();
    Node* victim = Node::create();
    scene->addChild(killer);
    scene->addChild(victim);
    int victimSteps = 0;
    // The killer's action is run first, so it steps first. The scene is what keeps the victim
    // alive, so removing it here frees a node whose own action is still waiting for its turn in
    // this frame.
    killer->runAction(CallFunc::create([victim](Node*) { victim->removeFromParent(); }));
    victim->runAction(RepeatForever::create(CallFunc::create([&victimSteps](Node*) { ++victimSteps; })));
    harness::step(3);  // the victim is freed in frame 1 before its turn (ASan checks the rest)
    EXPECT_EQ(victimSteps, 0);
    EXPECT_EQ(scene->childrenCount(), 1u);
}

TEST_F(ActionTest, SpawnLastsAsLongAsItsLongestMember) {
    Node* n = Node::create();
    harness::runScene(n);
    // The spawn takes 0.4 s from the rotation, though its move ends at 0.2 s. The closing MoveBy
    // must therefore wait: at 0.2 s x is already 10 and the angle is half of −1400, and at 0.4 s y
    // is still 0.
    n->runAction(Sequence::create({Spawn::create({MoveTo::create(0.2f, Point(10, 0)), RotateTo::create(0.4f, -1400.f)}),
                                   MoveBy::create(0.2f, Point(0, 100))}));
    harness::stepDt(0.1, 2);
    EXPECT_EQ(n->getPositionX(), 10.f);
    EXPECT_NEAR(n->getRotation(), -700.f, 1e-3);  // linear, no folding
    harness::stepDt(0.1, 2);
    EXPECT_EQ(n->getRotation(), -1400.f);
    EXPECT_EQ(n->getPositionY(), 0.f);
    harness::stepDt(0.1, 2);
    EXPECT_NEAR(n->getPositionY(), 100.f, 1e-4);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatCountsRoundsAndZeroLengthRoundsRunOncePerFrame) {
    Node* n = Node::create();
    harness::runScene(n);
    n->setScale(1.f);
    // Three rounds of 1 s make 12 frames of 0.25 s, so the action is still there after 11 and gone
    // after the twelfth.
    n->runAction(Repeat::create(Sequence::create({ScaleTo::create(0.5f, 1.05f), ScaleTo::create(0.5f, 1.0f)}), 3));
    harness::stepDt(0.25, 11);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    harness::stepDt(0.25, 1);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
    EXPECT_EQ(n->getScale(), 1.f);

    int calls = 0;
    // A CallFunc takes no time, so leftover time could never be used up by repeating it. One round
    // per frame bounds the work: one call after the first frame, and 4 rather than 6 after six
    // frames.
    n->runAction(Repeat::create(CallFunc::create([&calls](Node*) { ++calls; }), 4));
    harness::step(1);
    EXPECT_EQ(calls, 1);
    harness::step(5);
    EXPECT_EQ(calls, 4);
    int forever = 0;
    // Without the limit of one round per frame, an endless repeat of an instant action would never
    // let the frame finish.
    n->runAction(RepeatForever::create(CallFunc::create([&forever](Node*) { ++forever; })));
    harness::step(3);
    EXPECT_EQ(forever, 3);
}

// Instant members run in the very frame in which the delay before them ends. The second frame thus
// shows the node, flips it both ways and finishes the sequence, so its tag is no longer found.
TEST_F(ActionTest, InstantActionsAndTags) {
    Node* n = Node::create();
    harness::runScene(n);
    Action* hide = n->runAction(Sequence::create({DelayTime::create(0.1f), Hide::create(), DelayTime::create(0.1f),
                                                  Show::create(), FlipX::create(true), FlipY::create(true)}));
    hide->setTag(5);
    Action* fade = n->runAction(FadeTo::create(1.f, 55));
    fade->setTag(6);
    EXPECT_EQ(n->getActionByTag(5), hide);
    EXPECT_EQ(n->numberOfRunningActions(), 2u);
    harness::stepDt(0.1);
    EXPECT_FALSE(n->isVisible());
    harness::stepDt(0.1);
    EXPECT_TRUE(n->isVisible());
    EXPECT_TRUE(n->isFlipX());
    EXPECT_TRUE(n->isFlipY());
    EXPECT_EQ(n->getActionByTag(5), nullptr);
    // The fade has run 0.2 s of its 1 s from 255 towards 55: 255 − 200 · 0.2 = 215. After the stop
    // by tag the opacity stays at that value.
    EXPECT_EQ(n->getOpacity(), 255 - static_cast<int>(std::lround(200 * 0.2)));
    n->stopActionByTag(6);
    harness::stepDt(0.1);
    EXPECT_EQ(n->getOpacity(), 215);
}

TEST_F(ActionTest, FadesTintsAndByReversals) {
    Node* n = Node::create();
    harness::runScene(n);
    n->setOpacity(10);
    // Halfway gives 127.5, rounded to 128. A fade that started from the opacity of 10 would be at
    // about 133 here.
    n->runAction(FadeIn::create(0.5f));  // 255·t regardless of the start
    harness::stepDt(0.25);
    EXPECT_EQ(n->getOpacity(), 128);
    harness::stepDt(0.25);
    EXPECT_EQ(n->getOpacity(), 255);
    n->runAction(TintTo::create(0.2f, 255, 0, 0));
    n->setColor(Color3B{255, 255, 255});
    harness::stepDt(0.2);
    EXPECT_EQ(n->getColor(), (Color3B{255, 0, 0}));
    auto* by = MoveBy::create(0.2f, Point(30, -10));
    // The reverse moves by (−30, 10) from wherever the first move ended, so the pair comes back to
    // the start, compared exactly.
    n->runAction(Sequence::create({by, by->reverse()}));
    harness::stepDt(0.2, 2);
    EXPECT_EQ(n->getPosition(), Point(0, 0));
}

TEST_F(ActionTest, EaseExponentialInOut) {
    struct Case {
        float t, expected;
    };
    // Below the half the values follow 0.5 · 2^(20t − 10): t = 0.25 gives 0.5 · 2^−5 = 0.015625,
    // and 0.75 mirrors it as 1 − 0.015625. At t = 0 that formula would give about 0.0005, so the
    // exact 0 expected there is a case of its own.
    const Case cases[] = {{0, 0}, {1, 1}, {0.25f, 0.015625f}, {0.5f, 0.5f}, {0.75f, 0.984375f}, {0.1f, 0.5f * std::pow(2.f, -8.f)}};
    for (const Case& c : cases) EXPECT_NEAR(EaseExponentialInOut::ease(c.t), c.expected, 1e-6) << c.t;
    Node* n = Node::create();
    harness::runScene(n);
    n->runAction(EaseExponentialInOut::create(MoveTo::create(1.f, Point(100, 0))));
    harness::stepDt(0.25);
    EXPECT_NEAR(n->getPositionX(), 1.5625f, 1e-3);
    harness::stepDt(0.75);
    EXPECT_EQ(n->getPositionX(), 100.f);

    // An eased sequence follows the eased time through its members and lands on the end.
    n->setPosition(0, 0);
    n->runAction(EaseExponentialInOut::create(
        Sequence::create({MoveTo::create(0.5f, Point(100, 0)), MoveTo::create(0.5f, Point(100, 100))})));
    // The eased time 0.015625 lies in the first half of the sequence, so the first move is at
    // twice that, 3.125 of 100.
    harness::stepDt(0.25);
    EXPECT_NEAR(n->getPositionX(), 3.125f, 1e-3);
    // Eased time jumps from 0.016 to 0.984, across the border between the members. The first move
    // must be completed before the second starts, or x would not be exactly 100; y is then at 2 ·
    // 0.984375 − 1 = 0.96875 of its way.
    harness::stepDt(0.5);
    EXPECT_EQ(n->getPositionX(), 100.f);
    EXPECT_NEAR(n->getPositionY(), 100 * (2 * 0.984375f - 1), 1e-2);
    harness::stepDt(0.25);
    EXPECT_EQ(n->getPosition(), Point(100, 100));
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, AnimateShowsFramesByElapsedTimeAndEndsOnTheLast) {
    struct Shower : Node, AnimationFrameTarget {
        std::vector<std::string> shown;
        // Records what the animation hands over. The cast holds because the test builds its
        // animation from String objects.
        void showAnimationFrame(Object* frame) override { shown.push_back(static_cast<String*>(frame)->getString()); }
    };
    auto* s = new Shower();
    s->autorelease();
    harness::runScene(s);
    Animation* anim = Animation::create({String::create("f0"), String::create("f1"), String::create("f2")}, 0.1f);
    EXPECT_FLOAT_EQ(anim->getDuration(), 0.3f);
    s->runAction(Animate::create(anim));
    // The steps reach 0.05, 0.1 and 0.25 s. With 0.1 s per frame that selects f0, f1 and f2, and
    // the time 0.1 itself already belongs to f1.
    harness::stepDt(0.05);
    harness::stepDt(0.05);
    harness::stepDt(0.15);
    EXPECT_EQ(s->shown, (std::vector<std::string>{"f0", "f1", "f2"}));
    // The last step reaches 0.3 s and finishes the action while f2 is already showing, so it is
    // not handed over again.
    harness::stepDt(0.05);
    EXPECT_EQ(s->shown.size(), 3u);
    EXPECT_EQ(s->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, PauseAllRunningActionsPausesOnlyCurrentOnes) {
    Node* a = Node::create();
    Node* b = Node::create();
    Scene* scene = harness::runScene(a);
    scene->addChild(b);
    a->runAction(MoveBy::create(1.f, Point(10, 0)));
    // The pause applies to single actions, not to whole nodes: a's move is held, while the
    // rotation run on a afterwards goes on. The returned list names the nodes that had something
    // to pause, so b is missing, and it is what resumeTargets needs later.
    auto paused = Director::getInstance()->getActionManager()->pauseAllRunningActions();
    EXPECT_EQ(paused, (std::vector<Node*>{a}));
    b->runAction(MoveBy::create(1.f, Point(10, 0)));
    a->runAction(RotateBy::create(1.f, 10));  // started later: runs
    harness::stepDt(0.5);
    EXPECT_EQ(a->getPositionX(), 0.f);
    EXPECT_NEAR(a->getRotation(), 5.f, 1e-4);
    EXPECT_NEAR(b->getPositionX(), 5.f, 1e-4);
    Director::getInstance()->getActionManager()->resumeTargets(paused);
    // The paused half second is not made up for: the move reaches 5, not 10.
    harness::stepDt(0.5);
    EXPECT_NEAR(a->getPositionX(), 5.f, 1e-4);
}

// Holds its node 3 to the right until its time is up and puts it back at the end or when stopped.
// It overrides start, update and stop, the points where a custom interval action hooks into the
// engine.
class Shake : public ActionInterval {
public:
    static Shake* create(float d) {
        auto* s = new Shake();
        s->initWithDuration(d);
        s->autorelease();
        return s;
    }
    // The origin is taken anew at each start, so a repeated shake begins from where the node then
    // stands.
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        m_origin = target->getPosition();
    }
    void update(float t) override { m_target->setPosition(m_origin + Point(t < 1 ? 3.f : 0.f, 0)); }
    // The restore comes before the base class's stop, so it does not depend on what that leaves in
    // m_target.
    void stop() override {
        m_target->setPosition(m_origin);
        ++stops;
        ActionInterval::stop();
    }
    int stops = 0;

private:
    Point m_origin;
};

TEST_F(ActionTest, ActionIntervalIsSubclassable) {
    Node* n = Node::create();
    harness::runScene(n);
    n->setPosition(10, 10);
    // The Ref keeps the action alive after stopAllActions, so that its stop count can still be
    // read.
    Ref<Shake> shake = Shake::create(0.3f);
    n->runAction(shake);
    harness::stepDt(0.1);
    EXPECT_EQ(n->getPosition(), Point(13, 10));
    n->stopAllActions();  // stopping restores through the subclass's stop
    EXPECT_EQ(n->getPosition(), Point(10, 10));
    EXPECT_EQ(shake->stops, 1);
    // Both rounds end at t = 1, where the offset is 0, so the node must be back on its origin
    // without having crept to the right.
    n->runAction(Repeat::create(Shake::create(0.1f), 2));
    harness::stepDt(0.1, 2);
    EXPECT_EQ(n->getPosition(), Point(10, 10));
}

// A long action that writes its name to a journal at each step and may run a hook.
class Probe : public ActionInterval {
public:
    // At 100 s the action outlasts the test, so it leaves the journal only by being stopped,
    // paused or freed with its node. The journal is borrowed and must outlive the action.
    static Probe* make(std::string name, std::vector<std::string>* journal, int tag = kActionTagInvalid) {
        auto* p = new Probe();
        p->initWithDuration(100.f);
        p->m_name = std::move(name);
        p->m_journal = journal;
        p->setTag(tag);
        p->autorelease();
        return p;
    }
    std::function<void()> hook;
    void update(float) override {
        m_journal->push_back(m_name);
        if (hook) {
            // The hook is moved out before the call, so it runs once and may set a new hook
            // without destroying the function being executed. Clearing the member is needed
            // because a moved-from std::function has an unspecified state.
            auto h = std::move(hook);
            hook = nullptr;
            h();
        }
    }

private:
    std::string m_name;
    std::vector<std::string>* m_journal = nullptr;
};

// Targets step in the order of their first running action, each target's actions in the order
// run, also for actions started during a frame (they first step in the next one) and for a target
// whose actions were all stopped (it starts over behind the others).
TEST_F(ActionTest, ActionsStepInTheOrderRunPerTarget) {
    std::vector<std::string> journal;
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Scene* scene = harness::runScene(a);
    scene->addChild(b);
    scene->addChild(c);
    ActionManager* manager = Director::getInstance()->getActionManager();
    Probe* a1 = Probe::make("a1", &journal);
    a->runAction(a1);
    b->runAction(Probe::make("b1", &journal));
    a->runAction(Probe::make("a2", &journal));
    size_t seenDuringFrame = 0;
    Action* foundDuringFrame = nullptr;
    // Runs inside the first step of a1, while the manager is going through its targets. The three
    // new actions must be counted and found at once, yet not step before frame 2.
    a1->hook = [&] {
        c->runAction(Probe::make("c1", &journal));
        b->runAction(Probe::make("b2", &journal));
        a->runAction(Probe::make("a3", &journal, 7));
        seenDuringFrame = a->numberOfRunningActions();
        foundDuringFrame = a->getActionByTag(7);
    };
    struct Frame {
        std::function<void()> before;
        std::vector<std::string> steps;
    };
    // Frame 3 shows the two kinds of stopping: a loses all its actions, so a4 puts it behind c,
    // while b loses b1 but keeps its place through b2. Pausing c in frame 4 does not cost it its
    // place, as frame 5 has it between b and a again.
    const Frame frames[] = {
        {nullptr, {"a1", "a2", "b1"}},
        {nullptr, {"a1", "a2", "a3", "b1", "b2", "c1"}},
        {[&] {
             a->stopAllActions();
             a->runAction(Probe::make("a4", &journal));
             b->stopActionByTag(kActionTagInvalid);  // the first of b's untagged actions
         },
         {"b2", "c1", "a4"}},
        {[&] { c->pauseSchedulerAndActions(); }, {"b2", "a4"}},
        {[&] { c->resumeSchedulerAndActions(); }, {"b2", "c1", "a4"}},
    };
    for (size_t i = 0; i < std::size(frames); ++i) {
        if (frames[i].before) frames[i].before();
        journal.clear();
        harness::step();
        EXPECT_EQ(journal, frames[i].steps) << "frame " << i + 1;
    }
    EXPECT_EQ(seenDuringFrame, 3u);
    EXPECT_NE(foundDuringFrame, nullptr);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(a), 1u);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(b), 1u);
    // Freeing a target with running actions leaves nothing behind (ASan checks the next frames).
    b->removeFromParentAndCleanup(false);
    journal.clear();
    harness::step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"c1", "a4", "c1", "a4"}));
}

}  // namespace
