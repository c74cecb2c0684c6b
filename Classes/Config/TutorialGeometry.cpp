/*
 * Parses the brace notation of points, sizes and rectangles into plain structs. Each function runs
 * a Reader over the text, chaining its steps with && so that the first mismatch stops the parse.
 * The whole text must match; otherwise the result is all zeros, never a half-filled value.
 */
#include "Config/TutorialGeometry.h"

#include <cstdlib>
#include <string>

namespace {
// A tiny reader over "{a,b}" and "{{a,b},{c,d}}" with optional spaces.
struct Reader {
    // The next unread character. The text must be null-terminated and outlive the reader, which
    // keeps no copy.
    const char* p;
    void spaces() {
        while (*p == ' ' || *p == '\t') ++p;
    }
    bool eat(char c) {
        spaces();
        // At the end of the text *p is the terminator, which matches none of the characters asked
        // for, so the cursor never moves past it.
        if (*p != c) return false;
        ++p;
        return true;
    }
    bool number(float& out) {
        spaces();
        char* end = nullptr;
        const float v = std::strtof(p, &end);
        // strtof leaves end at p when it finds no number; out and the cursor then stay as they
        // were.
        if (end == p) return false;
        out = v;
        p = end;
        return true;
    }
    bool pair(float& a, float& b) { return eat('{') && number(a) && eat(',') && number(b) && eat('}'); }
    bool done() {
        spaces();
        return *p == '\0';
    }
};
}  // namespace

TutorialPoint tutorialPointFromText(const char* text) {
    TutorialPoint v;
    if (!text) return v;
    Reader r{text};
    // A failed pair may already have written v.x, so a fresh zero point is returned and not v.
    // "{3,4}" gives 3 and 4, while "{3,4}x" fails in done() and gives 0 and 0.
    if (!r.pair(v.x, v.y) || !r.done()) return TutorialPoint{};
    return v;
}

TutorialSize tutorialSizeFromText(const char* text) {
    TutorialSize v;
    if (!text) return v;
    Reader r{text};
    if (!r.pair(v.width, v.height) || !r.done()) return TutorialSize{};
    return v;
}

TutorialRect tutorialRectFromText(const char* text) {
    TutorialRect v;
    if (!text) return v;
    Reader r{text};
    if (!(r.eat('{') && r.pair(v.origin.x, v.origin.y) && r.eat(',') && r.pair(v.size.width, v.size.height) &&
          r.eat('}') && r.done()))
        return TutorialRect{};
    return v;
}
