/*
 * Alternates pumping and checking, with a millisecond's sleep between, on the steady clock so that
 * changes to the system time do not matter.
 */
#include "RunUntil.h"

#include <chrono>
#include <thread>

#include "engine/MainQueue.h"

namespace support {

bool runUntil(const std::function<bool()>& done, double seconds, const std::function<void()>& pump) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        if (pump) pump();
        else engine::MainQueue::drain();
        // Checked before the deadline, so even a limit of 0 gets one pump and one check.
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace support
