/*
 * Formats log lines, device-log lines and message boxes, and keeps each kind in its own in-memory
 * list, which LogRecorder hands out as copies. One mutex guards the lists, the echo flag and the
 * running total of log lines. A failed assertion becomes a message box, and a message box also
 * becomes a log line.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::mutex g_mutex;
std::vector<std::string> g_log;
std::vector<std::string> g_platform;
std::vector<MessageBoxRecord> g_boxes;
bool g_echo = true;
// Unlike the size of g_log, this does not fall when lines are dropped or cleared, so cursors stay
// comparable with it.
unsigned long long g_logTotal = 0;  // lines ever logged
constexpr size_t kMaxLine = 16 * 1024;
constexpr size_t kMaxRecorded = 100000;  // keeps a long host run from growing without bound

// The caller must hold g_mutex. At 100000 entries the oldest 50000 go in one step, so the cost of
// shifting the list is not paid on each new line.
void keep(std::vector<std::string>& list, std::string line) {
    if (list.size() >= kMaxRecorded) list.erase(list.begin(), list.begin() + kMaxRecorded / 2);
    list.push_back(std::move(line));
}
}  // namespace

void log(const char* format, ...) {
    char buffer[kMaxLine];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::lock_guard<std::mutex> lock(g_mutex);
    keep(g_log, buffer);
    ++g_logTotal;
    if (g_echo) {
        fputs(buffer, stdout);
        fputc('\n', stdout);
        fflush(stdout);
    }
}

void platformLog(const std::string& tag, const std::string& text) {
    std::string line = tag + ": " + text;
    if (line.size() > kMaxLine) line.resize(kMaxLine);
    std::lock_guard<std::mutex> lock(g_mutex);
    keep(g_platform, line);
    if (g_echo) {
        fputs(line.c_str(), stderr);
        fputc('\n', stderr);
    }
}

void messageBox(const std::string& text, const std::string& title) {
    {
        // The inner scope ends the lock before log() takes the same mutex, which is not recursive
        // and would deadlock.
        std::lock_guard<std::mutex> lock(g_mutex);
        g_boxes.push_back({text, title});
    }
    log("[box] %s: %s", title.c_str(), text.c_str());
}

void assertFailed(const char* file, const char* function, int line) {
    char text[2048];
    snprintf(text, sizeof text, "%s function:%s line:%d", file, function, line);
    messageBox(text, "Assert error");
}

std::vector<std::string> LogRecorder::logLines() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_log;
}
std::vector<std::string> LogRecorder::logLinesSince(unsigned long long& cursor) {
    std::lock_guard<std::mutex> lock(g_mutex);
    // With a total of 12 and a cursor of 9, the last 3 lines are returned. If a clear has left
    // only 1 line, the minimum below gives that 1.
    const unsigned long long fresh = g_logTotal > cursor ? g_logTotal - cursor : 0;
    const size_t n = static_cast<size_t>(std::min<unsigned long long>(fresh, g_log.size()));
    cursor = g_logTotal;
    return std::vector<std::string>(g_log.end() - static_cast<long>(n), g_log.end());
}
std::vector<std::string> LogRecorder::platformLines() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_platform;
}
std::vector<MessageBoxRecord> LogRecorder::messageBoxes() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_boxes;
}
void LogRecorder::clear() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_log.clear();
    g_platform.clear();
    g_boxes.clear();
}
void LogRecorder::setEcho(bool echo) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_echo = echo;
}

}  // namespace engine
