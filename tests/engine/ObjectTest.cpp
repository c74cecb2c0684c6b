/*
 * Checks how engine objects are counted, released and freed, together with the strings, containers
 * and registrations that rest on that counting. A test keeps a bool on its stack, gives its
 * address to an object whose destructor sets it, and reads it to learn when the object died.
 * harness::step runs a frame and the autorelease pool drains at its end, so a check placed before
 * or after a step tells an immediate release from a deferred one.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/Action.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Value.h"
#include "support/EngineHarness.h"

using namespace engine;

namespace {

class Tracked : public Object {
public:
    explicit Tracked(bool* destroyed) : m_destroyed(destroyed) {}
    ~Tracked() override { *m_destroyed = true; }

private:
    bool* m_destroyed;
};

class FailingInit : public Object {
public:
    // Static because createAutoreleased builds the object itself and passes its arguments to init,
    // which leaves no constructor call to hand a flag to. The destructor writes through it
    // unchecked, so set it before creating an object.
    static bool* destroyed;
    ~FailingInit() override { *destroyed = true; }
    bool init(int x) { return x > 0; }
};
bool* FailingInit::destroyed = nullptr;

class SelfReleasing : public Object {
public:
    ~SelfReleasing() override { release(); }  // a release at count 0
};

class ObjectTest : public harness::EngineTest {};

TEST_F(ObjectTest, PoolReleasesOncePerAutoreleaseAtTheEndOfTheFrame) {
    bool destroyed = false;
    auto* t = new Tracked(&destroyed);
    t->autorelease();
    t->retain();
    t->autorelease();  // two pool entries: two releases at the drain
    t->retain();       // our own hold
    // Creation counts 1 and each retain adds 1, while autorelease leaves the count alone: 1 + 1 +
    // 1 = 3. The drain then takes 2 and leaves our own hold.
    EXPECT_EQ(t->refCount(), 3);
    harness::step();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(t->refCount(), 1);
    t->release();
    EXPECT_TRUE(destroyed);
}

TEST_F(ObjectTest, AutoreleasedDuringTheDrainWaitsForTheNextFrame) {
    bool innerDestroyed = false;
    struct Chain : Object {
        Object* next;
        explicit Chain(Object* n) : next(n) {}
        // Runs while the pool is draining, so the new entry lands in a pool that is just being
        // emptied.
        ~Chain() override { next->autorelease(); }
    };
    auto* inner = new Tracked(&innerDestroyed);
    (new Chain(inner))->autorelease();
    harness::step();
    EXPECT_FALSE(innerDestroyed);
    EXPECT_EQ(AutoreleasePool::pending(), 1u);
    harness::step();
    EXPECT_TRUE(innerDestroyed);
}

TEST_F(ObjectTest, RefRetainsCopiesAndReleasesAndAdoptTakesOver) {
    bool destroyed = false;
    auto* t = new Tracked(&destroyed);
    {
        Ref<Tracked> a = Ref<Tracked>::adopt(t);
        EXPECT_EQ(t->refCount(), 1);
        {
            Ref<Tracked> b = a;
            Ref<Object> c(b);
            EXPECT_EQ(t->refCount(), 3);
            Ref<Tracked> d = std::move(b);
            EXPECT_EQ(b.get(), nullptr);
            // Now a, c and d hold the counts; the move handed over b's count without a retain.
            EXPECT_EQ(t->refCount(), 3);
        }
        EXPECT_EQ(t->refCount(), 1);
        Ref<Tracked>& same = a;
        // Here a holds the only count, so releasing the old value before retaining the new one
        // would free the object.
        a = same;  // self-assignment keeps it
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
}

TEST_F(ObjectTest, CreateWithFailingInitGivesNullAndFreesTheObject) {
    bool destroyed = false;
    FailingInit::destroyed = &destroyed;
    EXPECT_EQ(createAutoreleased<FailingInit>(0), nullptr);
    EXPECT_TRUE(destroyed);
    destroyed = false;
    FailingInit* ok = createAutoreleased<FailingInit>(1);
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(destroyed);
    harness::step();
    EXPECT_TRUE(destroyed);
}

TEST_F(ObjectTest, ReleaseAtZeroRaisesTheAssertBoxAndIsIgnored) {
    (new SelfReleasing())->release();
    auto boxes = LogRecorder::messageBoxes();
    // Just one box: the outer release drops the count to 0 and runs the destructor, whose own
    // release raises the box and does not run the destructor again.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Assert error");
}

TEST_F(ObjectTest, StringNumbers) {
    struct Case {
        const char* text;
        int i;
        bool b;
        double f;
    };
    // Parsing skips leading white space, stops at the first character that does not fit and clamps
    // integers to the int range. The bool is not taken from the int: "0.5" and "true" give int 0
    // yet count as true.
    const Case cases[] = {
        {"42", 42, true, 42},          {"-7x", -7, true, -7},          {"abc", 0, false, 0},
        {"  12", 12, true, 12},        {"+5", 5, true, 5},             {"", 0, false, 0},
        {"99999999999", INT_MAX, true, 99999999999.0},                 {"-99999999999", INT_MIN, true, -99999999999.0},
        {"true", 0, true, 0},          {"false", 0, false, 0},         {"0", 0, false, 0},
        {"0.5", 0, true, 0.5},         {"3.75abc", 3, true, 3.75},    {"\t\v\f\r\n -8", -8, true, -8},
        {"- 8", 0, false, 0},          {"2147483648", INT_MAX, true, 2147483648.0},
    };
    for (const Case& c : cases) {
        String* s = String::create(c.text);
        EXPECT_EQ(s->intValue(), c.i) << c.text;
        EXPECT_EQ(s->boolValue(), c.b) << c.text;
        EXPECT_DOUBLE_EQ(s->doubleValue(), c.f) << c.text;
    }
    EXPECT_EQ(String::createWithFormat("%d-%s", 7, "x")->getString(), "7-x");
    // Long enough to show that formatting does not cut its result at a small fixed buffer.
    std::string longText(2000, 'a');
    EXPECT_EQ(String::createWithFormat("%s", longText.c_str())->getString(), longText);
}

TEST_F(ObjectTest, ArrayAndDictionaryRetainAndKeepOrder) {
    bool d1 = false, d2 = false, d3 = false;
    auto* a = new Tracked(&d1);
    auto* b = new Tracked(&d2);
    auto* c = new Tracked(&d3);
    {
        Ref<Array> arr = Array::create();
        arr->addObject(a);
        arr->addObject(b);
        arr->insertObject(c, 0);
        EXPECT_EQ(arr->indexOfObject(c), 0u);
        // Inserting c at 0 shifted the others, so the order is c, a, b.
        EXPECT_EQ(arr->indexOfObject(b), 2u);
        EXPECT_EQ(a->refCount(), 2);
        arr->removeObject(a);
        EXPECT_EQ(a->refCount(), 1);

        Ref<Dictionary> dict = Dictionary::create();
        dict->setObject(a, "z");
        dict->setObject(b, "a");
        dict->setObject(c, "z");  // replaces in place
        EXPECT_EQ(dict->allKeys(), (std::vector<std::string>{"z", "a"}));
        EXPECT_EQ(dict->objectForKey("z"), c);
        EXPECT_EQ(dict->objectForKey("missing"), nullptr);
        EXPECT_EQ(dict->stringForKey("z"), nullptr);
        // Replacing the value under "z" released a, which leaves the test's own count.
        EXPECT_EQ(a->refCount(), 1);
    }
    a->release();
    b->release();
    c->release();
    harness::step();
    EXPECT_TRUE(d1 && d2 && d3);
}

TEST_F(ObjectTest, DestroyingATargetDropsItsTimersActionsAndTouchEntries) {
    bool destroyed = false;
    struct Target : Layer {
        bool* flag;
        explicit Target(bool* f) : flag(f) {}
        ~Target() override { *flag = true; }
        void tick(float) { ADD_FAILURE() << "timer of a destroyed node fired"; }
    };
    auto* node = new Target(&destroyed);
    node->onEnter();  // running by hand, so the registrations are live
    node->schedule(&Target::tick, 0.f);
    node->runAction(MoveBy::create(1.f, Point(10, 10)));
    Director::getInstance()->getTouchDispatcher()->addTargetedHandler(node, 0, false);
    Director::getInstance()->getKeypadDispatcher()->addHandler(node);
    // Gives up the only count. That the destructor runs at once shows that no timer, action or
    // handler entry retains the node.
    node->release();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(Director::getInstance()->getTouchDispatcher()->handlerCount(), 0u);
    EXPECT_EQ(Director::getInstance()->getKeypadDispatcher()->handlerCount(), 0u);
    harness::step(3);  // nothing left to run on the freed node (ASan would catch it)
}

}  // namespace
