/*
 * Parses brace-delimited number pairs with a small cursor that moves over the text once, from left
 * to right. The parse functions read into locals, require the whole text to be consumed and write
 * their result only on success. The FromString functions wrap them and turn a failure into the
 * zero value.
 */
#include "engine/GeometryText.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {

class Cursor {
public:
    explicit Cursor(std::string_view t) : m_t(t) {}

    void skipSpaces() {
        while (m_i < m_t.size() && (m_t[m_i] == ' ' || m_t[m_i] == '\t' || m_t[m_i] == '\n' || m_t[m_i] == '\r'))
            ++m_i;
    }
    // Consumes the character only on a match; the spaces before it are skipped either way.
    bool expect(char c) {
        skipSpaces();
        if (m_i < m_t.size() && m_t[m_i] == c) {
            ++m_i;
            return true;
        }
        return false;
    }
    bool number(float& out) {
        skipSpaces();
        size_t start = m_i;
        bool plus = m_i < m_t.size() && m_t[m_i] == '+';
        // std::from_chars does not accept a leading plus, so it is stepped over; a minus after it
        // is then refused, which makes "+-1" malformed.
        if (plus) ++start, ++m_i;
        // Only plain decimal notation: one sign, digits, an optional fraction and exponent.
        size_t j = m_i;
        if (!plus && j < m_t.size() && m_t[j] == '-') ++j;
        // This check also keeps out "inf" and "nan", which from_chars would accept.
        if (j >= m_t.size() || !((m_t[j] >= '0' && m_t[j] <= '9') || m_t[j] == '.')) return false;
        const char* first = m_t.data() + start;
        const char* last = m_t.data() + m_t.size();
        float v = 0;
        auto res = std::from_chars(first, last, v, std::chars_format::general);
        // A value outside the float range, such as 1e99, fails here and leaves out untouched.
        if (res.ec != std::errc() || !std::isfinite(v)) return false;
        m_i = static_cast<size_t>(res.ptr - m_t.data());
        out = v;
        return true;
    }
    // Stops at the first mismatch, when a may already be written; callers therefore pass locals.
    bool pair(float& a, float& b) { return expect('{') && number(a) && expect(',') && number(b) && expect('}'); }
    bool atEnd() {
        skipSpaces();
        return m_i == m_t.size();
    }

private:
    // Only a view, so the text must outlive the cursor.
    std::string_view m_t;
    size_t m_i = 0;
};

}  // namespace

bool parsePoint(std::string_view text, Point& out) {
    Cursor c(text);
    float x = 0, y = 0;
    // "{ 3 , -4.5 }" gives (3, -4.5), while "{1,2}x" fails at atEnd and leaves out as it was.
    if (!c.pair(x, y) || !c.atEnd()) return false;
    out = Point(x, y);
    return true;
}

bool parseSize(std::string_view text, Size& out) {
    Cursor c(text);
    float w = 0, h = 0;
    if (!c.pair(w, h) || !c.atEnd()) return false;
    out = Size(w, h);
    return true;
}

bool parseRect(std::string_view text, Rect& out) {
    Cursor c(text);
    float x = 0, y = 0, w = 0, h = 0;
    // For "{{1,2},{3,4}}" the outer braces and the middle comma are matched here and each inner
    // group by pair.
    if (!c.expect('{') || !c.pair(x, y) || !c.expect(',') || !c.pair(w, h) || !c.expect('}') || !c.atEnd())
        return false;
    out = Rect(x, y, w, h);
    return true;
}

Point pointFromString(std::string_view text) {
    Point p;
    // A caller cannot tell malformed text from "{0,0}" here; parsePoint can.
    return parsePoint(text, p) ? p : kPointZero;
}

Size sizeFromString(std::string_view text) {
    Size s;
    return parseSize(text, s) ? s : kSizeZero;
}

Rect rectFromString(std::string_view text) {
    Rect r;
    return parseRect(text, r) ? r : kRectZero;
}

}  // namespace engine
