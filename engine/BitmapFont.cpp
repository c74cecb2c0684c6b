/*
 * Turns .fnt text into glyph metrics and measures strings with them. load looks in a process-wide
 * cache first, otherwise reads the file and hands the text to parse, which cuts each line with
 * splitLine and converts values through number and its wrappers. Failures return null and are not
 * cached, so a later load tries again. measure decodes UTF-8 and finds each advance through glyph.
 */
#include "engine/BitmapFont.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <sstream>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SpriteFrame.h"
#include "engine/Utf8.h"

namespace engine {

namespace {

// Splits "keyword a=1 b="x y"" into the keyword and the pairs.
void splitLine(const std::string& line, std::string& keyword, std::map<std::string, std::string>& pairs) {
    size_t i = 0, n = line.size();
    auto skip = [&] { while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i; };
    skip();
    size_t start = i;
    while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    keyword = line.substr(start, i - start);
    // Each pass reads one pair: page id=0 file="a b.png" gives id as 0 and file as a b.png,
    // because a quoted value runs to its closing quote and may hold spaces. A key without = gets
    // an empty value, and a repeated key keeps the last one.
    while (true) {
        skip();
        if (i >= n) break;
        size_t ks = i;
        while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        std::string key = line.substr(ks, i - ks);
        std::string value;
        if (i < n && line[i] == '=') {
            ++i;
            if (i < n && line[i] == '"') {
                size_t vs = ++i;
                while (i < n && line[i] != '"') ++i;
                value = line.substr(vs, i - vs);
                // Steps over the closing quote; without one the value has already run to the end
                // of the line.
                if (i < n) ++i;
            } else {
                size_t vs = i;
                while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
                value = line.substr(vs, i - vs);
            }
        }
        pairs[key] = value;
    }
}

bool number(const std::map<std::string, std::string>& pairs, const char* key, long& out) {
    auto it = pairs.find(key);
    if (it == pairs.end()) return false;
    const std::string& v = it->second;
    // Only the leading integer counts: 12.5 gives 12, while empty text or a leading plus sign
    // fails and leaves out unchanged.
    auto r = std::from_chars(v.data(), v.data() + v.size(), out);
    return r.ec == std::errc();
}

float numberOr(const std::map<std::string, std::string>& pairs, const char* key, float fallback = 0) {
    long v = 0;
    return number(pairs, key, v) ? static_cast<float>(v) : fallback;
}

// An int value; false when absent, malformed or outside the int range.
bool intNumber(const std::map<std::string, std::string>& pairs, const char* key, int& out) {
    long v = 0;
    // Where long is wider than int, a value such as 3000000000 would be altered by the cast below,
    // so it is refused and out keeps its old value.
    if (!number(pairs, key, v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(v);
    return true;
}

std::map<std::string, Ref<BitmapFont>>& fontCache() {
    // Built on first use, so callers do not depend on the order in which statics are initialised.
    static std::map<std::string, Ref<BitmapFont>> cache;
    return cache;
}

}  // namespace

BitmapFont* BitmapFont::parse(const std::string& text, const std::string& file) {
    auto* font = new BitmapFont();
    // Done at once so that the null return at the end does not leak the font.
    font->autorelease();
    font->m_file = file;
    bool haveCommon = false;
    std::istringstream in(text);
    std::string line, keyword;
    while (std::getline(in, line)) {
        std::map<std::string, std::string> pairs;
        splitLine(line, keyword, pairs);
        if (keyword == "common") {
            font->m_lineHeight = numberOr(pairs, "lineHeight");
            font->m_base = numberOr(pairs, "base");
            haveCommon = true;
        } else if (keyword == "page") {
            int id = 0;
            auto f = pairs.find("file");
            // A page needs both a valid id and a file; otherwise the line is dropped without
            // failing the parse.
            if (intNumber(pairs, "id", id) && f != pairs.end()) font->m_pages[id] = pathRelativeTo(file, f->second);
        } else if (keyword == "char") {
            long id = 0;
            // 0x10FFFF is the last Unicode code point. The check also keeps the cast to uint32_t
            // exact, and an id of -1 is skipped here.
            if (!number(pairs, "id", id) || id < 0 || id > 0x10FFFF) continue;
            BitmapGlyph g;
            g.rect = Rect(numberOr(pairs, "x"), numberOr(pairs, "y"), numberOr(pairs, "width"), numberOr(pairs, "height"));
            g.xOffset = numberOr(pairs, "xoffset");
            g.yOffset = numberOr(pairs, "yoffset");
            g.xAdvance = numberOr(pairs, "xadvance");
            if (!intNumber(pairs, "page", g.page)) g.page = 0;
            font->m_glyphs[static_cast<uint32_t>(id)] = g;
        }
    }
    // A common line without a readable lineHeight leaves it at 0, so it is refused here too.
    if (!haveCommon || font->m_lineHeight <= 0) {
        log("BitmapFont: %s has no usable common line", file.c_str());
        return nullptr;
    }
    return font;
}

BitmapFont* BitmapFont::load(const std::string& file) {
    auto& cache = fontCache();
    auto it = cache.find(file);
    if (it != cache.end()) return it->second.get();
    std::string text;
    if (!FileUtils::getInstance()->getData(file, text)) {
        log("BitmapFont: font %s not found", file.c_str());
        return nullptr;
    }
    BitmapFont* font = parse(text, file);
    if (font) cache.emplace(file, Ref<BitmapFont>(font));
    return font;
}

void BitmapFont::purgeCache() { fontCache().clear(); }

// The pointer leads into m_glyphs, which only parse fills, so it stays valid as long as the font
// lives.
const BitmapGlyph* BitmapFont::glyph(uint32_t codePoint) const {
    auto it = m_glyphs.find(codePoint);
    return it == m_glyphs.end() ? nullptr : &it->second;
}

// With advances A = 10 and B = 12 and a line height of 20, "AB\nA" has widths 22 and 10 on two
// lines and measures 22 by 40. Empty text has no lines and so no height, while a trailing newline
// adds a line.
Size BitmapFont::measure(const std::string& utf8) const {
    float widest = 0, width = 0;
    int lines = utf8.empty() ? 0 : 1;
    for (size_t i = 0; i < utf8.size();) {
        // The loop header has no step of its own and relies on decodeUtf8 to move i forward.
        uint32_t cp = decodeUtf8(utf8, i);
        if (cp == '\n') {
            widest = std::max(widest, width);
            width = 0;
            ++lines;
            continue;
        }
        if (const BitmapGlyph* g = glyph(cp)) width += g->xAdvance;
    }
    // The last line has no newline after it, so its width is compared here.
    widest = std::max(widest, width);
    return Size(widest, m_lineHeight * static_cast<float>(lines));
}

}  // namespace engine
