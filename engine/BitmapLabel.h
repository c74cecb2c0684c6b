#pragma once
// Labels drawn with a bitmap font (".fnt"): width = the sum of the glyph advances (missing glyphs
// skipped), height = line height × lines.
#include <string>

#include "engine/BitmapFont.h"
#include "engine/DrawRecorder.h"
#include "engine/Node.h"

namespace engine {

class BitmapLabel : public Node {
public:
    // An empty label without a font.
    static BitmapLabel* create();
    // Null when the font cannot be read.
    static BitmapLabel* create(const std::string& text, const std::string& fntFile);
    BitmapLabel();
    bool init() override { return true; }
    virtual bool initWithString(const std::string& text, const std::string& fntFile);

    virtual void setString(const std::string& text);
    virtual const std::string& getString() const { return m_text; }
    // False (and the font unchanged) when the font cannot be read.
    bool setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return m_fntFile; }
    BitmapFont* getFont() const { return m_font.get(); }

    bool nodeText(std::string& out) const override {
        out = m_text;
        return true;
    }
    void draw(DrawRecorder& recorder) override;

private:
    void updateSize();
    std::string m_text;
    std::string m_fntFile;
    Ref<BitmapFont> m_font;
};

}  // namespace engine
