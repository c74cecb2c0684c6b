/*
 * Decodes UTF-8 one character at a time, turning malformed input into U+FFFD. The counting and
 * validating loops both step through the text with decodeUtf8, which moves the index on by at
 * least one byte, so they end on any input. The index must lie inside the string on entry.
 */
#include "engine/Utf8.h"

namespace engine {

size_t utf8LeadLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0 && lead >= 0xC2) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0 && lead <= 0xF4) return 4;
    return 1;
}

uint32_t decodeUtf8(const std::string& s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = utf8LeadLength(c);
    if (n == 1) {
        ++i;
        return c < 0x80 ? c : 0xFFFD;
    }
    if (i + n > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for n of 2, 3 or 4.
    // E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
    uint32_t cp = c & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += n;
    return cp;
}

size_t utf8Length(const std::string& s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++n) decodeUtf8(s, i);
    return n;
}

bool isValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const size_t start = i;
        // An invalid byte decodes as U+FFFD by itself; a written U+FFFD takes three bytes.
        if (decodeUtf8(s, i) == 0xFFFD && i - start == 1) return false;
    }
    return true;
}

}  // namespace engine
