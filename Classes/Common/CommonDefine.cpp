#include "Common/CommonDefine.h"

#include <array>
#include <cstdio>

#include "engine/Clock.h"

namespace {
// Texts handed out for immediate use (a label's text); a ring long enough for any one frame's
// worth of calls on a thread.
const char* keepForFrame(std::string text) {
    thread_local std::array<std::string, 256> ring;
    thread_local size_t next = 0;
    std::string& slot = ring[next];
    next = (next + 1) % ring.size();
    slot = std::move(text);
    return slot.c_str();
}
}  // namespace

S_ColorRGB qualityColor(int32_t grade) {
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
    return static_cast<long>(engine::Clock::seconds()) + seconds;
}
