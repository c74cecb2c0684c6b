#pragma once
// Bitmap fonts in the text ".fnt" format: lines of a keyword followed by key=value pairs. Used:
// "common lineHeight= base=", "page id= file=" (relative to the .fnt) and
// "char id= x= y= width= height= xoffset= yoffset= xadvance= page="; everything else is ignored.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/Geometry.h"
#include "engine/Object.h"

namespace engine {

struct BitmapGlyph {
    Rect rect;
    float xOffset = 0, yOffset = 0, xAdvance = 0;
    int page = 0;
};

class BitmapFont : public Object {
public:
    // Parses .fnt text; null (with a log line) when it has no "common" line with a positive line
    // height.
    static BitmapFont* parse(const std::string& text, const std::string& file);
    // Cached per file; null when the file cannot be read or parsed.
    static BitmapFont* load(const std::string& file);
    static void purgeCache();

    const std::string& file() const { return m_file; }
    float lineHeight() const { return m_lineHeight; }
    float base() const { return m_base; }
    const std::map<int, std::string>& pages() const { return m_pages; }
    const BitmapGlyph* glyph(uint32_t codePoint) const;
    // Sum of the advances of the glyphs present in each line; the widest line and the line count.
    Size measure(const std::string& utf8) const;

private:
    std::string m_file;
    float m_lineHeight = 0, m_base = 0;
    std::map<int, std::string> m_pages;
    std::unordered_map<uint32_t, BitmapGlyph> m_glyphs;
};

}  // namespace engine
