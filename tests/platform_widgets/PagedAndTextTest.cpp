// The paged scroll layer, the text view, the scroll label and the hollow rectangle.
#include <gtest/gtest.h>

#include "support/WidgetFixtures.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "Platform/PagedScrollLayer.h"
#include "Platform/TextView.h"

using namespace engine;

namespace {

// Keeps page numbers in the order they arrive, so a test can catch a missing report as well as an
// extra one.
struct Pages : PagedScrollLayerDelegate {
    std::vector<int> scrolledTo;
    int started = 0;
    void scrollLayerScrollingStarted(PagedScrollLayer*) override { ++started; }
    void scrollLayerScrolledToPageNumber(PagedScrollLayer*, int page) override { scrolledTo.push_back(page); }
};

// Shows a row of equal 400 by 300 pages in a running scene. The environment is the first member,
// so it exists before the constructor body creates nodes, and it is destroyed last.
struct PagedFixture {
    support::WidgetEnv env;
    PagedScrollLayer* layer = nullptr;
    Pages delegate;

    explicit PagedFixture(int count) {
        Array* pages = Array::create();
        for (int i = 0; i < count; ++i) {
            Layer* p = Layer::create();
            p->setContentSize(Size(400, 300));
            p->setTag(100 + i);
            pages->addObject(p);
        }
        layer = PagedScrollLayer::create(pages, 0, false);
        layer->setDelegate(&delegate);
        // With the origin at x 100 and pages 400 wide, page n is in view when the layer sits at x
        // = 100 - n * 400; the expected positions below follow from this.
        layer->setOriginPos(Point(100, 100), true);
        env.runScene(layer);
    }
    // Drags in two equal moves from a point inside the visible area (x 100 to 500, y 100 to 400).
    // A negative dx pulls in the next page, a positive one the previous page.
    void swipe(float dx) {
        env.touchDown(1, Point(300, 250));
        env.touchMove(1, Point(300 + dx / 2, 250));
        env.touchMove(1, Point(300 + dx, 250));
        env.touchUp(1, Point(300 + dx, 250));
        // The flip takes time, so the clock has to run before a test compares positions.
        env.advance(0.4);
    }
};

}  // namespace

TEST(PagedScrollLayer, SetUpAndLayout) {
    PagedFixture f(3);
    PagedScrollLayer* l = f.layer;
    EXPECT_EQ(l->getContentSize(), Size(400, 300));  // the first page's size
    EXPECT_EQ(l->totalScreens(), 3);
    EXPECT_EQ(l->childrenCount(), 3u);
    EXPECT_EQ(l->pageAt(2)->getPosition(), Point(800, 0));
    EXPECT_EQ(l->dotPosition(), Point(300, 130));
    EXPECT_EQ(l->positionForPageWithNumber(2), Point(-700, 100));
    EXPECT_EQ(Director::getInstance()->getTouchDispatcher()->priorityOf(l), PagedScrollLayer::kTouchPriority);
    // An empty page list gives no layer at all, so a caller must check for null.
    EXPECT_EQ(PagedScrollLayer::create(Array::create(), 0, false), nullptr);
}

TEST(PagedScrollLayer, PageNumberAtPosition) {
    PagedFixture f(3);
    struct Case {
        float pages;
        int expected;
    };
    // An exact half goes to the lower page (1.5 gives 1, 0.5 gives 0), anything above it to the
    // higher one (1.6 gives 2), and positions past either end are clamped to the first or last
    // page.
    for (const Case& c : {Case{0, 0}, Case{1.5f, 1}, Case{1.4f, 1}, Case{1.6f, 2}, Case{0.5f, 0}, Case{5, 2}, Case{-2, 0}}) {
        Point p(100 - c.pages * 400, 100);
        EXPECT_EQ(f.layer->pageNumberAtPosition(p), c.expected) << c.pages;
    }
}

TEST(PagedScrollLayer, SwipesFlipOnePage) {
    struct Case {
        int startPage;
        float dx;
        int endPage;
        std::vector<int> told;
    };
    // A drag of 30 flips and 29 does not. A longer drag of 200 still flips one page, and at either
    // end the layer stays put and the delegate hears nothing.
    const Case cases[] = {
        {0, -29, 0, {}}, {0, -30, 1, {1}}, {1, 30, 0, {0}}, {2, -30, 2, {}}, {0, 30, 0, {}}, {1, -200, 2, {2}},
    };
    for (const auto& c : cases) {
        PagedFixture f(3);
        f.layer->selectPage(c.startPage);
        // Selecting the start page may itself be reported, so the list is emptied to leave just
        // the swipe's reports.
        f.delegate.scrolledTo.clear();
        f.swipe(c.dx);
        EXPECT_EQ(f.layer->getCurrentScreen(), c.endPage) << c.dx;
        EXPECT_EQ(f.layer->getPosition(), f.layer->positionForPageWithNumber(c.endPage)) << c.dx;
        EXPECT_EQ(f.delegate.scrolledTo, c.told) << c.startPage << " " << c.dx;
        EXPECT_EQ(f.delegate.started, 0);  // the slide threshold is the window width
    }
}

TEST(PagedScrollLayer, SelectRemoveAndAssertions) {
    PagedFixture f(3);
    f.layer->selectPage(0);
    EXPECT_TRUE(f.delegate.scrolledTo.empty());
    // Selecting jumps at once: the position and the report are checked without advancing the
    // clock.
    f.layer->selectPage(2);
    EXPECT_EQ(f.layer->getCurrentScreen(), 2);
    EXPECT_EQ(f.layer->getPosition(), Point(-700, 100));
    EXPECT_EQ(f.delegate.scrolledTo, std::vector<int>{2});
    // Removing the current last page moves to the new last page.
    f.layer->removePage(2);
    // The move to the remaining last page is animated; it ends at 100 - 1 * 400 = -300.
    f.env.advance(0.4);
    EXPECT_EQ(f.layer->totalScreens(), 2);
    EXPECT_EQ(f.layer->getCurrentScreen(), 1);
    EXPECT_EQ(f.layer->getPosition(), Point(-300, 100));
    LogRecorder::clear();
    // With two pages left, 7, -1 and 5 are all out of range; the three calls raise three boxes and
    // execution carries on.
    f.layer->removePage(7);
    f.layer->moveToPage(-1);
    f.layer->selectPage(5);
    EXPECT_EQ(LogRecorder::messageBoxes().size(), 3u);
    Layer* extra = Layer::create();
    f.layer->addPage(extra, 99);  // clamped to the end
    EXPECT_EQ(f.layer->pageAt(2), extra);
    EXPECT_EQ(extra->getPosition(), Point(800, 0));
}

TEST(PagedScrollLayer, DotsAndClipping) {
    PagedFixture f(3);
    f.layer->selectPage(1);
    auto records = f.env.redraw();
    auto* scissor = std::get_if<ScissorBeginRecord>(&records.front());
    ASSERT_NE(scissor, nullptr);
    // The layer itself now stands at x -300 for page 1, yet the clip stays at the origin with the
    // size of one page.
    EXPECT_EQ(scissor->worldRect, Rect(100, 100, 400, 300));
    std::vector<CircleRecord> dots;
    for (const auto& r : records)
        if (auto* c = std::get_if<CircleRecord>(&r)) dots.push_back(*c);
    // One dot per page plus the highlighted one over the current page's dot. Neighbours are 16
    // apart around the centre at 100 + 400 / 2 = 300.
    ASSERT_EQ(dots.size(), 4u);
    EXPECT_EQ(dots[0].center, Point(284, 130));
    EXPECT_EQ(dots[1].center, Point(300, 130));
    EXPECT_EQ(dots[2].center, Point(316, 130));
    EXPECT_EQ(dots[3].center, Point(300, 130));  // the selected one on top
    EXPECT_EQ(dots[0].radius, 5);
    EXPECT_FLOAT_EQ(dots[0].color.r, 150 / 255.f);
    EXPECT_FLOAT_EQ(dots[3].color.r, 1.0f);
}

TEST(PagedScrollLayer, DotsSwitchedOffDrawNothingButThePagesStayClipped) {
    PagedFixture f(3);
    EXPECT_TRUE(f.layer->isShowDots());
    f.layer->setShowDots(false);
    auto records = f.env.redraw();
    ASSERT_FALSE(records.empty());
    EXPECT_NE(std::get_if<ScissorBeginRecord>(&records.front()), nullptr);
    for (const auto& r : records) EXPECT_EQ(std::get_if<CircleRecord>(&r), nullptr);
    f.layer->setShowDots(true);
    size_t dots = 0;
    for (const auto& r : f.env.redraw()) dots += std::get_if<CircleRecord>(&r) != nullptr;
    EXPECT_EQ(dots, 4u);
}

TEST(PagedScrollLayer, HiddenOrSwitchedOffTakesNoTouch) {
    PagedFixture f(3);
    f.layer->setAcceptTouchFlag(false);
    f.swipe(-100);
    EXPECT_EQ(f.layer->getCurrentScreen(), 0);
    // Touches are accepted again first, so that the second swipe can be stopped by the hidden
    // parent and nothing else.
    f.layer->setAcceptTouchFlag(true);
    f.layer->getParent()->setVisible(false);
    f.swipe(-100);
    EXPECT_EQ(f.layer->getCurrentScreen(), 0);
}

TEST(PagedScrollLayer, CycleModeAddsAWrapCopy) {
    PagedFixture f(3);
    f.layer->setIsCycle(true, true);
    EXPECT_EQ(f.layer->totalScreens(), 3);
    EXPECT_EQ(f.layer->pageCount(), 4u);
    f.layer->selectPage(2);
    f.layer->moveToNextPage(0);
    f.env.advance(0.4);
    EXPECT_EQ(f.layer->getCurrentScreen(), 0);  // landed on the copy, which counts as page 0
    // The copy adds a slot, not a page, so the count of screens stays 3. The layer rests on slot
    // 3, at 100 - 3 * 400 = -1100, not back at slot 0.
    EXPECT_EQ(f.layer->getPosition(), f.layer->positionForPageWithNumber(3));
    f.layer->setIsCycle(false, true);
    EXPECT_EQ(f.layer->pageCount(), 3u);
}

namespace {

// A part that scrolls once started, as a device's would.
struct CountingPlatform : ScrollLabelPlatform {
    // Belongs to the test, because the label takes over the platform part itself and the texts
    // must stay readable from outside.
    std::vector<std::string>* started;
    bool scrolling = false;
    explicit CountingPlatform(std::vector<std::string>* s) : started(s) {}
    void startScroll(const std::string& text, ScrollLabelDelegate*, int) override {
        started->push_back(text);
        scrolling = true;
    }
    // Stays true after the first start, so later appended tips are queued without starting another
    // scroll.
    bool isScrolling() const override { return scrolling; }
};

struct Finished : ScrollLabelDelegate {
    int told = 0;
    void scrollLabelDidFinish(ScrollLabel*) override { ++told; }
};

}  // namespace

TEST(ScrollLabel, QueueStartsOnceAndEndsOnce) {
    // How the end reaches the Java side is in the bridge's tests (platform_jvm).
    std::vector<std::string> started;
    Ref<ScrollLabel> label(ScrollLabel::create(std::make_unique<CountingPlatform>(&started)));
    Finished delegate;
    label->setDelegate(&delegate);
    label->appendTip("维护公告", 1);
    // The same text is queued again rather than merged, but no second start happens because the
    // first is still scrolling.
    label->appendTip("维护公告", 1);
    EXPECT_EQ(started, std::vector<std::string>{"维护公告"});
    EXPECT_EQ(label->queue().size(), 2u);
    label->appendTips({"a", "b"}, 2);
    EXPECT_EQ(label->queue().size(), 6u);
    label->appendTips({"c", "d"}, 1);
    EXPECT_EQ(label->queue().back(), "d");
    while (label->queue().size() > 1) label->finished();
    // One entry is still queued when the loop stops, so the delegate must not have been told yet.
    EXPECT_EQ(delegate.told, 0);
    label->finished();
    EXPECT_EQ(delegate.told, 1);
    EXPECT_TRUE(label->queue().empty());
}

TEST(ScrollLabel, ThisPlatformsPartNeverScrolls) {
    Ref<ScrollLabel> label(ScrollLabel::create());
    label->appendTip("one", 3);
    EXPECT_FALSE(label->isScrolling());
    EXPECT_EQ(label->queue().size(), 3u);
}

TEST(TextView, StoresForwardsAndAdjustsForTheKeyboard) {
    support::WidgetEnv env;
    env.writePng("box.png", 30, 30);
    TextView* view = TextView::create(Size(200, 100), NineSliceSprite::create("box.png"), NineSliceSprite::create("box.png"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getContentSize(), Size(200, 100));
    EXPECT_EQ(view->getPosition(), Point());
    EXPECT_EQ(view->getInputMode(), 6);
    EXPECT_EQ(view->getInputFlag(), 4);
    view->setText("hello");
    EXPECT_EQ(view->storedText(), "hello");
    EXPECT_EQ(view->getText(), "");  // answered by this platform's part
    view->setMaxLength(10);
    EXPECT_EQ(view->getMaxLength(), 10);
    view->setVisible(false, true);
    EXPECT_EQ(view->storedText(), "");
    EXPECT_FALSE(view->isVisible());
    view->setVisible(true);
    // The position is the box's centre, so its bottom edge is 200 - 100 / 2 = 150, the height the
    // keyboard's top is measured against.
    view->setPosition(Point(480, 200));
    // A keyboard that does not overlap leaves the adjustment unchanged.
    view->keyboardWillShow(Rect(0, 0, 960, 100));
    EXPECT_EQ(view->keyboardAdjustment(), 0);
    view->keyboardWillShow(Rect(0, 0, 960, 180));
    EXPECT_EQ(view->keyboardAdjustment(), 30);  // keyboard top 180 - box bottom 150
    EXPECT_EQ(view->platform()->lastMove, 30);
    view->keyboardWillHide();
    EXPECT_EQ(view->platform()->lastMove, -30);
}

TEST(HollowRect, TenStripPoints) {
    support::WidgetEnv env;
    struct Hollow : Node {
        static Hollow* create() { return createAutoreleased<Hollow>(); }
        Point a{100, 50}, b{300, 200};
        void draw(DrawRecorder& r) override { drawHollowRect(r, a, b, Color4F{0, 0, 0, 0.5f}); }
    };
    Hollow* h = Hollow::create();
    env.runScene(h);
    auto records = env.redraw();
    ASSERT_EQ(records.size(), 1u);
    auto* p = std::get_if<PolygonRecord>(&records[0]);
    ASSERT_NE(p, nullptr);
    // The strip alternates a hole corner with the matching outer corner, 10 units outside the 960
    // by 640 window, and repeats the first pair to close the ring.
    const std::vector<Point> expected = {{100, 50}, {-10, -10}, {300, 50}, {970, -10}, {300, 200},
                                         {970, 650}, {100, 200}, {-10, 650}, {100, 50}, {-10, -10}};
    EXPECT_EQ(p->points, expected);
    EXPECT_EQ(p->mode, kPolygonStrip);
    EXPECT_TRUE(p->filled);
    EXPECT_FLOAT_EQ(p->color.a, 0.5f);
    // Corners on the window's corners: only the 10-unit border outside the window is filled.
    DrawRecorder r;
    r.begin();
    drawHollowRect(r, Point(0, 0), Size(960, 640), Color4F{0, 0, 0, 0.5f});
    auto* q = std::get_if<PolygonRecord>(&r.records()[0]);
    ASSERT_NE(q, nullptr);
    for (const Point& pt : q->points)
        EXPECT_TRUE(pt.x <= 0 || pt.x >= 960 || pt.y <= 0 || pt.y >= 640) << pt.x << "," << pt.y;
}
