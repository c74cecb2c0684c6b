/*
 * Keeps a settable epoch time, a frame-driven monotonic time and one shared mt19937 generator, all
 * process-wide. The two times share a mutex and the generator has its own. advance moves both
 * times by the same step, while set changes the epoch time alone. Both range and unit draw through
 * next, so each call uses up one generator output.
 */
#include "engine/Clock.h"

#include <chrono>
#include <cmath>
#include <mutex>
#include <random>

namespace engine {
namespace {
std::mutex g_clockMutex;
double g_now = 1700000000.0;
double g_monotonic = 0.0;

std::mutex g_randomMutex;
std::mt19937 g_random(1);
bool g_seedLocked = false;
}  // namespace

double Clock::now() {
    std::lock_guard<std::mutex> lock(g_clockMutex);
    return g_now;
}
int64_t Clock::seconds() { return static_cast<int64_t>(std::floor(now())); }
int64_t Clock::milliseconds() { return static_cast<int64_t>(std::floor(now() * 1000.0)); }
void Clock::set(double epochSeconds) {
    std::lock_guard<std::mutex> lock(g_clockMutex);
    g_now = epochSeconds;
}
void Clock::advance(double dt) {
    // The negated test also turns away NaN, which would otherwise spoil both times for good.
    if (!(dt > 0)) return;
    std::lock_guard<std::mutex> lock(g_clockMutex);
    g_now += dt;
    g_monotonic += dt;
}
double Clock::monotonic() {
    std::lock_guard<std::mutex> lock(g_clockMutex);
    return g_monotonic;
}
void Clock::startFromSystemClock() {
    auto t = std::chrono::system_clock::now().time_since_epoch();
    set(std::chrono::duration<double>(t).count());
}

void Random::seed(uint32_t s) {
    std::lock_guard<std::mutex> lock(g_randomMutex);
    if (!g_seedLocked) g_random.seed(s);
}
uint32_t Random::next() {
    std::lock_guard<std::mutex> lock(g_randomMutex);
    return static_cast<uint32_t>(g_random());
}
int Random::range(int a, int b) {
    if (b < a) std::swap(a, b);
    // The 64-bit span holds even the full int range, 4294967296 values. For range(5, 2) the swap
    // gives 2 to 5 and a span of 4, so a draw of 10 returns 2 + 10 % 4 = 4.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a) + 1;
    return static_cast<int>(a + static_cast<int64_t>(next() % span));
}
double Random::unit() { return next() / 4294967296.0; }
void Random::lockSeed(uint32_t s) {
    std::lock_guard<std::mutex> lock(g_randomMutex);
    g_random.seed(s);
    g_seedLocked = true;
}
void Random::unlockSeed() {
    std::lock_guard<std::mutex> lock(g_randomMutex);
    g_seedLocked = false;
}

}  // namespace engine
