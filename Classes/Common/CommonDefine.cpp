#include "Common/CommonDefine.h"

#include <cstdio>
#include <limits>

#include "engine/Clock.h"
#include "engine/Value.h"

namespace {
// The text lives in a pooled engine string, released at the end of the frame.
const char* keepForFrame(const std::string& text) { return engine::String::create(text)->getCString(); }
}  // namespace

engine::Color3B qualityColor(int32_t grade) {
    if (grade < 0 || grade >= kQualityCount) return kQualityColors[kQualityWhite];
    return kQualityColors[grade];
}

std::string itoas(int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%i", value);
    return buf;
}

const char* itoa(int value) { return keepForFrame(itoas(value)); }

std::string ctimeString(long seconds, bool withHours) {
    if (seconds < 0) seconds = 0;
    const long hours = seconds / 3600;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", hours, seconds % 3600 / 60, seconds % 60);
    std::string text(buf);
    if (!withHours || hours == 0) text.erase(0, text.find(':') + 1);
    return text;
}

const char* ctime(long seconds, bool withHours) { return keepForFrame(ctimeString(seconds, withHours)); }

long afterTime(long seconds) {
    if (seconds == 0) return 0;
    // A count from the server near the limits saturates instead of overflowing.
    long end = 0;
    if (__builtin_add_overflow(static_cast<long>(engine::Clock::seconds()), seconds, &end))
        return seconds > 0 ? std::numeric_limits<long>::max() : std::numeric_limits<long>::min();
    return end;
}
