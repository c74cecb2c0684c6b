#pragma once
// Work posted from any thread to run on the main thread, first in first out.
// The director drains it once per frame; tasks posted during a drain wait for the next one.
#include <functional>

namespace engine {

class MainQueue {
public:
    static void post(std::function<void()> task);  // thread-safe
    static void drain();                           // main thread: runs what was queued before the call
    static size_t pending();
    static void clear();                           // drops queued tasks (tests)
};

}  // namespace engine
