/*
 * Declares a layer whose state is a page index plus its own position: m_origin fixes the window
 * and the layer slides behind it. create or initWithLayers has to come first, since paging works
 * on the list and size filled there. The touch handlers and the page calls share m_current and
 * m_previous, with m_current running ahead while a slide to another page is under way.
 */
#pragma once
// A row of equally sized pages shown one at a time, clipped to the layer's rectangle, with page
// dots below. A horizontal swipe of at least 30 units flips one page when the finger is lifted.
#include <vector>

#include "Platform/PlatformLayer.h"
#include "engine/Layer.h"
#include "engine/Value.h"

class PagedScrollLayer;

// Both calls do nothing by default, so a receiver overrides just what it needs. The page call
// comes when a move to another page number ends, not after a slide back to the same one.
class PagedScrollLayerDelegate {
public:
    virtual ~PagedScrollLayerDelegate() = default;
    virtual void scrollLayerScrollingStarted(PagedScrollLayer* layer) { (void)layer; }
    virtual void scrollLayerScrolledToPageNumber(PagedScrollLayer* layer, int page) {
        (void)layer;
        (void)page;
    }
};

class PagedScrollLayer : public PlatformLayer {
public:
    static constexpr int kTouchPriority = 3;
    static constexpr float kPageChangeThreshold = 30.f;
    static constexpr float kMoveDuration = 0.3f;
    static constexpr float kDotSpacing = 16.f;
    static constexpr float kDotRadius = 5.f;

    // `pages` holds layers. Null when the set-up fails (no pages).
    static PagedScrollLayer* create(engine::Array* pages, float widthOffset, bool cycle);
    static PagedScrollLayer* create(engine::Array* pages, float width, float height, float widthOffset, bool cycle);

    virtual bool initWithLayers(engine::Array* pages, float width, float height, float widthOffset, bool cycle);
    virtual void updatePages();
    virtual void addPage(engine::Layer* page, int index);
    virtual void removePage(engine::Layer* page);
    virtual void removePage(int index);
    virtual void moveToPage(int index);
    virtual void selectPage(int index);
    virtual void moveToNextPage(float elapsed);
    virtual void autoScroll(float interval);
    virtual void moveToPageEnded();
    virtual int pageNumberAtPosition(const engine::Point& position);
    virtual engine::Point positionForPageWithNumber(int index);
    virtual void beforeDraw(engine::DrawRecorder& recorder);
    virtual void afterDraw(engine::DrawRecorder& recorder);
    virtual bool isTouchInside(engine::Touch* touch);

    void setOriginPos(const engine::Point& position, bool refresh);
    const engine::Point& getOriginPos() const { return m_origin; }
    using PlatformLayer::setContentSize;
    void setContentSize(const engine::Size& size, bool refresh);
    // Leaves out the extra page of cycle mode: 4 entries give 3 when cycling and 4 otherwise.
    int totalScreens() const;
    void setIsCycle(bool on, bool refresh);
    bool isCycle() const { return m_cycle; }

    void setDelegate(PagedScrollLayerDelegate* delegate) { m_delegate = delegate; }
    // The layer's own page dots, on unless switched off.
    void setShowDots(bool show) { m_showDots = show; }
    bool isShowDots() const { return m_showDots; }
    void setStealTouches(bool steal) { m_steal = steal; }
    int getCurrentScreen() const { return m_current; }
    int getPreviousScreen() const { return m_previous; }
    const engine::Point& dotPosition() const { return m_dotPosition; }
    // Counts the extra cycle page too, unlike totalScreens.
    size_t pageCount() const { return m_pages.size(); }
    engine::Layer* pageAt(size_t i) const { return i < m_pages.size() ? m_pages[i].get() : nullptr; }
    bool isSliding() const { return m_sliding == 1; }

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    void registerWithTouchDispatcher() override;
    void visit(engine::DrawRecorder& recorder) override;

private:
    float pageStep() const;
    float touchX(engine::Touch* touch) const;
    void updateDotPosition();

    // Not owned; whoever sets it must clear it with setDelegate before the receiver is destroyed.
    PagedScrollLayerDelegate* m_delegate = nullptr;
    int m_current = 0, m_previous = 0;
    float m_startX = 0;
    // Distance the finger must travel before the page follows it; m_pageChangeThreshold is tested
    // separately when the finger is lifted.
    float m_slideThreshold = 0;
    float m_pageChangeThreshold = kPageChangeThreshold;
    engine::Point m_dotPosition;
    engine::Color4B m_selectedDot{255, 255, 255, 255};
    engine::Color4B m_normalDot{150, 150, 150, 255};
    // 0 until a drag reaches m_slideThreshold, then 1; the next accepted touch puts it back to 0.
    int m_sliding = 0;
    bool m_steal = false;
    // The one touch being followed, null between touches; events from other touches are ignored.
    engine::Touch* m_touch = nullptr;
    // Kept in left-to-right order; setIsCycle appends its extra page at the end.
    std::vector<engine::Ref<engine::Layer>> m_pages;
    float m_widthOffset = 0;
    float m_windowWidth = 0;
    engine::Point m_origin;
    bool m_cycle = false;
    bool m_showDots = false;
};
