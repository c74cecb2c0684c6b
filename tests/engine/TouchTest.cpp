/*
 * Sends simulated touches and back-key presses through the dispatchers and checks which handlers
 * hear them, in what order and at which coordinates. Recorder writes its calls into a journal
 * shared by the handlers of a test, so comparing one list shows both the order and any call that
 * should not have come. A began goes round by ascending priority; a handler that returns true
 * claims the touch, and the moved, ended or cancelled calls for that touch go to its claimers.
 * Hooks on the recorders change the registrations in the middle of a dispatch.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "Probes.h"
#include "engine/Layer.h"
#include "support/EngineHarness.h"

using namespace engine;

namespace {

class TouchTest : public harness::EngineTest {
protected:
    TouchDispatcher* dispatcher() { return Director::getInstance()->getTouchDispatcher(); }
};

using Journal = std::vector<std::string>;

// A plain handler that claims as told and records every call.
struct Recorder : TouchHandler {
    std::string name;
    Journal* journal;
    // Read only when a touch begins, so changing it later affects new touches and not those
    // already offered.
    bool claims = true;
    std::function<void(Recorder*, Touch*)> onBegan, onMoved, onEnded;
    Recorder(std::string n, Journal* j, bool c = true) : name(std::move(n)), journal(j), claims(c) {}
    bool onTouchBegan(Touch* t) override {
        journal->push_back(name + " began");
        // The hook runs before claims is read, so it may free other handlers but not its own
        // recorder.
        if (onBegan) onBegan(this, t);
        return claims;
    }
    void onTouchMoved(Touch* t) override {
        journal->push_back(name + " moved");
        if (onMoved) onMoved(this, t);
    }
    void onTouchEnded(Touch* t) override {
        journal->push_back(name + " ended");
        if (onEnded) onEnded(this, t);
    }
    void onTouchCancelled(Touch*) override { journal->push_back(name + " cancelled"); }
};

TEST_F(TouchTest, BeganIsOfferedInPriorityThenRegistrationOrderUntilASwallowingClaim) {
    struct Reg {
        const char* name;
        int priority;
        bool swallows;
        bool claims;
    };
    struct Case {
        const char* title;
        std::vector<Reg> regs;
        Journal expected;
    };
    // The very negative priority would break an ordering done by subtraction: 5 minus it is
    // 2147483651, which overflows an int. In the last case y hears the began but declines it, so
    // it gets no ended, and z swallows the touch before it reaches w.
    const Case cases[] = {
        {"ascending priority, very negative first",
         {{"a", 5, false, true}, {"b", -2147483646, false, true}, {"c", 0, false, true}, {"d", 5, false, true}},
         {"b began", "c began", "a began", "d began", "b ended", "c ended", "a ended", "d ended"}},
        {"a swallowing claim stops the offer",
         {{"low", 1, true, true}, {"high", 2, false, true}},
         {"low began", "low ended"}},
        {"a swallowing handler that does not claim passes it on",
         {{"low", 1, true, false}, {"high", 2, false, true}},
         {"low began", "high began", "high ended"}},
        {"claims without swallowing share the touch",
         {{"x", 3, false, true}, {"y", 3, false, false}, {"z", 4, true, true}, {"w", 128, true, true}},
         {"x began", "y began", "z began", "x ended", "z ended"}},
    };
    for (const Case& c : cases) {
        harness::resetEngine();
        Journal j;
        // The dispatcher is given raw pointers, so each recorder needs an address that stays put;
        // a vector of plain recorders would move them as it grows.
        std::vector<std::unique_ptr<Recorder>> handlers;
        for (const Reg& r : c.regs) {
            handlers.push_back(std::make_unique<Recorder>(r.name, &j, r.claims));
            dispatcher()->addTargetedHandler(handlers.back().get(), r.priority, r.swallows);
        }
        harness::tap(Point(100, 100));
        EXPECT_EQ(j, c.expected) << c.title;
    }
}

TEST_F(TouchTest, MovedAndEndedGoOnlyToTheClaimersOfThatTouch) {
    Journal j;
    Recorder a("a", &j, true), b("b", &j, false), late("late", &j, true);
    dispatcher()->addTargetedHandler(&a, 1, false);
    dispatcher()->addTargetedHandler(&b, 2, false);
    harness::touchDown(1, Point(10, 10));
    dispatcher()->addTargetedHandler(&late, 0, false);  // after the claim: no part of touch 1
    // Touch 1 was offered while b still declined, so this counts for touch 2 only: the moved and
    // ended of touch 1 go to a alone, while the cancel of touch 2 reaches late, a and b.
    b.claims = true;
    harness::touchDown(2, Point(20, 20));
    harness::touchMove(1, Point(11, 11));
    harness::touchUp(1, Point(12, 12));
    harness::touchCancel(2, Point(20, 20));
    EXPECT_EQ(j, (Journal{"a began", "b began", "late began", "a began", "b began", "a moved", "a ended",
                          "late cancelled", "a cancelled", "b cancelled"}));
    // A touch can be looked up by its id only while it is down.
    EXPECT_EQ(dispatcher()->touchById(1), nullptr);
}

TEST_F(TouchTest, HandlersRemovedDuringDispatchAreSkippedAndAddedOnesWait) {
    Journal j;
    Recorder a("a", &j), b("b", &j), c("c", &j);
    dispatcher()->addTargetedHandler(&a, 1, false);
    dispatcher()->addTargetedHandler(&b, 2, false);
    // b is removed before its turn and must be skipped. c sorts ahead of a, yet it joined after
    // this began went out, so it first hears the next touch.
    a.onBegan = [&](Recorder*, Touch*) {
        dispatcher()->removeHandler(&b);
        dispatcher()->addTargetedHandler(&c, 0, false);
    };
    harness::tap(Point(1, 1));
    EXPECT_EQ(j, (Journal{"a began", "a ended"}));
    j.clear();
    // Without this the second gesture would register c again.
    a.onBegan = nullptr;
    a.onMoved = [&](Recorder* self, Touch*) { dispatcher()->removeHandler(self); };
    harness::drag(Point(1, 1), Point(5, 5), 2);
    // The drag sends two moves. a hears the first, removes itself and misses the second as well as
    // the end, although it had claimed the touch.
    EXPECT_EQ(j, (Journal{"c began", "a began", "c moved", "a moved", "c moved", "c ended"}));
}

TEST_F(TouchTest, RemoveAllHandlersInsideAHandlerIsSafe) {
    Journal j;
    auto* a = new Recorder("a", &j);
    auto* b = new Recorder("b", &j);
    dispatcher()->addTargetedHandler(a, 1, false);
    dispatcher()->addTargetedHandler(b, 2, false);
    // a has to stay alive here, since its own hook is running; it is deleted at the end of the
    // test. b is captured by reference so that the pointer is cleared along with the object.
    a->onBegan = [&](Recorder*, Touch*) {
        dispatcher()->removeAllHandlers();
        delete b;  // a handler destroyed mid-dispatch is not called
        b = nullptr;
    };
    harness::tap(Point(1, 1));
    // a claimed the touch but is no longer registered, so it gets no ended.
    EXPECT_EQ(j, (Journal{"a began"}));
    EXPECT_EQ(dispatcher()->handlerCount(), 0u);
    delete a;
}

TEST_F(TouchTest, ABeganOnAnIdStillDownCancelsItFirst) {
    Journal j;
    Recorder a("a", &j);
    dispatcher()->addTargetedHandler(&a, 0, false);
    harness::touchDown(0, Point(1, 1));
    harness::touchDown(0, Point(2, 2));
    harness::touchUp(0, Point(2, 2));
    // The second began arrives with no ended in between. The claimer gets a cancel for the old
    // touch before the new one is offered, so its began and closing calls stay paired.
    EXPECT_EQ(j, (Journal{"a began", "a cancelled", "a began", "a ended"}));
}

TEST_F(TouchTest, ReAddingCountsAsANewRegistration) {
    Journal j;
    Recorder a("a", &j), b("b", &j);
    dispatcher()->addTargetedHandler(&a, 0, false);
    dispatcher()->addTargetedHandler(&b, 0, false);
    dispatcher()->addTargetedHandler(&a, 0, false);
    EXPECT_EQ(dispatcher()->handlerCount(), 2u);
    harness::touchDown(0, Point(1, 1));
    // Adding a again moved it behind b at the same priority instead of giving it a second entry.
    EXPECT_EQ(j, (Journal{"b began", "a began"}));
}

TEST_F(TouchTest, RawPointsConvertThroughTheLetterbox) {
    struct Case {
        float fw, fh;
        Point raw, design;
    };
    // The design area is 960 by 640 with y pointing up, while raw y points down. For 1920 by 1080
    // the scale is the smaller of 2 and 1.6875, so the picture is 1620 wide with bars of 150 at
    // each side. Raw (318.75, 877.5) becomes x = (318.75 - 150) / 1.6875 = 100 and y = 640 - 877.5
    // / 1.6875 = 120. For 800 by 800 the picture is 533.33 high, which leaves bars of 133.33 above
    // and below.
    const Case cases[] = {
        {960, 640, {0, 0}, {0, 640}},
        {960, 640, {480, 320}, {480, 320}},
        {1920, 1080, {150, 0}, {0, 640}},
        {1920, 1080, {1770, 1080}, {960, 0}},
        {1920, 1080, {960, 540}, {480, 320}},
        {1920, 1080, {318.75f, 877.5f}, {100, 120}},
        {800, 800, {0, 133.333333f}, {0, 640}},  // bars above and below
    };
    for (const Case& c : cases) {
        Director::getInstance()->getView()->setFrameSize(c.fw, c.fh);
        Journal j;
        Recorder r("r", &j);
        Point seen;
        r.onBegan = [&seen](Recorder*, Touch* t) { seen = t->getLocation(); };
        dispatcher()->addTargetedHandler(&r, 0, false);
        harness::touchDownRaw(3, c.raw);
        EXPECT_NEAR(seen.x, c.design.x, 1e-3) << c.fw << "x" << c.fh;
        EXPECT_NEAR(seen.y, c.design.y, 1e-3) << c.fw << "x" << c.fh;
        harness::touchUpRaw(3, c.raw);
        // r goes out of scope with this iteration, and the next one must not send its touch to it
        // as well.
        dispatcher()->removeHandler(&r);
    }
    View* v = Director::getInstance()->getView();
    v->setFrameSize(1920, 1080);
    EXPECT_FLOAT_EQ(v->getScale(), 1.6875f);
    EXPECT_FLOAT_EQ(v->getOffset().x, 150.f);
    EXPECT_FLOAT_EQ(v->getOffset().y, 0.f);
}

TEST_F(TouchTest, TouchKeepsStartPreviousAndCurrent) {
    Journal j;
    Recorder r("r", &j);
    dispatcher()->addTargetedHandler(&r, 0, false);
    std::vector<Point> prev, cur, start;
    r.onMoved = [&](Recorder*, Touch* t) {
        start.push_back(t->getStartLocation());
        prev.push_back(t->getPreviousLocation());
        cur.push_back(t->getLocation());
    };
    harness::touchDown(0, Point(100, 100));
    harness::touchMove(0, Point(110, 100));
    harness::touchMove(0, Point(130, 90));
    EXPECT_EQ(start, (std::vector<Point>{{100, 100}, {100, 100}}));
    // On the first move the previous point is the start; after that it is the current point of the
    // move before.
    EXPECT_EQ(prev, (std::vector<Point>{{100, 100}, {110, 100}}));
    EXPECT_EQ(cur, (std::vector<Point>{{110, 100}, {130, 90}}));
    Touch* t = dispatcher()->touchById(0);
    // Overwrites the current point alone: the previous one stays at (110, 100), where a real move
    // would have shifted it to (130, 90).
    t->setCurrentRaw(Point(-10, -10));
    EXPECT_EQ(t->rawCurrent(), Point(-10, -10));
    EXPECT_EQ(t->getPreviousLocation(), Point(110, 100));
}

TEST_F(TouchTest, LayersRegisterOnEnterAndAHandlerNodeThatIsNotRunningGetsNothing) {
    int began = 0;
    struct Panel : Layer {
        int* count;
        bool onTouchBegan(Touch*) override {
            ++*count;
            return true;
        }
    };
    auto* panel = new Panel();
    panel->count = &began;
    // The layer is not in a scene yet, so this only marks it as wanting touches; the registration
    // comes when it enters.
    panel->setTouchEnabled(true);
    EXPECT_FALSE(dispatcher()->isRegistered(panel));
    Scene* scene = harness::runScene(panel);
    panel->release();
    EXPECT_TRUE(dispatcher()->isRegistered(panel));
    EXPECT_EQ(dispatcher()->priorityOf(panel), 0);
    harness::tap(Point(5, 5));
    EXPECT_EQ(began, 1);
    // Keeps the panel alive after the scene lets go of it, so the rest of the test can use it.
    panel->retain();
    panel->removeFromParent();
    EXPECT_FALSE(dispatcher()->isRegistered(panel));

    // Registered directly, then removed from the tree while still alive: it gets nothing.
    scene->addChild(panel);
    // Entering has already registered the panel at its default priority, so this call replaces
    // that entry.
    dispatcher()->addTargetedHandler(panel, 2, true);
    panel->removeFromParentAndCleanup(false);
    // Leaving the tree dropped the registration, so the panel is added again by hand. It is now
    // registered but not running, and the dispatcher has to pass it over: began stays at 1.
    dispatcher()->addTargetedHandler(panel, 2, true);
    harness::tap(Point(5, 5));
    EXPECT_EQ(began, 1);
    // This is the last count, so the panel is destroyed here with its entry still in the
    // dispatcher.
    panel->release();
    EXPECT_EQ(dispatcher()->handlerCount(), 0u);  // destruction unregisters
}

TEST_F(TouchTest, TouchEnabledTogglesTheRegistrationOfARunningLayer) {
    struct Panel : Layer {
        void registerWithTouchDispatcher() override {
            Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, 4, true);
        }
    };
    auto* panel = new Panel();
    harness::runScene(panel);
    panel->release();
    EXPECT_FALSE(dispatcher()->isRegistered(panel));
    panel->setTouchEnabled(true);
    EXPECT_TRUE(dispatcher()->isRegistered(panel));
    // A running layer registers as soon as touch is switched on, and it does so through its own
    // override, which is where the 4 comes from.
    EXPECT_EQ(dispatcher()->priorityOf(panel), 4);
    panel->setTouchEnabled(false);
    EXPECT_FALSE(dispatcher()->isRegistered(panel));
}

TEST_F(TouchTest, AHandlerThatRemovesItsNodeSurvivesTheCall) {
    bool destroyed = false;
    struct Closing : probes::ProbeLayer {
        using probes::Probe<Layer>::Probe;
        bool onTouchBegan(Touch*) override {
            // The scene holds the only count by now, so this gives up the last one while the call
            // is still on the stack. Nothing after it may read a member, which is why a constant
            // is returned.
            removeFromParent();
            return true;
        }
    };
    probes::Journal j;
    auto* panel = new Closing("panel", &j, &destroyed);
    panel->setTouchEnabled(true);
    harness::runScene(panel);
    panel->release();
    harness::tap(Point(5, 5));
    EXPECT_TRUE(destroyed);
}

TEST_F(TouchTest, BackKeyGoesToKeypadLayersInRegistrationOrder) {
    std::vector<std::string> order;
    struct Keyed : Layer {
        std::vector<std::string>* order;
        std::string name;
        void keyBackClicked() override { order->push_back(name); }
    };
    Scene* scene = harness::runScene();
    auto make = [&](const std::string& name) {
        auto* k = new Keyed();
        k->order = &order;
        k->name = name;
        k->autorelease();
        return k;
    };
    Keyed* first = make("first");
    Keyed* second = make("second");
    Keyed* off = make("off");
    // Both are enabled and added in the reverse of the order they were made, so the expected list
    // tells registration order from creation order. off is never enabled and must stay silent.
    second->setKeypadEnabled(true);
    first->setKeypadEnabled(true);
    scene->addChild(second);
    scene->addChild(first);
    scene->addChild(off);
    harness::pressBack();
    EXPECT_EQ(order, (std::vector<std::string>{"second", "first"}));
    order.clear();
    second->removeFromParent();
    // Leaving the scene ended the registration of second, so only first hears this press.
    harness::pressBack();
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
}

}  // namespace
