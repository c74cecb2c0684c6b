// Buttons, scroll views and edit boxes through the real touch dispatcher.
#include <gtest/gtest.h>

#include "support/WidgetFixtures.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/TextLabel.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"

using namespace engine;

namespace {

// Puts buttons, scroll views and edit boxes into a running scene, injects touches and compares
// what comes out: control events, content offsets, delegate calls and draw records. Each test sets
// up its WidgetEnv, directly or through ScrollFixture, before creating a widget, and calls
// runScene before touching it. Events and BoxLog keep results in arrival order, so comparisons
// check the sequence too. Frames advance when a test calls step or advance.
struct Events {
    std::vector<unsigned> seen;
    // The lambda captures this, so the Events object has to stay in place and outlive any firing
    // of its button.
    ControlHandler handler() {
        return [this](Object*, unsigned e) { seen.push_back(e); };
    }
};

// Position and size decide which touches hit. With pos (480, 110) a width of 160 cannot reach past
// x = 640, so x = 700 in the table below lies outside.
Button* makeButton(const Point& pos) {
    Button* b = Button::create("OK", "Sans", 20);
    b->setPreferredSize(Size(160, 56));
    b->setPosition(pos);
    return b;
}

}  // namespace

TEST(Button, StatesTitlesAndBackgrounds) {
    support::WidgetEnv env;
    env.writePng("bt1.png", 60, 40);
    env.writePng("bt2.png", 60, 40);
    Button* b = Button::create("升级", "Sans", 20);
    EXPECT_EQ(b->state(), kControlStateNormal);
    EXPECT_EQ(b->getContentSize(), Size(40, 20));  // fits the title
    b->setTitleForState("已满级", kControlStateDisabled);
    b->setBackgroundForState(NineSliceSprite::create("bt1.png"), kControlStateNormal);
    b->setBackgroundForState(NineSliceSprite::create("bt2.png"), kControlStateDisabled);
    EXPECT_EQ(b->getContentSize(), Size(60, 40));  // the larger of background and title
    EXPECT_EQ(b->titleForState(kControlStateHighlighted), "升级");  // falls back to normal
    // The flags pile up and none is cleared on the way: highlighted wins over selected, and
    // disabled wins over both.
    b->setSelected(true);
    EXPECT_EQ(b->state(), kControlStateSelected);
    b->setHighlighted(true);
    EXPECT_EQ(b->state(), kControlStateHighlighted);
    b->setEnabled(false);
    EXPECT_EQ(b->state(), kControlStateDisabled);
    EXPECT_EQ(b->currentTitle(), "已满级");
    EXPECT_EQ(b->currentBackground()->pictureName(), "bt2.png");
    EXPECT_EQ(b->childrenCount(), 0u);  // background and title are not children
}

TEST(Button, TouchEventsThroughTheDispatcher) {
    support::WidgetEnv env;
    Layer* panel = Layer::create();
    Button* b = makeButton(Point(480, 110));
    panel->addChild(b);
    env.runScene(panel);
    EXPECT_EQ(Director::getInstance()->getTouchDispatcher()->priorityOf(b), kControlTouchPriority);
    Events ev;
    b->addHandler(ev.handler(), kControlEventTouchDown | kControlEventTouchUpInside | kControlEventTouchUpOutside |
                                    kControlEventTouchCancel | kControlEventTouchDragExit);

    struct Case {
        const char* what;
        Point down, move, up;
        bool cancel;
        std::vector<unsigned> events;
    };
    // In each row move and up are the same point, so the lift itself crosses no edge. Going from x
    // = 480 to 700 gives DragExit during the move and UpOutside at the lift. A touch that starts
    // at (10, 10) is not taken, so sliding onto the button later does nothing.
    const Case cases[] = {
        {"tap inside", {480, 110}, {482, 112}, {482, 112}, false, {kControlEventTouchDown, kControlEventTouchUpInside}},
        {"lifted outside", {480, 110}, {700, 110}, {700, 110}, false,
         {kControlEventTouchDown, kControlEventTouchDragExit, kControlEventTouchUpOutside}},
        {"outside entirely", {10, 10}, {480, 110}, {480, 110}, false, {}},
        {"cancelled", {480, 110}, {481, 110}, {481, 110}, true, {kControlEventTouchDown, kControlEventTouchCancel}},
    };
    for (const auto& c : cases) {
        ev.seen.clear();
        env.touchDown(1, c.down);
        if (!ev.seen.empty()) {
            EXPECT_TRUE(b->isPushed()) << c.what;
            EXPECT_TRUE(b->isHighlighted()) << c.what;
        }
        env.touchMove(1, c.move);
        if (c.cancel)
            env.touchCancel(1, c.up);
        else
            env.touchUp(1, c.up);
        EXPECT_EQ(ev.seen, c.events) << c.what;
        EXPECT_FALSE(b->isPushed()) << c.what;
        EXPECT_FALSE(b->isHighlighted()) << c.what;
    }
    // Disabled or hidden buttons take nothing; events can be fired by code.
    ev.seen.clear();
    b->setEnabled(false);
    env.tap(Point(480, 110));
    // Enabled again before hiding, so the second tap tests visibility alone.
    b->setEnabled(true);
    b->setVisible(false);
    env.tap(Point(480, 110));
    EXPECT_TRUE(ev.seen.empty());
    // The button is still hidden here: firing by code does not depend on whether it could be
    // touched.
    b->sendActionsForControlEvents(kControlEventTouchUpInside);
    EXPECT_EQ(ev.seen, std::vector<unsigned>{kControlEventTouchUpInside});
}

TEST(Button, SwallowsSoHandlersBehindItSeeNothing) {
    support::WidgetEnv env;
    Layer* panel = Layer::create();
    Button* top = makeButton(Point(480, 320));
    Button* under = makeButton(Point(480, 320));
    // The buttons overlap exactly, so the order of these two addChild calls decides the outcome;
    // swapping them would swap the expectations below.
    panel->addChild(under);
    panel->addChild(top);
    env.runScene(panel);
    Events a, b;
    under->addHandler(a.handler(), kControlEventTouchUpInside);
    top->addHandler(b.handler(), kControlEventTouchUpInside);
    env.tap(Point(480, 320));
    // Same priority: the first registered (document order) claims and swallows.
    EXPECT_EQ(a.seen.size(), 1u);
    EXPECT_TRUE(b.seen.empty());
}

TEST(ScrollView, OffsetRangeAndContainer) {
    support::WidgetEnv env;
    ScrollView* v = ScrollView::create(Size(600, 300));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->childrenCount(), 1u);
    EXPECT_EQ(v->getContainer(), v->childAt(0));
    EXPECT_EQ(v->getContentSize(), Size(600, 300));
    v->setContainerSize(Size(600, 900));
    EXPECT_EQ(v->minContainerOffset(), Point(0, -600));
    EXPECT_EQ(v->maxContainerOffset(), Point(0, 0));
    v->setContainerSize(Size(1000, 100));  // smaller than the view vertically: rests at the top
    // The lower bound is view minus container: 600 - 1000 = -400 across. Vertically 300 - 100 =
    // 200 is positive, so both bounds become 200 and the content is pinned.
    EXPECT_EQ(v->minContainerOffset(), Point(-400, 200));
    EXPECT_EQ(v->maxContainerOffset(), Point(0, 200));
    v->getContainer()->setScale(2);
    // The scale was set on the container itself, so the view is told to work out its range again.
    // The container now measures 2000 by 200: 600 - 2000 = -1400 and 300 - 200 = 100.
    v->updateInset();
    EXPECT_EQ(v->minContainerOffset(), Point(-1400, 100));
    Layer* other = Layer::create();
    other->setPosition(Point(0, -50));
    other->setContentSize(Size(600, 900));
    // Holds the old container across the swap, so its parent can still be asked for afterwards.
    Ref<Node> old(v->getContainer());
    v->setContainer(other);
    EXPECT_EQ(v->getContainer(), other);
    EXPECT_EQ(v->childAt(0), other);
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(v->getContentOffset(), Point(0, -50));
    EXPECT_EQ(v->minContainerOffset(), Point(0, -600));
}

namespace {

// A vertical view 300 high over content 900 high, started at offset -600, the low end of its
// range. It covers x 180 to 780 and y 140 to 440, so touches that begin at (400, 200) land inside
// it.
struct ScrollFixture {
    support::WidgetEnv env;
    ScrollView* view = nullptr;
    int scrolls = 0;
    struct Delegate : ScrollViewDelegate {
        int* count;
        void scrollViewDidScroll(ScrollView*) override { ++*count; }
    } delegate;

    explicit ScrollFixture(bool bounce) {
        view = ScrollView::create(Size(600, 300));
        view->setDirection(kScrollViewDirectionVertical);
        view->setContainerSize(Size(600, 900));
        view->setContentOffset(Point(0, -600));
        view->setBounceable(bounce);
        view->setPosition(Point(180, 140));
        // The pointer has no default and must be set before a callback can come. Attaching the
        // delegate after setContentOffset keeps that setup call out of the count.
        delegate.count = &scrolls;
        view->setDelegate(&delegate);
        env.runScene(view);
    }
};

}  // namespace

TEST(ScrollView, DragFollowsTheFingerOnItsAxisWithExactOverscroll) {
    ScrollFixture f(true);
    f.env.touchDown(1, Point(400, 200));
    EXPECT_TRUE(f.view->isDragging());
    f.env.touchMove(1, Point(450, 171));  // x ignored on a vertical view
    EXPECT_EQ(f.view->getContentOffset(), Point(0, -629));
    // y = 130 is below the view's bottom edge at 140, yet the drag goes on because the touch began
    // inside. The further 41 turn -629 into -670.
    f.env.touchMove(1, Point(450, 130));
    EXPECT_EQ(f.view->getContentOffset(), Point(0, -670));  // 70 beyond the range, unlimited with bounce
    EXPECT_GT(f.scrolls, 0);
    f.env.touchUp(1, Point(450, 130));
    EXPECT_FALSE(f.view->isDragging());
    EXPECT_EQ(f.view->getContentOffset(), Point(0, -670));  // still visible right at touch-end
    f.env.advance(0.3);
    EXPECT_EQ(f.view->getContentOffset(), Point(0, -600));  // back into range
}

TEST(ScrollView, WithoutBounceTheOffsetIsClamped) {
    ScrollFixture f(false);
    f.env.touchDown(1, Point(400, 200));
    f.env.touchMove(1, Point(400, 100));
    EXPECT_EQ(f.view->getContentOffset(), Point(0, -600));
    // Going back up 50 counts from the clamped -600 and gives -550. Had the view remembered the
    // full -700, this move would still show -600.
    f.env.touchMove(1, Point(400, 150));
    EXPECT_EQ(f.view->getContentOffset(), Point(0, -550));
    f.env.touchUp(1, Point(400, 150));
}

TEST(ScrollView, FlingGlidesThenStops) {
    ScrollFixture f(true);
    f.view->setContentOffset(Point(0, -300));
    f.env.touchDown(1, Point(400, 200));
    f.env.touchMove(1, Point(400, 210));
    f.env.touchMove(1, Point(400, 230));
    // The step is the last move alone, 230 - 210 = 20, not the whole drag of 30. The offset is now
    // -270.
    EXPECT_EQ(f.view->getFlingStep(), Point(0, 20));
    f.env.touchUp(1, Point(400, 230));
    f.env.step();
    // The first frame adds the full step, -270 + 20 = -250, and shortens it to 19; the second
    // frame then ends at -231.
    EXPECT_FLOAT_EQ(f.view->getContentOffset().y, -250);
    EXPECT_FLOAT_EQ(f.view->getFlingStep().y, 19);
    f.env.step();
    EXPECT_FLOAT_EQ(f.view->getContentOffset().y, -231);
    f.view->setFlingStep(Point());  // a zero step stops the glide
    f.env.step(3);
    EXPECT_FLOAT_EQ(f.view->getContentOffset().y, -231);
    // A new glide is stopped by unscheduling the view's updates.
    f.env.touchDown(1, Point(400, 200));
    f.env.touchMove(1, Point(400, 190));
    f.env.touchUp(1, Point(400, 190));
    f.view->unscheduleAllSelectors();
    float y = f.view->getContentOffset().y;
    f.env.step(3);
    EXPECT_FLOAT_EQ(f.view->getContentOffset().y, y);
}

TEST(ScrollView, AnimatedOffsetAndClipping) {
    ScrollFixture f(true);
    f.view->setContentOffset(Point(0, -100), true);
    EXPECT_EQ(f.view->getContentOffset(), Point(0, -600));
    f.env.advance(0.2);
    EXPECT_EQ(f.view->getContentOffset(), Point(0, -100));
    f.view->setContentOffsetInDuration(Point(0, -200), 1.0f);
    // Two frames start the movement, which runs as an action on the container, so stopping the
    // container's actions freezes the offset partway.
    f.env.step(2);
    f.view->getContainer()->stopAllActions();
    float y = f.view->getContentOffset().y;
    f.env.advance(1.0);
    EXPECT_EQ(f.view->getContentOffset().y, y);
    auto records = f.env.redraw();
    ASSERT_FALSE(records.empty());
    // The view is all this scene was given, so its clipping has to open the record list and also
    // close it.
    auto* begin = std::get_if<ScissorBeginRecord>(&records.front());
    ASSERT_NE(begin, nullptr);
    EXPECT_EQ(begin->worldRect, Rect(180, 140, 600, 300));
    EXPECT_NE(std::get_if<ScissorEndRecord>(&records.back()), nullptr);
    // Hidden or touch-disabled views take no touch.
    f.view->setTouchEnabled(false);
    f.env.touchDown(2, Point(400, 200));
    EXPECT_FALSE(f.view->isDragging());
    f.env.touchUp(2, Point(400, 200));
}

TEST(ScrollView, DoesNotSwallowSoItsContentsGetTheTouch) {
    support::WidgetEnv env;
    ScrollView* v = ScrollView::create(Size(600, 300));
    Button* b = makeButton(Point(300, 150));
    // The view stays at its default place, so (300, 150) is the same point for the button in the
    // container and for the tap in the scene.
    v->getContainer()->addChild(b);
    env.runScene(v);
    Events ev;
    b->addHandler(ev.handler(), kControlEventTouchUpInside);
    env.tap(Point(300, 150));
    EXPECT_EQ(ev.seen.size(), 1u);
    EXPECT_FALSE(v->isDragging());
}

namespace {

struct BoxLog : EditBoxDelegate {
    std::vector<std::string> calls;
    void editBoxEditingDidBegin(EditBox*) override { calls.push_back("began"); }
    void editBoxEditingDidEnd(EditBox*) override { calls.push_back("ended"); }
    void editBoxTextChanged(EditBox*, const std::string& t) override { calls.push_back("changed:" + t); }
    void editBoxReturn(EditBox*) override { calls.push_back("return"); }
};

}  // namespace

TEST(EditBox, ShownTextSitsLeftCentredOrRightAcrossTheBox) {
    support::WidgetEnv env;
    EditBox* box = EditBox::create(Size(200, 40), nullptr);
    env.runScene(box);
    box->setText("1234");
    const float width = textMetrics("1234", box->getFontSize()).width;
    // The expected offsets share out the free space, 200 - width: none, half or all of it goes to
    // the left of the text.
    ASSERT_LT(width, 200.f);
    struct Case {
        int alignment;
        float x;
    };
    for (const Case& c : {Case{kTextAlignLeft, 0.f}, Case{kTextAlignCenter, (200 - width) / 2},
                          Case{kTextAlignRight, 200 - width}}) {
        SCOPED_TRACE(c.alignment);
        box->setTextHorizontalAlignment(c.alignment);
        Director::getInstance()->redraw();
        const TextRecord* shown = nullptr;
        for (const DrawRecord& r : Director::getInstance()->drawRecords())
            if (auto* t = std::get_if<TextRecord>(&r); t && t->text == "1234") shown = t;
        ASSERT_NE(shown, nullptr);
        EXPECT_FLOAT_EQ(shown->offset.x, c.x);
    }
}

TEST(EditBox, TypingRulesAndShownText) {
    support::WidgetEnv env;
    EditBox* box = EditBox::create(Size(200, 40), nullptr);
    box->setPosition(Point(480, 320));
    env.runScene(box);
    BoxLog log;
    box->setDelegate(&log);
    box->setPlaceHolder("账号");
    EXPECT_EQ(box->shownText(), "账号");
    env.tap(Point(480, 320));
    EXPECT_TRUE(box->isEditing());
    box->setMaxLength(3);
    // The limit counts characters, not bytes: the three accepted ones take 1 + 3 + 2 = 6 bytes.
    // The rest is dropped, and the delegate hears of each accepted character separately.
    EXPECT_EQ(box->insertText("a中é😀x"), 3u);
    EXPECT_EQ(box->getText(), "a中é");
    box->closeKeyboard(true);
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"began", "changed:a", "changed:a中", "changed:a中é", "ended", "return"}));
    box->setInputFlag(kEditBoxInputFlagPassword);
    EXPECT_EQ(box->shownText(), "***");
    box->setText("");
    EXPECT_EQ(box->shownText(), "账号");
    log.calls.clear();
    // A limit of 0 does not bar input, as both digits get in below. Numeric mode drops the letter
    // without a callback, and typeInto ends editing without the "return" that closeKeyboard(true)
    // gave.
    box->setMaxLength(0);
    box->setInputMode(kEditBoxInputModeNumeric);
    support::typeInto(box, "1a2");
    EXPECT_EQ(box->getText(), "12");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"began", "changed:1", "changed:12", "ended"}));
    box->setText("silent");
    // Text set by code raises no callback, so the count stays at the four from typing.
    EXPECT_EQ(log.calls.size(), 4u);
    EXPECT_EQ(Director::getInstance()->getTouchDispatcher()->priorityOf(box), kControlTouchPriority);
}
