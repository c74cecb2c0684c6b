/*
 * Steps the engine frame by frame with a known time step and checks in which frame a timer or
 * update fires and what elapsed value it gets. A test puts a node into a running scene, schedules
 * on it, steps, and then reads the logs the node kept. Ticker logs its firings by frame number,
 * and its onTick hook lets a test change the schedule from inside a running callback. A timer adds
 * up frame times and fires in the frame where the sum reaches its interval, so expected times are
 * whole multiples of the step.
 */
#include <gtest/gtest.h>

#include "engine/Action.h"
#include "engine/Layer.h"
#include "engine/Touch.h"
#include "engine/Log.h"
#include "support/EngineHarness.h"

using namespace engine;

namespace {

class SchedulerTest : public harness::EngineTest {};

// A node whose timers record the frame and the elapsed value of each firing.
class Ticker : public Node {
public:
    // The ticker belongs to the pool, so it has to be in a scene or held by a Ref before the first
    // step, or the drain at the end of that frame frees it.
    static Ticker* make() {
        auto* t = new Ticker();
        t->autorelease();
        return t;
    }
    struct Firing {
        unsigned long frame;
        float elapsed;
    };
    std::vector<Firing> firings;
    std::vector<Firing> others;
    // Called last in tick, when the firing is already logged, so a hook that looks at firings sees
    // the current one.
    std::function<void(Ticker*)> onTick;
    void tick(float dt) {
        firings.push_back({Director::getInstance()->getFrameCount(), dt});
        if (onTick) onTick(this);
    }
    void other(float dt) { others.push_back({Director::getInstance()->getFrameCount(), dt}); }
};

// repeat counts the firings after the first, so 0 means one firing and 2 means three. delay takes
// the place of the interval for the first firing only. fireFrames holds absolute frame numbers,
// and elapsed the time since the previous firing or, for the first, since scheduling.
struct TimerCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    double dt;
    int frames;
    std::vector<unsigned long> fireFrames;
    std::vector<double> elapsed;
};

TEST_F(SchedulerTest, TimerFiringsUnderASteppedClock) {
    // At 0.042 a 1 s timer needs 24 frames, since 23 give 0.966 and 24 give 1.008. The overshoot
    // is dropped: a 0.1 s timer fires at frame 3 with 0.126 and next at frame 6, whereas carrying
    // the extra 0.026 over would bring the second firing to frame 5. A frame of 0.35 spans three
    // intervals of 0.1 but still fires once. Six steps of 0.1 have to count as 0.6 despite binary
    // rounding, or the firing would slip to frame 7.
    const TimerCase cases[] = {
        {"1 s at 0.042 fires at 1.008", 1.f, kRepeatForever, 0, 0.042, 50, {24, 48}, {1.008, 1.008}},
        {"0.001 s fires once per frame", 0.001f, kRepeatForever, 0, 0.042, 4, {1, 2, 3, 4}, {0.042, 0.042, 0.042, 0.042}},
        {"interval 0 every frame", 0.f, kRepeatForever, 0, 0.05, 3, {1, 2, 3}, {0.05, 0.05, 0.05}},
        {"once after 0.5 s", 0.f, 0, 0.5f, 0.042, 40, {12}, {0.504}},
        {"repeat 2 means three firings", 0.1f, 2, 0, 0.042, 30, {3, 6, 9}, {0.126, 0.126, 0.126}},
        {"delay then interval", 1.f, kRepeatForever, 2.f, 0.042, 75, {48, 72}, {2.016, 1.008}},
        {"sum of tenths reaches 0.6", 0.6f, kRepeatForever, 0, 0.1, 12, {6, 12}, {0.6, 0.6}},
        {"long frame gives no catch-up", 0.1f, kRepeatForever, 0, 0.35, 2, {1, 2}, {0.35, 0.35}},
    };
    for (const TimerCase& c : cases) {
        // Starts each case with the frame count at 0, which the absolute fireFrames rely on, and
        // without timers left from the case before.
        harness::resetEngine();
        Ticker* t = Ticker::make();
        harness::runScene(t);
        t->schedule(&Ticker::tick, c.interval, c.repeat, c.delay);
        harness::stepDt(c.dt, c.frames);
        ASSERT_EQ(t->firings.size(), c.fireFrames.size()) << c.name;
        for (size_t i = 0; i < c.fireFrames.size(); ++i) {
            EXPECT_EQ(t->firings[i].frame, c.fireFrames[i]) << c.name << " #" << i;
            EXPECT_NEAR(t->firings[i].elapsed, c.elapsed[i], 1e-5) << c.name << " #" << i;
        }
        // A timer with a finite repeat removes itself after its last firing; one that repeats
        // forever stays scheduled.
        EXPECT_EQ(t->isScheduled(&Ticker::tick), c.repeat == kRepeatForever) << c.name;
    }
}

TEST_F(SchedulerTest, UnschedulingItselfInsideTheCallbackIsSafe) {
    Ticker* t = Ticker::make();
    harness::runScene(t);
    t->onTick = [](Ticker* self) { self->unschedule(&Ticker::tick); };
    t->schedule(&Ticker::tick, 0.f);
    t->schedule(&Ticker::other, 0.f);
    harness::step(5);
    EXPECT_EQ(t->firings.size(), 1u);
    // The timer after the removed one still runs in all five frames, so removing an entry during
    // the pass must not make the loop skip its neighbour.
    EXPECT_EQ(t->others.size(), 5u);
}

TEST_F(SchedulerTest, UnscheduledLaterInTheSameFrameNeverFires) {
    Ticker* a = Ticker::make();
    Ticker* b = Ticker::make();
    Scene* scene = harness::runScene(a);
    scene->addChild(b);
    a->schedule(&Ticker::tick, 0.f);
    b->schedule(&Ticker::tick, 0.f);
    // a was scheduled first and so fires first. b's timer is due in the same pass and has to be
    // dropped before its turn comes.
    a->onTick = [b](Ticker*) { b->unscheduleAllSelectors(); };
    harness::step(3);
    EXPECT_EQ(a->firings.size(), 3u);
    EXPECT_TRUE(b->firings.empty());
}

TEST_F(SchedulerTest, RemovingAndFreeingTheNodeInsideItsOwnTimer) {
    bool gone = false;
    struct Dying : Ticker {
        bool* flag;
        ~Dying() override { *flag = true; }
    };
    auto* d = new Dying();
    d->flag = &gone;
    d->autorelease();
    harness::runScene(d);
    d->onTick = [](Ticker* self) { self->removeFromParent(); };
    d->schedule(&Ticker::tick, 0.f);
    d->schedule(&Ticker::other, 0.f);
    harness::step();
    // Read after the whole frame, because the pool may still hold a count when the callback
    // removes the node; the drain then frees it. The second timer was due in that same frame, on a
    // node already taken out of the scene.
    EXPECT_TRUE(gone);
    harness::step(2);  // nothing of it runs again (ASan checks)
}

TEST_F(SchedulerTest, ATargetFreedByAnEarlierTimerInTheSameFrameDoesNotFire) {
    struct Plain : Object {
        int* count;
        void tick(float) { ++*count; }
    };
    int fired = 0;
    auto* victim = new Plain();
    victim->count = &fired;
    Ticker* killer = Ticker::make();
    harness::runScene(killer);
    killer->schedule(&Ticker::tick, 0.f);
    Director::getInstance()->getScheduler()->schedule(victim, &Plain::tick, 0.f);
    // victim is captured by reference and cleared, so that the killer's firings in frames 2 and 3
    // do not release it again.
    killer->onTick = [&victim](Ticker*) {
        if (victim) victim->release();
        victim = nullptr;
    };
    harness::step(3);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(killer->firings.size(), 3u);
}

TEST_F(SchedulerTest, TimersMadeInACallbackFireFromALaterFrame) {
    Ticker* t = Ticker::make();
    harness::runScene(t);
    t->onTick = [](Ticker* self) {
        // tick fires in every frame, so without this test it would replace the other timer each
        // time and restart its wait.
        if (!self->isScheduled(&Ticker::other)) self->schedule(&Ticker::other, 0.f);
    };
    t->schedule(&Ticker::tick, 0.f);
    harness::step();
    EXPECT_TRUE(t->others.empty());
    harness::step();
    ASSERT_EQ(t->others.size(), 1u);
    EXPECT_EQ(t->others[0].frame, 2u);
}

// Wherever a timer is made, it counts the frames that start after its making: a 1 s timer at
// 0.042 s frames fires 24 frames later, an every-frame timer on the next frame.
TEST_F(SchedulerTest, ATimerFiresAtTheSameFrameRelativeToItsMakingWhereverItIsMade) {
    // The places in a frame from which a timer can be made. Each runs at a different point
    // relative to the timer pass, yet the distance to the first firing has to come out the same.
    enum E_Maker { kAtLoad, kInActionCallback, kInTimerCallback, kInTouchHandler, kInUpdate };
    struct Case {
        const char* name;
        E_Maker maker;
        float interval;
        unsigned long framesAfter;
        double elapsed;
    };
    const Case cases[] = {
        {"1 s made at load", kAtLoad, 1.f, 24, 1.008},
        {"1 s made in an action callback", kInActionCallback, 1.f, 24, 1.008},
        {"1 s made in a timer callback", kInTimerCallback, 1.f, 24, 1.008},
        {"1 s made in a touch handler", kInTouchHandler, 1.f, 24, 1.008},
        {"1 s made in an update", kInUpdate, 1.f, 24, 1.008},
        {"every frame made at load", kAtLoad, 0.f, 1, 0.042},
        {"every frame made in an action callback", kInActionCallback, 0.f, 1, 0.042},
        {"every frame made in a timer callback", kInTimerCallback, 0.f, 1, 0.042},
        {"every frame made in a touch handler", kInTouchHandler, 0.f, 1, 0.042},
        {"every frame made in an update", kInUpdate, 0.f, 1, 0.042},
    };
    struct Toucher : TouchHandler {
        std::function<void()> onBegan;
        bool onTouchBegan(Touch*) override {
            if (onBegan) onBegan();
            // Declines the touch, so the handler gets no further calls for it.
            return false;
        }
    };
    struct Updater : Ticker {
        std::function<void()> onUpdate;
        void update(float) override {
            if (onUpdate) onUpdate();
            // Stops after one run, so onUpdate makes the timer once and a later frame cannot
            // restart it.
            unscheduleUpdate();
        }
    };
    for (const Case& c : cases) {
        harness::resetEngine();
        auto* t = new Updater();
        t->autorelease();
        harness::runScene(t);
        unsigned long madeAt = 0;
        bool made = false;
        const float interval = c.interval;
        // Notes the frame in which the timer is made, since the check compares a difference and
        // not an absolute frame. The callbacks below reach this closure and its locals by
        // reference, so these have to live until the stepping loop is done.
        auto make = [&, t] {
            madeAt = Director::getInstance()->getFrameCount();
            made = true;
            t->schedule(&Ticker::tick, interval);
        };
        Toucher toucher;
        switch (c.maker) {
            case kAtLoad:
                make();
                break;
            case kInActionCallback:
                t->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&](Node*) { make(); })}));
                break;
            case kInTimerCallback:
                t->scheduleOnce("maker", [&](float) { make(); }, 0.1f);
                break;
            case kInTouchHandler:
                toucher.onBegan = make;
                Director::getInstance()->getTouchDispatcher()->addTargetedHandler(&toucher, 0, false);
                // Moves the frame count off 0 first, so the result cannot depend on the timer
                // being made before any frame has run.
                harness::step(3);
                harness::tap(Point(10, 10));
                break;
            case kInUpdate:
                harness::step(3);
                t->onUpdate = make;
                t->scheduleUpdate();
                break;
        }
        // Stops at the first firing. The cap of 40 leaves room for the few frames before the
        // making plus the 24 frames of a 1 s timer, and ends the loop if nothing fires.
        for (int i = 0; i < 40 && t->firings.empty(); ++i) harness::step();
        ASSERT_TRUE(made) << c.name;
        ASSERT_FALSE(t->firings.empty()) << c.name;
        EXPECT_EQ(t->firings[0].frame - madeAt, c.framesAfter) << c.name << " (made at frame " << madeAt << ")";
        EXPECT_NEAR(t->firings[0].elapsed, c.elapsed, 1e-5) << c.name;
        // toucher lives on the stack for this iteration only, so its registration is taken out
        // before it goes.
        Director::getInstance()->getTouchDispatcher()->removeHandler(&toucher);
    }
}

// An update started from an action callback first runs on the next frame, as one started from a
// timer callback does.
TEST_F(SchedulerTest, AnUpdateStartedDuringAFrameFirstRunsOnTheNext) {
    struct Counted : Node {
        std::vector<unsigned long> frames;
        void update(float) override { frames.push_back(Director::getInstance()->getFrameCount()); }
    };
    auto* n = new Counted();
    n->autorelease();
    harness::runScene(n);
    unsigned long startedAt = 0;
    n->runAction(CallFunc::create([&startedAt](Node* self) {
        startedAt = Director::getInstance()->getFrameCount();
        self->scheduleUpdate();
    }));
    harness::step(3);
    // The action calls back in frame 1, so three steps leave frames 2 and 3 for the update.
    ASSERT_EQ(startedAt, 1u);
    EXPECT_EQ(n->frames, (std::vector<unsigned long>{2, 3}));
}

TEST_F(SchedulerTest, ReschedulingReplacesRestartsTheSumAndKeepsTheOrder) {
    Ticker* t = Ticker::make();
    harness::runScene(t);
    std::vector<std::string> order;
    Scheduler* s = Director::getInstance()->getScheduler();
    s->schedule(t, "first", [&order](float) { order.push_back("first"); }, 0.f);
    s->schedule(t, "second", [&order](float) { order.push_back("second"); }, 0.f);
    s->schedule(t, "first", [&order](float) { order.push_back("first again"); }, 0.f);
    // Timers are keyed by target and name: the third call replaced the callback of "first" and
    // added no entry. The replacement also keeps its slot ahead of "second".
    EXPECT_EQ(s->timerCount(t), 2u);
    harness::step();
    EXPECT_EQ(order, (std::vector<std::string>{"first again", "second"}));

    // A 1 s timer rescheduled 0.5 s in waits a full second from then.
    t->schedule(&Ticker::tick, 1.f);
    harness::stepDt(0.1, 5);
    t->schedule(&Ticker::tick, 1.f);
    // By now 1.4 s have passed since the first scheduling but only 0.9 s since the second, so a
    // sum that was not reset would already have fired.
    harness::stepDt(0.1, 9);
    EXPECT_TRUE(t->firings.empty());
    harness::stepDt(0.1, 1);
    EXPECT_EQ(t->firings.size(), 1u);

    // A once-timer rescheduled from its own callback starts over (a cool-down restart).
    Ticker* u = Ticker::make();
    harness::runningScene()->addChild(u);
    int rounds = 0;
    u->onTick = [&rounds](Ticker* self) {
        // Firings 1 and 2 schedule again and firing 3 does not, which gives three in all. The
        // scheduler must not drop a finished once-timer that its own callback has just renewed. At
        // 0.1 s a frame, 0.5 s puts the firings 5 frames apart.
        if (++rounds < 3) self->scheduleOnce(&Ticker::tick, 0.5f);
    };
    u->scheduleOnce(&Ticker::tick, 0.5f);
    harness::stepDt(0.1, 30);
    ASSERT_EQ(u->firings.size(), 3u);
    EXPECT_EQ(u->firings[1].frame - u->firings[0].frame, 5u);
}

TEST_F(SchedulerTest, NodeTimersWaitForTheNodeToRun) {
    Ticker* t = Ticker::make();
    // The node has no parent during the next 30 frames, so without this hold the pool would free
    // it at the end of the first.
    t->retain();
    t->schedule(&Ticker::tick, 1.f);
    harness::runScene();
    harness::stepDt(0.1, 30);  // not running: accumulates nothing
    EXPECT_TRUE(t->firings.empty());
    harness::runningScene()->addChild(t);
    // Had the 3 s spent outside the scene counted, the timer would fire on the first of these
    // frames. It needs ten frames of its own.
    harness::stepDt(0.1, 9);
    EXPECT_TRUE(t->firings.empty());
    harness::stepDt(0.1, 1);
    EXPECT_EQ(t->firings.size(), 1u);
    t->release();

    // A parentless node entered by hand runs its timers.
    Ticker* loose = Ticker::make();
    Ref<Ticker> hold(loose);
    loose->onEnter();
    loose->schedule(&Ticker::tick, 0.1f);
    harness::stepDt(0.1, 2);
    EXPECT_EQ(loose->firings.size(), 2u);
    // Pairs with the onEnter made by hand, before the Ref lets go of the node.
    loose->onExit();
}

TEST_F(SchedulerTest, PlainTargetsNeverPauseAndTheDirectorPauseStopsAll) {
    struct Plain : Object {
        int count = 0;
        void tick(float) { ++count; }
    };
    Ref<Plain> plain = Ref<Plain>::adopt(new Plain());
    Scheduler* s = Director::getInstance()->getScheduler();
    // A plain Object has no running state to wait for, so its timer counts from the next frame
    // without a scene.
    s->schedule(plain.get(), &Plain::tick, 0.f);
    harness::step(3);
    EXPECT_EQ(plain->count, 3);
    Director::getInstance()->pause();
    harness::step(3);
    EXPECT_EQ(plain->count, 3);
    Director::getInstance()->resume();
    harness::step();
    EXPECT_EQ(plain->count, 4);
    plain = nullptr;  // freeing the target drops its timer
    // Nothing is asserted here: a timer that was still registered would call into the freed
    // object.
    harness::step();
}

TEST_F(SchedulerTest, TimeScaleAppliesToTimers) {
    Ticker* t = Ticker::make();
    harness::runScene(t);
    Director::getInstance()->setTimeScale(2.f);
    t->schedule(&Ticker::tick, 1.f);
    // Scaled time is 12 * 0.042 * 2 = 1.008, so the timer fires in 12 frames where it would
    // otherwise take 24. The elapsed value it receives is the scaled one too.
    harness::step(12);
    ASSERT_EQ(t->firings.size(), 1u);
    EXPECT_NEAR(t->firings[0].elapsed, 1.008, 1e-5);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityBeforeTimers) {
    std::vector<std::string> order;
    struct Upd : Node {
        std::vector<std::string>* order;
        std::string name;
        void update(float) override { order->push_back(name); }
    };
    Scene* scene = harness::runScene();
    auto make = [&](const std::string& name, int priority) {
        auto* u = new Upd();
        u->order = &order;
        u->name = name;
        scene->addChild(u);
        // Leaves the scene as the only owner; the returned pointer stays valid while the node is
        // its child.
        u->release();
        u->scheduleUpdate(priority);
        return u;
    };
    make("p5", 5);
    make("p-1", -1);
    make("p5b", 5);
    Upd* zero = make("p0", 0);
    Director::getInstance()->getScheduler()->schedule(scene, "timer", [&order](float) { order.push_back("timer"); },
                                                        0.f);
    harness::step();
    // Lower numbers run first and equal ones in the order they were scheduled, so p5 precedes p5b.
    // p0 was scheduled last of the updates but still sorts between -1 and 5.
    EXPECT_EQ(order, (std::vector<std::string>{"p-1", "p0", "p5", "p5b", "timer"}));
    order.clear();
    zero->unscheduleUpdate();
    harness::step();
    EXPECT_EQ(order, (std::vector<std::string>{"p-1", "p5", "p5b", "timer"}));
}

}  // namespace
