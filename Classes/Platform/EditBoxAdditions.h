#pragma once
// The system's edit boxes: fixed label dimensions, the multi-line flag, the platform's font size
// (+6), and visibility that can clear the text.
#include "engine/EditBox.h"

class EditBoxAdditions : public engine::EditBox {
public:
    static constexpr float kFontSizeExtra = 6.f;
    static EditBoxAdditions* create(const engine::Size& size, engine::NineSliceSprite* background);
    static EditBoxAdditions* create();

    // The shown text gets these dimensions (also its content size), aligned to the top left; with
    // multiLine it is never shortened.
    void setLabelDimensions(const engine::Size& size, bool multiLine);
    void setMultiLines(bool on) { m_multiLine = on; }
    bool isMultiLines() const { return m_multiLine; }
    const engine::Size& labelDimensions() const { return m_labelDimensions; }
    // The shown text uses size + 6 on this platform.
    void setFontSize(float size) override;
    float shownFontSize() const { return getFontSize(); }
    // No effect on this platform.
    void setTextAlignment(int alignment) { (void)alignment; }
    using engine::EditBox::setVisible;
    void setVisible(bool visible, bool clear);

protected:
    void drawShownText(engine::DrawRecorder& recorder) override;

private:
    bool m_multiLine = false;
    engine::Size m_labelDimensions;
};
