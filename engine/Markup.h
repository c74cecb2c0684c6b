#pragma once
// Markup text: header-only, so that the build tools can share it without linking the engine.
#include <string>

namespace engine {

// Appends c, written as its entity when it is one of &, <, > and ".
inline void appendMarkupChar(std::string& out, char c) {
    switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
    }
}

// The text with &, <, > and " written as entities, for XML and HTML text and attribute values.
inline std::string escapeMarkup(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) appendMarkupChar(out, c);
    return out;
}

}  // namespace engine
