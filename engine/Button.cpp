/*
 * Implements a button whose titles, colours and backgrounds sit in maps keyed by control state,
 * with lookups falling back to the normal state's entry. Setters that can change the box call
 * needsLayout, which recomputes the content size. The touch handlers update the pushed and
 * highlighted flags first and then send control events, so listeners see the new state. draw reads
 * the entries for the current state and records the background before the title.
 */
#include "engine/Button.h"

#include <algorithm>

#include "engine/TextLabel.h"

namespace engine {

Button* Button::create() { return createAutoreleased<Button>(); }

Button* Button::create(const std::string& title, const std::string& font, float fontSize) {
    return create(title, font, fontSize, nullptr);
}

Button* Button::create(const std::string& title, const std::string& font, float fontSize, NineSliceSprite* background) {
    auto* b = new Button();
    if (!b->initWithTitle(title, font, fontSize, background)) {
        b->release();
        return nullptr;
    }
    b->autorelease();
    return b;
}

Button::Button() = default;
Button::~Button() = default;

// Uses the font and size the members already hold, which are the header's defaults on a new
// button.
bool Button::init() { return initWithTitle("", m_font, m_fontSize, nullptr); }

bool Button::initWithTitle(const std::string& title, const std::string& font, float fontSize,
                           NineSliceSprite* background) {
    if (!Control::init()) return false;
    m_font = font;
    m_fontSize = fontSize;
    m_titles[kControlStateNormal] = title;
    if (background) m_backgrounds[kControlStateNormal] = background;
    // Comes last because the layout reads the title, font size and background set above.
    needsLayout();
    return true;
}

void Button::setTitleForState(const std::string& title, unsigned st) {
    m_titles[st] = title;
    needsLayout();
}

std::string Button::titleForState(unsigned st) const {
    auto it = m_titles.find(st);
    // Only a missing entry falls back. A state given an empty title on purpose keeps it and does
    // not show the normal one.
    if (it == m_titles.end()) it = m_titles.find(kControlStateNormal);
    return it == m_titles.end() ? std::string() : it->second;
}

// Colour does not affect the size, so no layout is needed.
void Button::setTitleColorForState(const Color3B& color, unsigned st) { m_titleColors[st] = color; }

Color3B Button::titleColorForState(unsigned st) const {
    auto it = m_titleColors.find(st);
    if (it == m_titleColors.end()) it = m_titleColors.find(kControlStateNormal);
    return it == m_titleColors.end() ? kWhite : it->second;
}

void Button::setBackgroundForState(NineSliceSprite* background, unsigned st) {
    // Null erases the entry instead of storing it, because a stored null would be found by the
    // lookup and block the fallback to the normal background.
    if (background)
        m_backgrounds[st] = background;
    else
        m_backgrounds.erase(st);
    needsLayout();
}

NineSliceSprite* Button::backgroundForState(unsigned st) const {
    auto it = m_backgrounds.find(st);
    if (it == m_backgrounds.end()) it = m_backgrounds.find(kControlStateNormal);
    return it == m_backgrounds.end() ? nullptr : it->second.get();
}

void Button::setTitleFontSize(float size) {
    m_fontSize = size;
    needsLayout();
}

void Button::setPreferredSize(const Size& size) {
    m_preferredSize = size;
    needsLayout();
}

void Button::needsLayout() {
    if (m_preferredSize.width > 0 || m_preferredSize.height > 0) {
        setContentSize(m_preferredSize);
        return;
    }
    Size title = textMetrics(currentTitle(), m_fontSize);
    Size bg;
    if (NineSliceSprite* b = currentBackground()) bg = b->getPreferredSize();
    // Each side takes the larger of the two: a title of 80 by 14 on a background of 60 by 40 gives
    // 80 by 40.
    setContentSize(Size(std::max(title.width, bg.width), std::max(title.height, bg.height)));
}

bool Button::onTouchBegan(Touch* touch) {
    // A refused touch changes no state and sends no event.
    if (!isVisible() || !isEnabled() || !isTouchInBox(touch)) return false;
    m_pushed = true;
    setHighlighted(true);
    sendActionsForControlEvents(kControlEventTouchDown);
    return true;
}

void Button::onTouchMoved(Touch* touch) {
    if (!isEnabled() || !isPushed()) return;
    bool inside = isTouchInBox(touch);
    // Enter and exit are sent only when the finger crosses the edge, with the highlight
    // remembering which side it was on. The inside or outside event below follows on every move,
    // so a crossing sends two events.
    if (inside != isHighlighted()) {
        setHighlighted(inside);
        sendActionsForControlEvents(inside ? kControlEventTouchDragEnter : kControlEventTouchDragExit);
    }
    sendActionsForControlEvents(inside ? kControlEventTouchDragInside : kControlEventTouchDragOutside);
}

void Button::onTouchEnded(Touch* touch) {
    m_pushed = false;
    setHighlighted(false);
    // The box is tested again at release, so a finger lifted outside gives up-outside even if the
    // touch began inside.
    sendActionsForControlEvents(isTouchInBox(touch) ? kControlEventTouchUpInside : kControlEventTouchUpOutside);
}

void Button::onTouchCancelled(Touch*) {
    m_pushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(kControlEventTouchCancel);
}

void Button::draw(DrawRecorder& recorder) {
    const Size& size = getContentSize();
    if (NineSliceSprite* bg = currentBackground()) {
        // A background without a sprite frame is skipped, but the title is still drawn.
        if (bg->getSpriteFrame()) recorder.quad(bg->quadRecord(this, size));
    }
    std::string title = currentTitle();
    if (title.empty()) return;
    Size t = textMetrics(title, m_fontSize);
    TextRecord r;
    r.node = this;
    r.text = title;
    r.font = m_font;
    r.fontSize = m_fontSize;
    r.color = currentTitleColor();
    r.opacity = getOpacity();
    r.hAlign = kTextAlignCenter;
    r.vAlign = kTextAlignMiddle;
    // Centres the title: a button 100 wide with a title 60 wide gives an x offset of 20. A title
    // wider than the button gives a negative offset and sticks out equally on both sides.
    r.offset = Point((size.width - t.width) / 2, (size.height - t.height) / 2);
    recorder.text(std::move(r));
}

}  // namespace engine
