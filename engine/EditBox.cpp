/*
 * Keeps a text field's contents and edit state, and turns them into draw records. A touch released
 * inside the box leads to openKeyboard(), and typed text then comes through insertText(), which
 * filters it and reports each accepted character to the delegate. Drawing takes its string from
 * shownText(), so masking and the placeholder never alter m_text.
 */
#include "engine/EditBox.h"

#include "engine/TextLabel.h"
#include "engine/Utf8.h"

namespace engine {

EditBox* EditBox::create(const Size& size, NineSliceSprite* background) {
    auto* b = new EditBox();
    if (!b->initWithSizeAndBackground(size, background)) {
        b->release();
        return nullptr;
    }
    b->autorelease();
    return b;
}

EditBox::EditBox() = default;
EditBox::~EditBox() = default;

bool EditBox::init() { return initWithSizeAndBackground(Size(), nullptr); }

bool EditBox::initWithSizeAndBackground(const Size& size, NineSliceSprite* background) {
    if (!Control::init()) return false;
    m_background = background;
    setContentSize(size);
    return true;
}

void EditBox::setText(const std::string& text) { m_text = text; }

void EditBox::openKeyboard() {
    if (m_editing) return;
    m_editing = true;
    Ref<EditBox> keep(this);
    if (m_delegate) m_delegate->editBoxEditingDidBegin(this);
}

size_t EditBox::insertText(const std::string& utf8) {
    // The delegate may drop the last reference to the box in its callback, while the loop still
    // needs m_text and m_delegate.
    Ref<EditBox> keep(this);
    size_t accepted = 0;
    for (size_t i = 0; i < utf8.size();) {
        size_t start = i;
        uint32_t cp = decodeUtf8(utf8, i);
        // decodeUtf8 has already advanced i, so a refused character is skipped and the loop goes
        // on. The length is counted afresh because the delegate may have called setText(). With a
        // maximum of 3 and "ab" present, inserting "cd" takes "c", refuses "d" and returns 1.
        if (m_maxLength > 0 && utf8Length(m_text) >= static_cast<size_t>(m_maxLength)) continue;
        if (m_inputMode == kEditBoxInputModeNumeric && !(cp >= '0' && cp <= '9')) continue;
        m_text.append(utf8, start, i - start);
        ++accepted;
        if (m_delegate) m_delegate->editBoxTextChanged(this, m_text);
    }
    return accepted;
}

void EditBox::closeKeyboard(bool withReturn) {
    if (!m_editing) return;
    // Cleared before the callbacks, so a nested closeKeyboard() returns at once and the delegate
    // may reopen the box.
    m_editing = false;
    Ref<EditBox> keep(this);
    if (m_delegate) m_delegate->editBoxEditingDidEnd(this);
    // m_delegate is tested again because the previous callback may have cleared it.
    if (withReturn && m_delegate) m_delegate->editBoxReturn(this);
}

std::string EditBox::shownText() const {
    if (m_text.empty()) return m_placeholder;
    if (m_inputFlag == kEditBoxInputFlagPassword) return std::string(utf8Length(m_text), '*');
    return m_text;
}

bool EditBox::onTouchBegan(Touch* touch) {
    if (!isVisible() || !isEnabled() || !isTouchInBox(touch)) return false;
    m_pushed = true;
    setHighlighted(true);
    sendActionsForControlEvents(kControlEventTouchDown);
    return true;
}

void EditBox::onTouchEnded(Touch* touch) {
    m_pushed = false;
    setHighlighted(false);
    if (isTouchInBox(touch)) {
        sendActionsForControlEvents(kControlEventTouchUpInside);
        openKeyboard();
    } else {
        sendActionsForControlEvents(kControlEventTouchUpOutside);
    }
}

void EditBox::drawShownText(DrawRecorder& recorder) {
    std::string shown = shownText();
    if (shown.empty()) return;
    TextRecord r;
    r.node = this;
    r.text = shown;
    r.font = m_font;
    r.fontSize = m_fontSize;
    r.color = m_text.empty() ? m_placeholderColor : m_fontColor;
    r.opacity = getOpacity();
    r.hAlign = kTextAlignLeft;
    r.vAlign = kTextAlignMiddle;
    Size t = textMetrics(shown, m_fontSize);
    // A 200-wide box with 60-wide text leaves 140: x is 70 centred, 140 right-aligned. Text wider
    // than the box makes x negative for both.
    const float room = getContentSize().width - t.width;
    const float x = m_hAlign == kTextAlignCenter ? room / 2 : m_hAlign == kTextAlignRight ? room : 0.f;
    r.offset = Point(x, (getContentSize().height - t.height) / 2);
    recorder.text(std::move(r));
}

void EditBox::draw(DrawRecorder& recorder) {
    if (m_background && m_background->getSpriteFrame()) recorder.quad(m_background->quadRecord(this, getContentSize()));
    drawShownText(recorder);
}

}  // namespace engine
