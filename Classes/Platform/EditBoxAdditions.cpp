/*
 * Draws the shown text with its own text record once label dimensions are set, and leaves the
 * drawing to the base class otherwise. The setters just store values, which drawShownText reads
 * when it next runs.
 */
#include "Platform/EditBoxAdditions.h"

EditBoxAdditions* EditBoxAdditions::create() { return create(engine::Size(), nullptr); }

EditBoxAdditions* EditBoxAdditions::create(const engine::Size& size, engine::NineSliceSprite* background) {
    auto* b = new EditBoxAdditions();
    if (!b->initWithSizeAndBackground(size, background)) {
        b->release();
        return nullptr;
    }
    b->autorelease();
    return b;
}

void EditBoxAdditions::setLabelDimensions(const engine::Size& size, bool multiLine) {
    m_labelDimensions = size;
    m_multiLine = multiLine;
}

// The base class is handed 26 for a size of 20, so callers pass the size without the extra.
void EditBoxAdditions::setFontSize(float size) { engine::EditBox::setFontSize(size + kFontSizeExtra); }

void EditBoxAdditions::setVisible(bool visible, bool clear) {
    if (clear) setText("");
    setVisible(visible);
}

void EditBoxAdditions::drawShownText(engine::DrawRecorder& recorder) {
    // One positive dimension is enough to leave the base drawing: 200 by 0 takes the path below.
    if (m_labelDimensions.width <= 0 && m_labelDimensions.height <= 0) {
        engine::EditBox::drawShownText(recorder);
        return;
    }
    std::string shown = shownText();
    if (shown.empty()) return;
    engine::TextRecord r;
    r.node = this;
    r.text = shown;
    r.font = getFontName();
    r.fontSize = getFontSize();
    r.color = getText().empty() ? getPlaceholderFontColor() : getFontColor();
    r.opacity = getOpacity();
    r.dimensions = m_labelDimensions;
    r.hAlign = engine::kTextAlignLeft;
    r.vAlign = engine::kTextAlignTop;
    // A content height of 100 and a label height of 60 give 40, which brings the top edges
    // together.
    r.offset = engine::Point(0, getContentSize().height - m_labelDimensions.height);
    recorder.text(std::move(r));
}
