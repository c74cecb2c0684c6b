/*
 * Turns the server's line into an S_UpdateReply. The text is split first; then field 6 tells where
 * the package pairs end and the fixed tail begins, and parseInt reads the numbers strictly.
 */
#include "Process/UpdateReply.h"

#include <climits>

namespace {
// Blanks may surround the number, and `out` changes only on success: " +42 " gives 42, while "4x"
// and "4 2" fail.
bool parseInt(const std::string& text, int& out) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i >= text.size()) return false;
    long long value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c == ' ' || c == '\t') break;
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        // Tested after each digit, so the long long cannot overflow. 2147483648 is refused at its
        // last digit, and so is INT_MIN, since the limit applies to the magnitude.
        if (value > INT_MAX) return false;
    }
    for (; i < text.size(); ++i)
        if (text[i] != ' ' && text[i] != '\t') return false;
    out = static_cast<int>(negative ? -value : value);
    return true;
}
}  // namespace

bool parseUpdateReply(const std::string& body, S_UpdateReply& out) {
    std::string text;
    text.reserve(body.size());
    for (char c : body)
        if (c != '\n' && c != '\r') text += c;
    if (text.empty()) return false;
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            // Empty fields are kept, because dropping one would shift every later index.
            fields.push_back(text.substr(start));
            break;
        }
        fields.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    if (fields.size() < 11) return false;
    int twice = 0;
    if (!parseInt(fields[6], twice)) return false;
    int n = twice / 2;
    if (n < 0) n = 0;
    if (n > kMaxUpdatePackages) return false;
    if (fields.size() < static_cast<size_t>(11 + 2 * n)) return false;

    S_UpdateReply reply;
    reply.newestVersion = fields[0];
    reply.forced = fields[1] == "1";
    reply.clientAddress = fields[2];
    reply.resourceBase = fields[3];
    reply.notifyAddress = fields[4];
    reply.logAddress = fields[5];
    reply.packageCount = n;
    for (int i = 0; i < n; ++i) {
        S_UpdatePackage p;
        p.address = fields[7 + 2 * i];
        if (!parseInt(fields[8 + 2 * i], p.sizeKb)) return false;
        if (p.sizeKb < 0) p.sizeKb = 0;
        reply.packages.push_back(p);
    }
    // With field 6 = "4", n is 2: the pairs fill 7 to 10, tail is 11, and the address at 14 is the
    // last of the 15 required fields.
    const size_t tail = 7 + 2 * static_cast<size_t>(n);
    if (!parseInt(fields[tail], reply.newResourceNumber)) return false;
    reply.loginHost = fields[tail + 1];
    if (!parseInt(fields[tail + 2], reply.loginPort) || reply.loginPort < 0 || reply.loginPort > 65535) return false;
    reply.registAddress = fields[tail + 3];
    out = std::move(reply);
    return true;
}
