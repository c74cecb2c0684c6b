#pragma once
// Text labels with deterministic metrics (no font is rasterised):
//   a code point from U+2E80 up (CJK, full-width) is one font size wide, everything else (invalid
//   bytes too) half; the line height is the font size; "\n" breaks a line.
//   Unwrapped: width = the widest line, height = lines × size.
//   With dimensions (w, h): greedy wrap at w between any two characters; size (w, h), or
//   (w, lines × size) when h is 0.
#include <string>
#include <vector>

#include "engine/DrawRecorder.h"
#include "engine/Node.h"

namespace engine {

// The lines a text takes (wrapped at `wrapWidth` when it is above 0).
std::vector<std::string> textLines(const std::string& utf8, float fontSize, float wrapWidth);
// Size of a text under the rules above.
Size textMetrics(const std::string& utf8, float fontSize, const Size& dimensions = Size());
float textWidth(const std::string& utf8, float fontSize);

class TextLabel : public Node {
public:
    static TextLabel* create();
    static TextLabel* create(const std::string& text, const std::string& font, float fontSize);
    static TextLabel* create(const std::string& text, const std::string& font, float fontSize, const Size& dimensions,
                             int hAlign = kTextAlignCenter, int vAlign = kTextAlignMiddle);
    TextLabel();
    bool init() override { return true; }
    virtual bool initWithString(const std::string& text, const std::string& font, float fontSize, const Size& dimensions,
                                int hAlign, int vAlign);

    virtual void setString(const std::string& text);
    virtual const std::string& getString() const { return m_text; }
    const std::string& getFontName() const { return m_font; }
    void setFontName(const std::string& font) { m_font = font; }
    float getFontSize() const { return m_fontSize; }
    virtual void setFontSize(float size);
    const Size& getDimensions() const { return m_dimensions; }
    virtual void setDimensions(const Size& dimensions);
    int getHorizontalAlignment() const { return m_hAlign; }
    void setHorizontalAlignment(int a) { m_hAlign = a; }
    int getVerticalAlignment() const { return m_vAlign; }
    void setVerticalAlignment(int a) { m_vAlign = a; }

    bool nodeText(std::string& out) const override {
        out = m_text;
        return true;
    }
    void draw(DrawRecorder& recorder) override;

protected:
    // One text pass in `color`, displaced by `offset` in node space.
    void drawText(DrawRecorder& recorder, const Color3B& color, const Point& offset);
    void updateSize();

    std::string m_text;
    std::string m_font;
    float m_fontSize = 12;
    Size m_dimensions;
    int m_hAlign = kTextAlignCenter;
    int m_vAlign = kTextAlignMiddle;
};

}  // namespace engine
