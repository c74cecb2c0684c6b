/*
 * Fills the places in one left-to-right pass, so inserted digits are never scanned again as
 * pattern.
 */
#include "Common/TextPattern.h"

std::string fillIntPattern(const std::string& pattern, std::initializer_list<long long> values) {
    std::string out;
    auto next = values.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        // A spare %d disappears; a lone or final % is copied.
        if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == 'd' || pattern[i + 1] == '%')) {
            if (pattern[i + 1] == '%')
                out += '%';
            else if (next != values.end())
                out += std::to_string(*next++);
            ++i;
            continue;
        }
        out += pattern[i];
    }
    return out;
}
