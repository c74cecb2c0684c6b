/*
 * Places the pages side by side as children of one layer and shows a page by moving that whole
 * layer behind a clip rectangle that stays at m_origin in the parent's space. Set-up collects the
 * pages and updatePages positions them. A lifted finger or autoScroll leads to moveToPage, which
 * changes m_current at once and starts a slide; when it ends, moveToPageEnded informs the delegate
 * and reads the page number back from the position. In cycle mode an extra page after the real
 * ones lets the step from last to first keep moving forward.
 */
#include "Platform/PagedScrollLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/DrawRecorder.h"
#include "engine/Log.h"
#include "Platform/NodeHelpers.h"
#include "Platform/TapRule.h"

namespace {

engine::Color4F toColor4F(const engine::Color4B& c) {
    return engine::Color4F{c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f};
}

}  // namespace

PagedScrollLayer* PagedScrollLayer::create(engine::Array* pages, float widthOffset, bool cycle) {
    return create(pages, 0, 0, widthOffset, cycle);
}

PagedScrollLayer* PagedScrollLayer::create(engine::Array* pages, float width, float height, float widthOffset,
                                           bool cycle) {
    auto* l = new PagedScrollLayer();
    if (!l->initWithLayers(pages, width, height, widthOffset, cycle)) {
        l->release();
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool PagedScrollLayer::initWithLayers(engine::Array* pages, float width, float height, float widthOffset, bool cycle) {
    if (!pages || pages->count() == 0) return false;
    m_steal = false;
    // Read before the new size is set below, so this is the width the layer had on entry, not the
    // width passed in.
    m_slideThreshold = getContentSize().width;
    m_pageChangeThreshold = kPageChangeThreshold;
    m_windowWidth = engine::Director::getInstance()->getWinSize().width;
    m_current = m_previous = 0;
    m_widthOffset = widthOffset;
    for (engine::Object* o : *pages) {
        auto* page = dynamic_cast<engine::Layer*>(o);
        if (!page) return false;
        m_pages.emplace_back(page);
    }
    // One zero side replaces both: 300 by 0 becomes the first page's full size, not 300 by its
    // height.
    if (width * height == 0) {
        engine::Size first = m_pages.front()->getContentSize();
        width = first.width;
        height = first.height;
    }
    setContentSize(engine::Size(width, height), false);
    setIsCycle(cycle, false);
    m_showDots = true;
    updateDotPosition();
    m_selectedDot = engine::Color4B{255, 255, 255, 255};
    m_normalDot = engine::Color4B{150, 150, 150, 255};
    updatePages();
    setTouchEnabled(true);
    return true;
}

float PagedScrollLayer::pageStep() const { return getContentSize().width - m_widthOffset; }

void PagedScrollLayer::updateDotPosition() {
    const engine::Size& s = getContentSize();
    m_dotPosition = engine::Point(m_origin.x + s.width * 0.5f, m_origin.y + std::ceil(s.height / 10));
}

// Page i sits at i * pageStep inside the layer, which cancels the shift from
// positionForPageWithNumber and brings it to m_origin. Repeated calls only resize and move pages
// that already have a parent.
void PagedScrollLayer::updatePages() {
    for (size_t i = 0; i < m_pages.size(); ++i) {
        engine::Layer* page = m_pages[i].get();
        page->setAnchorPoint(engine::Point());
        page->setContentSize(getContentSize());
        page->setPosition(engine::Point(static_cast<float>(i) * pageStep(), 0));
        if (!page->getParent()) addChild(page);
    }
}

void PagedScrollLayer::setOriginPos(const engine::Point& position, bool refresh) {
    setPosition(position);
    m_origin = position;
    updateDotPosition();
    if (refresh) updatePages();
}

void PagedScrollLayer::setContentSize(const engine::Size& size, bool refresh) {
    PlatformLayer::setContentSize(size);
    updateDotPosition();
    if (refresh) updatePages();
}

int PagedScrollLayer::totalScreens() const { return static_cast<int>(m_pages.size()) - (m_cycle ? 1 : 0); }

void PagedScrollLayer::setIsCycle(bool on, bool refresh) {
    if (on == m_cycle) return;
    if (!on) {
        // Must be read while m_cycle is still true: 4 entries give 3, the index of the extra page.
        // After the switch it would give 4 and nothing would be removed.
        size_t copy = static_cast<size_t>(totalScreens());  // the copy sits after the real pages
        m_cycle = false;
        if (copy < m_pages.size()) {
            engine::Ref<engine::Layer> page = m_pages[copy];
            m_pages.erase(m_pages.begin() + static_cast<long>(copy));
            if (page->getParent() == this) removeChild(page.get(), true);
        }
        if (refresh) updatePages();
        return;
    }
    // The wrap-around copy: a page of the same size standing for the first page's picture.
    engine::Layer* copy = engine::Layer::create();
    copy->setContentSize(m_pages.front()->getContentSize());
    if (refresh) {
        m_cycle = true;
        m_pages.emplace_back(copy);
        updatePages();
        moveToPage(m_current);
    } else {
        m_pages.emplace_back(copy);
        m_cycle = true;
    }
}

void PagedScrollLayer::addPage(engine::Layer* page, int index) {
    if (!page) return;
    index = std::clamp(index, 0, static_cast<int>(m_pages.size()));
    m_pages.insert(m_pages.begin() + index, engine::Ref<engine::Layer>(page));
    updatePages();
    moveToPage(m_current);
}

void PagedScrollLayer::removePage(engine::Layer* page) {
    auto it = std::find_if(m_pages.begin(), m_pages.end(), [&](const engine::Ref<engine::Layer>& p) { return p.get() == page; });
    if (it == m_pages.end()) return;
    engine::Ref<engine::Layer> keep = *it;
    m_pages.erase(it);
    if (page->getParent() == this) removeChild(page, true);
    updatePages();
    if (m_pages.empty()) return;
    // With 3 pages and m_current 2, removing one leaves 2 and m_current becomes 1; moveToPage
    // would reject the old index.
    if (m_current >= static_cast<int>(m_pages.size())) m_current = static_cast<int>(m_pages.size()) - 1;
    moveToPage(m_current);
}

void PagedScrollLayer::removePage(int index) {
    if (index < 0 || index >= static_cast<int>(m_pages.size())) {
        engine::assertFailed(__FILE__, __func__, __LINE__);
        return;
    }
    removePage(m_pages[static_cast<size_t>(index)].get());
}

engine::Point PagedScrollLayer::positionForPageWithNumber(int index) {
    return engine::Point(m_origin.x - static_cast<float>(index) * pageStep(), m_origin.y);
}

// Finds the nearest page, halves going to the lower number. With origin 0 and step 280, x = -420
// gives 1.5, rounded up to 2 and then lowered to 1; x = -448 gives 1.6 and stays 2. Positions
// beyond either end are clamped, and a zero step answers 0.
int PagedScrollLayer::pageNumberAtPosition(const engine::Point& position) {
    float step = pageStep();
    float a = step != 0 ? (m_origin.x - position.x) / step : 0;
    float n = std::ceil(a);
    if (n - a >= 0.5f) n -= 1;
    int last = static_cast<int>(m_pages.size()) - 1;
    return std::clamp(static_cast<int>(n), 0, std::max(0, last));
}

// m_current changes at once while m_previous waits for moveToPageEnded, which compares the two to
// decide whether the delegate is told.
void PagedScrollLayer::moveToPage(int index) {
    if (index < 0 || index >= static_cast<int>(m_pages.size())) {
        engine::assertFailed(__FILE__, __func__, __LINE__);
        return;
    }
    engine::Point target = positionForPageWithNumber(index);
    if (m_cycle) {
        // With 3 real pages, going from page 2 to 0 slides on to slot 3, the extra page, instead
        // of back across the row. The following move to page 1 first jumps to the real page 0, so
        // it slides a single step.
        if (m_current == totalScreens() - 1 && index == 0) target = positionForPageWithNumber(totalScreens());
        if (index == 1 && m_current == 0) setPosition(positionForPageWithNumber(0));
    }
    // Drops a slide still running together with its end callback, so that an overtaken move does
    // not report.
    stopAllActions();
    runAction(engine::Sequence::create(
        {engine::MoveTo::create(kMoveDuration, target),
         engine::CallFunc::create([](engine::Node* n) { static_cast<PagedScrollLayer*>(n)->moveToPageEnded(); })}));
    m_current = index;
}

// The delegate is told first, with the number the move aimed at; only then is the page read back
// from the position, where the extra page's slot counts as 0.
void PagedScrollLayer::moveToPageEnded() {
    if (m_current != m_previous && m_delegate) m_delegate->scrollLayerScrolledToPageNumber(this, m_current);
    int page = pageNumberAtPosition(getPosition());
    if (m_cycle && page == totalScreens()) page = 0;
    m_current = m_previous = page;
}

// Jumps without a slide. m_previous is set by hand so that moveToPageEnded sees a change and tells
// the delegate; choosing the current page does nothing.
void PagedScrollLayer::selectPage(int index) {
    if (index < 0 || index >= static_cast<int>(m_pages.size())) {
        engine::assertFailed(__FILE__, __func__, __LINE__);
        return;
    }
    if (index == m_current) return;
    setPosition(positionForPageWithNumber(index));
    m_previous = m_current;
    m_current = index;
    moveToPageEnded();
}

void PagedScrollLayer::moveToNextPage(float) {
    int n = totalScreens();
    if (n <= 0) return;
    moveToPage((m_current + 1) % n);
}

void PagedScrollLayer::autoScroll(float interval) { schedule(&PagedScrollLayer::moveToNextPage, interval); }

// Measured in the parent's space because the layer moves during a drag; in its own space the
// reading would shift along with it.
float PagedScrollLayer::touchX(engine::Touch* touch) const {
    engine::Node* parent = getParent();
    engine::Point p = parent ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    return p.x;
}

// Tests the fixed window at m_origin, not the layer's bounding box, which moves as the pages
// scroll.
bool PagedScrollLayer::isTouchInside(engine::Touch* touch) {
    if (!touch) return false;
    engine::Node* parent = getParent();
    engine::Point p = parent ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    return engine::Rect(m_origin, getContentSize()).containsPoint(p);
}

bool PagedScrollLayer::onTouchBegan(engine::Touch* touch) {
    if (!NodeHelpers::isVisible(this, true) || !isAcceptTouch() || m_touch || !isTouchInside(touch)) return false;
    m_touch = touch;
    m_startX = touchX(touch);
    m_sliding = 0;
    return true;
}

void PagedScrollLayer::onTouchMoved(engine::Touch* touch) {
    if (touch != m_touch) return;
    float x = touchX(touch);
    if (m_sliding == 0) {
        if (std::fabs(x - m_startX) >= m_slideThreshold) {
            m_sliding = 1;
            // Restarting the distance here lets the page follow the finger without a jump;
            // onTouchEnded then measures from this point too.
            m_startX = x;
            if (m_steal) TapRule::clean(touch);
            if (m_delegate) m_delegate->scrollLayerScrollingStarted(this);
        }
    }
    if (m_sliding == 1) {
        engine::Point p = positionForPageWithNumber(m_current);
        setPosition(engine::Point(p.x + (x - m_startX), p.y));
    }
}

// Below the threshold the page slides back into place. From 30 units on the nearest page is taken,
// and if that is still the current one the direction decides: with step 280 on page 1, a drag of
// -40 leads to page 2 and +40 to page 0.
void PagedScrollLayer::onTouchEnded(engine::Touch* touch) {
    if (touch != m_touch) return;
    m_touch = nullptr;
    float diff = touchX(touch) - m_startX;
    int n = m_current;
    if (std::fabs(diff) >= m_pageChangeThreshold) {
        n = pageNumberAtPosition(getPosition());
        if (n == m_current) {
            if (diff < 0 && n < static_cast<int>(m_pages.size()) - 1)
                ++n;
            else if (diff > 0 && n > 0)
                --n;
        }
    }
    moveToPage(n);
}

void PagedScrollLayer::onTouchCancelled(engine::Touch* touch) {
    if (touch != m_touch) return;
    m_touch = nullptr;
    selectPage(m_current);
}

void PagedScrollLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

// Called before the layer's own transform applies, so the clip lies in the parent's space and does
// not scroll with the pages.
void PagedScrollLayer::beforeDraw(engine::DrawRecorder& recorder) {
    recorder.pushScissor(recorder.currentTransform().applyToRect(engine::Rect(m_origin, getContentSize())));
}

void PagedScrollLayer::afterDraw(engine::DrawRecorder& recorder) { recorder.popScissor(); }

void PagedScrollLayer::visit(engine::DrawRecorder& recorder) {
    if (!isVisible()) return;
    beforeDraw(recorder);
    PlatformLayer::visit(recorder);
    afterDraw(recorder);
    if (!m_showDots) return;
    int n = totalScreens();
    const engine::AffineTransform& parentToWorld = recorder.currentTransform();
    auto dot = [&](int i, const engine::Color4B& color) {
        engine::CircleRecord c;
        // Centres the row on m_dotPosition.x: 3 dots lie at -16, 0 and 16 from it, 4 dots at -24,
        // -8, 8 and 24.
        float x = m_dotPosition.x + (static_cast<float>(i) - static_cast<float>(n - 1) / 2) * kDotSpacing;
        c.center = parentToWorld.apply(engine::Point(x, m_dotPosition.y));
        c.radius = kDotRadius;
        c.color = toColor4F(color);
        c.filled = true;
        recorder.circle(c);
    };
    for (int i = 0; i < n; ++i) dot(i, m_normalDot);
    // Painted over the normal dot. A swipe in cycle mode can make m_current the extra page's index
    // n until the slide ends, and that index has no dot.
    if (m_current >= 0 && m_current < n) dot(m_current, m_selectedDot);
}
