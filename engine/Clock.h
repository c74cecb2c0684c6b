#pragma once
// The engine's wall clock: seconds since the epoch, advanced by each stepped frame.
// Every read of the time of day in the client goes through it, so tests control time.
#include <cstdint>

namespace engine {

class Clock {
public:
    static double now();              // epoch seconds
    static int64_t seconds();         // whole epoch seconds
    static int64_t milliseconds();    // epoch milliseconds
    static void set(double epochSeconds);
    static void advance(double dt);   // called once per frame with the unscaled dt
    // Seconds advanced by frames since the process started: never jumps when the time of day is
    // set, so delays measured on it survive a clock change.
    static double monotonic();
    static void startFromSystemClock();
};

// A seedable random source (mt19937), identical on every machine.
class Random {
public:
    static void seed(uint32_t s);
    static uint32_t next();
    static int range(int a, int b);   // inclusive
    static double unit();             // [0, 1)
    static void lockSeed(uint32_t s); // tests: ignore later seeds
    static void unlockSeed();
};

}  // namespace engine
