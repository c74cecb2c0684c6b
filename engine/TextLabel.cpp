/*
 * Works out text sizes from code points and font size alone, and records labels for drawing.
 * Unwrapped text is measured by textWidth and wrapped text is split by textLines; both take their
 * widths from charWidth, so they follow the same rule. A label runs textMetrics again through
 * updateSize when its text, font size or dimensions change, which keeps its content size current.
 * Font name and alignment do not affect the size, so their setters skip that step.
 */
#include "engine/TextLabel.h"

#include <algorithm>

#include "engine/Utf8.h"

namespace engine {

namespace {

// U+FFFD lies above the full-width limit and has to be excluded by hand to stay half wide. At font
// size 20 a full-width character takes 20 and a Latin letter 10.
float charWidth(uint32_t cp, float fontSize) { return cp >= 0x2E80 && cp != 0xFFFD ? fontSize : fontSize / 2; }

}  // namespace

std::vector<std::string> textLines(const std::string& utf8, float fontSize, float wrapWidth) {
    std::vector<std::string> lines;
    // Empty text has no lines at all, whereas "\n" alone gives two empty ones.
    if (utf8.empty()) return lines;
    std::string line;
    float width = 0;
    for (size_t i = 0; i < utf8.size();) {
        size_t start = i;
        uint32_t cp = decodeUtf8(utf8, i);
        if (cp == '\n') {
            lines.push_back(std::move(line));
            // A moved-from string has no specified content, so it is cleared before being filled
            // again.
            line.clear();
            width = 0;
            continue;
        }
        float w = charWidth(cp, fontSize);
        // At font size 20 and wrap width 50, five Latin letters fill exactly 50 and stay; a sixth
        // would make 60 and starts a new line. The small margin absorbs float rounding. A
        // character wider than the wrap width still gets a line of its own, because an empty line
        // is never wrapped.
        if (wrapWidth > 0 && !line.empty() && width + w > wrapWidth + 1e-4f) {
            lines.push_back(std::move(line));
            line.clear();
            width = 0;
        }
        // The original bytes are copied as a unit, so a multi-byte character is never split
        // between lines.
        line.append(utf8, start, i - start);
        width += w;
    }
    // The last line is added even when empty, so a trailing "\n" counts as one more line.
    lines.push_back(std::move(line));
    return lines;
}

float textWidth(const std::string& utf8, float fontSize) {
    float widest = 0, width = 0;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = decodeUtf8(utf8, i);
        if (cp == '\n') {
            widest = std::max(widest, width);
            width = 0;
        } else {
            width += charWidth(cp, fontSize);
        }
    }
    // The last line has no "\n" after it and is compared here.
    return std::max(widest, width);
}

Size textMetrics(const std::string& utf8, float fontSize, const Size& dimensions) {
    if (dimensions.width <= 0) {
        // "ab\nc" at size 20 has one break and so two lines, giving 20 wide and 40 high.
        size_t lines = utf8.empty() ? 0 : static_cast<size_t>(std::count(utf8.begin(), utf8.end(), '\n')) + 1;
        return Size(textWidth(utf8, fontSize), static_cast<float>(lines) * fontSize);
    }
    // With both sides fixed the text is not measured.
    if (dimensions.height > 0) return dimensions;
    auto lines = textLines(utf8, fontSize, dimensions.width);
    return Size(dimensions.width, static_cast<float>(lines.size()) * fontSize);
}

TextLabel* TextLabel::create() { return createAutoreleased<TextLabel>(); }

TextLabel* TextLabel::create(const std::string& text, const std::string& font, float fontSize) {
    return create(text, font, fontSize, Size(), kTextAlignCenter, kTextAlignMiddle);
}

TextLabel* TextLabel::create(const std::string& text, const std::string& font, float fontSize, const Size& dimensions,
                             int hAlign, int vAlign) {
    auto* l = new TextLabel();
    if (!l->initWithString(text, font, fontSize, dimensions, hAlign, vAlign)) {
        // The label is not yet autoreleased at this point, so it must be released by hand.
        l->release();
        return nullptr;
    }
    l->autorelease();
    return l;
}

TextLabel::TextLabel() { setAnchorPoint(Point(0.5f, 0.5f)); }

bool TextLabel::initWithString(const std::string& text, const std::string& font, float fontSize, const Size& dimensions,
                               int hAlign, int vAlign) {
    m_font = font;
    m_fontSize = fontSize;
    m_dimensions = dimensions;
    m_hAlign = hAlign;
    m_vAlign = vAlign;
    m_text = text;
    updateSize();
    return true;
}

void TextLabel::updateSize() { setContentSize(textMetrics(m_text, m_fontSize, m_dimensions)); }

void TextLabel::setString(const std::string& text) {
    m_text = text;
    updateSize();
}

void TextLabel::setFontSize(float size) {
    m_fontSize = size;
    updateSize();
}

void TextLabel::setDimensions(const Size& dimensions) {
    m_dimensions = dimensions;
    updateSize();
}

// Colour and offset come from the caller and the rest from the label, so one label can record
// several passes.
void TextLabel::drawText(DrawRecorder& recorder, const Color3B& color, const Point& offset) {
    TextRecord t;
    t.node = this;
    t.text = m_text;
    t.font = m_font;
    t.fontSize = m_fontSize;
    t.color = color;
    t.opacity = getOpacity();
    t.dimensions = m_dimensions;
    t.hAlign = m_hAlign;
    t.vAlign = m_vAlign;
    t.offset = offset;
    recorder.text(std::move(t));
}

void TextLabel::draw(DrawRecorder& recorder) {
    if (m_text.empty()) return;
    drawText(recorder, getColor(), Point());
}

}  // namespace engine
