/*
 * Both checks judge the text alone, with no disk or network access. Each first rejects control
 * characters and backslashes through one shared scan, then takes the text apart: the path check
 * walks the components between slashes, and the address check splits off the scheme, then the
 * authority, then host and port. The first broken rule ends a check with false.
 */
#include "Platform/SafeNames.h"

#include <cctype>

namespace {
bool hasBadCharacter(const std::string& text) {
    // The loop variable is unsigned because UTF-8 bytes above 0x7f could be negative as plain char
    // and would then pass for control characters.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f || c == '\\') return true;
    return false;
}

// Only the text is lowered, so the prefix must be given in lower case; length is written on a full
// match only.
bool iequalsPrefix(const std::string& text, const char* prefix, size_t& length) {
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    length = i;
    return true;
}
}  // namespace

bool isPlainRelativePath(const std::string& name) {
    if (name.empty() || name[0] == '/' || hasBadCharacter(name)) return false;
    if (name.find(':') != std::string::npos) return false;
    size_t start = 0;
    // The <= lets a trailing slash yield one last empty part: for "a/" start becomes 2, equal to
    // the size, and the empty part is refused.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool isSafeWebAddress(const std::string& address) {
    if (hasBadCharacter(address) || address.find(' ') != std::string::npos) return false;
    size_t at = 0;
    if (!iequalsPrefix(address, "https://", at) && !iequalsPrefix(address, "http://", at)) return false;
    size_t hostEnd = address.find_first_of("/?#", at);
    if (hostEnd == std::string::npos) hostEnd = address.size();
    std::string authority = address.substr(at, hostEnd - at);
    if (authority.empty() || authority.find('@') != std::string::npos) return false;
    std::string host;
    std::string port;
    if (authority[0] == '[') {
        size_t close = authority.find(']');
        if (close == std::string::npos || close == 1) return false;
        host = authority.substr(1, close - 1);
        for (char c : host)
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
        std::string rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest[0] != ':') return false;
            port = rest.substr(1);
            if (port.empty()) return false;
        }
    } else {
        size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string::npos) {
            port = authority.substr(colon + 1);
            if (port.empty()) return false;
        }
        if (host.empty() || host.front() == '.' || host.front() == '-' || host.find("..") != std::string::npos)
            return false;
        for (char c : host)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
    }
    if (!port.empty()) {
        // Five digits keep value at 99999 or less, so the sum cannot overflow before the range
        // test.
        if (port.size() > 5) return false;
        long value = 0;
        for (char c : port) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            value = value * 10 + (c - '0');
        }
        if (value < 1 || value > 65535) return false;
    }
    return true;
}
