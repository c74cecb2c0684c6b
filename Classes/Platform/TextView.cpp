/*
 * Puts a text field and a scrolling label in front of platform objects that do the actual work,
 * and draws a filled frame around a rectangle. The field passes its settings, visibility, position
 * and size on to its platform object, and a touch down opens the keyboard. The label keeps a queue
 * whose front is the text being scrolled; finished() removes it and starts the next, until the
 * queue is empty and the delegate is told.
 */
#include "Platform/TextView.h"

#include "Platform/PlatformServices.h"
#include "engine/Director.h"

// ---- TextView

TextView* TextView::create(const engine::Size& size, engine::NineSliceSprite* normal,
                           engine::NineSliceSprite* highlighted, engine::NineSliceSprite* disabled) {
    auto* v = new TextView();
    if (!v->initWithSizeAndBackgrounds(size, normal, highlighted, disabled)) {
        v->release();
        return nullptr;
    }
    v->autorelease();
    return v;
}

TextView::~TextView() = default;

bool TextView::initWithSizeAndBackgrounds(const engine::Size& size, engine::NineSliceSprite* normal,
                                          engine::NineSliceSprite* highlighted, engine::NineSliceSprite* disabled) {
    // The platform object does not exist yet during this call; the null tests in setters such as
    // setPosition cover calls made that early.
    if (!initWithTitle("", "Helvetica", 12, normal)) return false;
    m_platform = std::make_unique<TextViewPlatform>(size);
    m_platform->initWithSize(size);
    // Size and position are set after the platform object is made, because the overridden setters
    // pass them on to it.
    setPreferredSize(size);
    setContentSize(size);
    setPosition(engine::Point());
    addHandler([](engine::Object* sender, unsigned) {
        // The view is taken from the sender, so the handler stores no pointer of its own.
        if (auto* view = dynamic_cast<TextView*>(sender)) view->m_platform->openKeyboard();
    }, engine::kControlEventTouchDown);
    if (highlighted) setBackgroundForState(highlighted, engine::kControlStateHighlighted);
    if (disabled) setBackgroundForState(disabled, engine::kControlStateDisabled);
    return true;
}

void TextView::setText(const std::string& text) {
    m_text = text;
    m_platform->setText(text);
}

// Asks the platform object, since m_text holds only what setText last stored and not later edits.
std::string TextView::getText() const { return m_platform->getText(); }

void TextView::setPlaceHolder(const std::string& text) {
    m_placeholder = text;
    m_platform->setPlaceHolder(text);
}

void TextView::setFontColor(const engine::Color3B& color) {
    m_fontColor = color;
    m_platform->setFontColor(color);
}

void TextView::setPlaceholderFontColor(const engine::Color3B& color) {
    m_placeholderColor = color;
    m_platform->setPlaceholderFontColor(color);
}

void TextView::setFontSize(int size) { m_platform->setFontSize(size); }

void TextView::setInputMode(int mode) {
    m_inputMode = mode;
    m_platform->setInputMode(mode);
}

void TextView::setInputFlag(int flag) {
    m_inputFlag = flag;
    m_platform->setInputFlag(flag);
}

void TextView::setReturnType(int type) {
    m_returnType = type;
    m_platform->setReturnType(type);
}

void TextView::setMaxLength(int length) {
    m_maxLength = length;
    m_platform->setMaxLength(length);
}

void TextView::setVisible(bool visible) {
    engine::Button::setVisible(visible);
    if (m_platform) m_platform->setVisible(visible);
}

void TextView::setVisible(bool visible, bool clear) {
    // Clearing goes through setText, so the platform's text is emptied along with the stored copy.
    if (clear) setText("");
    setVisible(visible);
}

void TextView::setEnabled(bool enabled) {
    engine::Button::setEnabled(enabled);
    if (m_platform) m_platform->setEnabled(enabled);
}

void TextView::setPosition(const engine::Point& p) {
    engine::Button::setPosition(p);
    if (m_platform) m_platform->setPosition(p);
}

void TextView::setContentSize(const engine::Size& s) {
    engine::Button::setContentSize(s);
    if (m_platform) m_platform->setContentSize(s);
}

void TextView::onExit() {
    if (m_platform) m_platform->onExit();
    engine::Button::onExit();
}

void TextView::draw(engine::DrawRecorder& recorder) {
    engine::Button::draw(recorder);
    m_platform->draw();
}

void TextView::keyboardWillShow(const engine::Rect& keyboard) {
    const engine::Size& s = getContentSize();
    // Half the size is taken off on each side, so the position must be the field's centre, in the
    // same coordinates as the keyboard rectangle.
    engine::Rect box(getPosition().x - s.width / 2, getPosition().y - s.height / 2, s.width, s.height);
    if (!box.intersectsRect(keyboard)) return;
    // The lift brings the field's lower edge level with the keyboard's top: centre y 100 and
    // height 40 put the edge at 80, so a keyboard top at 300 gives 220.
    m_adjust = keyboard.getMaxY() - box.getMinY();
    m_platform->doAnimationWhenKeyboardMove(0, m_adjust);
}

void TextView::keyboardWillHide() { m_platform->doAnimationWhenKeyboardMove(0, -m_adjust); }

// ---- ScrollLabel

ScrollLabel* ScrollLabel::create(std::unique_ptr<ScrollLabelPlatform> platform) {
    auto* l = new ScrollLabel();
    // Without a platform object from the caller, a default one is made, so m_platform is set
    // before attach and all later calls.
    l->m_platform = platform ? std::move(platform) : std::make_unique<ScrollLabelPlatform>();
    l->m_platform->attach(l);
    l->autorelease();
    return l;
}

void ScrollLabel::startFirstIfIdle() {
    // The front text stays in the queue while it scrolls. Texts added meanwhile just wait, and
    // finished() moves on to them.
    if (!m_platform->isScrolling() && !m_queue.empty()) startScroll(m_queue.front(), m_delegate, m_direction);
}

void ScrollLabel::appendTip(const std::string& text, int times) {
    // A count of zero or less adds nothing.
    for (int i = 0; i < times; ++i) m_queue.push_back(text);
    startFirstIfIdle();
}

void ScrollLabel::appendTips(const std::vector<std::string>& texts, int times) {
    if (times == 1) {
        m_queue.insert(m_queue.end(), texts.begin(), texts.end());
    } else {
        // Repeats of one text stay together: "a" and "b" with times 2 queue as a, a, b, b.
        for (const auto& t : texts)
            for (int i = 0; i < times; ++i) m_queue.push_back(t);
    }
    startFirstIfIdle();
}

void ScrollLabel::startScroll(const std::string& text, ScrollLabelDelegate* delegate, int direction) {
    m_platform->startScroll(text, delegate, direction);
}

void ScrollLabel::stopScroll() { PlatformServices::announce(""); }

void ScrollLabel::userCancelScroll() { m_platform->userCancelScroll(); }

void ScrollLabel::setDirection(int direction) {
    // Kept as well as passed on, because each queued text is started with m_direction.
    m_direction = direction;
    m_platform->setDirection(direction);
}

void ScrollLabel::setRect(float x, float y, float w, float h) { m_platform->setRect(x, y, w, h); }

void ScrollLabel::setLabelAttr(const std::string& font, float size, const engine::Color3B& color,
                               const engine::Color4B& background, int alignment, float duration) {
    m_platform->setLabelAttr(font, size, color, background, alignment, duration);
}

void ScrollLabel::updateOrientationWithOrientation(int orientation) {
    m_platform->updateOrientationWithOrientation(orientation);
}

bool ScrollLabel::isScrolling() const { return m_platform->isScrolling(); }

void ScrollLabel::finished() {
    // The delegate may drop its last reference to the label in the callback, so this one keeps the
    // object alive until the method ends.
    engine::Ref<ScrollLabel> keep(this);
    // Removes the text that has just ended. The queue can be empty here when startScroll was
    // called directly, hence the test.
    if (!m_queue.empty()) m_queue.pop_front();
    if (!m_queue.empty()) {
        startScroll(m_queue.front(), m_delegate, m_direction);
        return;
    }
    stopScroll();
    if (m_delegate) m_delegate->scrollLabelDidFinish(this);
}

// ---- hollow rectangle

void drawHollowRect(engine::DrawRecorder& recorder, const engine::Point& corner1, const engine::Point& corner2,
                    const engine::Color4F& color) {
    engine::Size win = engine::Director::getInstance()->getWinSize();
    float w = win.width, h = win.height;
    engine::PolygonRecord p;
    // Inner corners alternate with outer ones 10 units beyond the window, and in a strip each
    // three neighbouring points form a triangle. The ten points give eight triangles around the
    // rectangle, and repeating the first pair closes the ring. corner1 is paired with the window's
    // lower left, so it should be the rectangle's lower left corner and corner2 the upper right.
    p.points = {corner1,
                engine::Point(-10, -10),
                engine::Point(corner2.x, corner1.y),
                engine::Point(w + 10, -10),
                corner2,
                engine::Point(w + 10, h + 10),
                engine::Point(corner1.x, corner2.y),
                engine::Point(-10, h + 10),
                corner1,
                engine::Point(-10, -10)};
    p.color = color;
    p.filled = true;
    p.mode = engine::kPolygonStrip;
    recorder.polygon(std::move(p));
}

// Turns origin and size into two corners: (10, 20) with 100x50 gives (10, 20) and (110, 70).
void drawHollowRect(engine::DrawRecorder& recorder, const engine::Point& origin, const engine::Size& size,
                    const engine::Color4F& color) {
    drawHollowRect(recorder, origin, engine::Point(origin.x + size.width, origin.y + size.height), color);
}
