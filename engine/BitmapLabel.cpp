/*
 * A text node whose size follows its text and font: setFntFile and setString both end in
 * updateSize, which asks the font to measure the text. draw emits one text record for the whole
 * string, not one per glyph.
 */
#include "engine/BitmapLabel.h"

namespace engine {

BitmapLabel* BitmapLabel::create() { return createAutoreleased<BitmapLabel>(); }

BitmapLabel* BitmapLabel::create(const std::string& text, const std::string& fntFile) {
    auto* l = new BitmapLabel();
    // The label is not autoreleased yet, so a failed init must release it by hand.
    if (!l->initWithString(text, fntFile)) {
        l->release();
        return nullptr;
    }
    l->autorelease();
    return l;
}

BitmapLabel::BitmapLabel() { setAnchorPoint(Point(0.5f, 0.5f)); }

bool BitmapLabel::initWithString(const std::string& text, const std::string& fntFile) {
    // The font goes first, so a failed load returns before the text is touched.
    if (!setFntFile(fntFile)) return false;
    setString(text);
    return true;
}

bool BitmapLabel::setFntFile(const std::string& fntFile) {
    BitmapFont* font = BitmapFont::load(fntFile);
    if (!font) return false;
    m_font = font;
    m_fntFile = fntFile;
    updateSize();
    return true;
}

void BitmapLabel::setString(const std::string& text) {
    m_text = text;
    updateSize();
}

void BitmapLabel::updateSize() { setContentSize(m_font ? m_font->measure(m_text) : Size()); }

void BitmapLabel::draw(DrawRecorder& recorder) {
    if (!m_font || m_text.empty()) return;
    TextRecord t;
    t.node = this;
    t.text = m_text;
    t.font = m_fntFile;
    // A bitmap font has no point size here, so its line height stands in.
    t.fontSize = m_font->lineHeight();
    t.color = getColor();
    t.opacity = getOpacity();
    t.hAlign = kTextAlignLeft;
    recorder.text(std::move(t));
}

}  // namespace engine
