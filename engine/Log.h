#pragma once
// Logging, message boxes and the assertion report. Thread-safe except messageBox (main thread).
#include <string>
#include <vector>

namespace engine {

// One line to stdout (cut at 16 KiB), also recorded for tests.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The device log: stderr, recorded separately.
void platformLog(const std::string& tag, const std::string& text);
// Non-blocking message box: recorded and logged; the host prints it.
void messageBox(const std::string& text, const std::string& title);
// Raises messageBox("<file> function:<function> line:<line>", "Assert error"); execution continues.
void assertFailed(const char* file, const char* function, int line);

struct MessageBoxRecord {
    std::string text;
    std::string title;
};

// What was logged and shown, for tests and the host's trace.
class LogRecorder {
public:
    static std::vector<std::string> logLines();
    static std::vector<std::string> platformLines();
    static std::vector<MessageBoxRecord> messageBoxes();
    // The log lines written since `cursor` (a count of lines ever logged, 0 at the start), still
    // kept; moves the cursor past them.
    static std::vector<std::string> logLinesSince(unsigned long long& cursor);
    static void clear();
    // When false (tests), log lines are recorded but not printed.
    static void setEcho(bool echo);
};

}  // namespace engine

#define ENGINE_ASSERT(cond)                                          \
    do {                                                             \
        if (!(cond)) ::engine::assertFailed(__FILE__, __func__, __LINE__); \
    } while (0)
