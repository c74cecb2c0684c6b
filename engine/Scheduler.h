#pragma once
// Per-target timers and per-frame updates.
//
// A timer is identified by (target, function): a member function `void (T::*)(float)`, or a text
// key for a callable. Rules:
//  - a timer fires at most once per frame; each unpaused frame adds its scaled dt to the timer's
//    sum and it fires when the sum reaches the interval (the delay, when above 0, for the first
//    firing), with a tolerance of 1e-6 s. The callback receives max(sum, interval) and the sum
//    restarts at 0 (no catch-up);
//  - repeat n means n + 1 firings, then the timer is removed;
//  - scheduling an already scheduled timer replaces interval, repeat and delay, restarts its sum
//    and keeps its place in the firing order;
//  - timers of a node target run only while the node runs; other targets never pause by
//    themselves;
//  - callbacks may schedule and unschedule anything, themselves included. An unscheduled timer
//    never fires again; one made during a tick fires from a later frame.
// Registrations do not own their target; destroying the target removes them.
#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Object.h"

namespace engine {

class Node;

inline constexpr unsigned kRepeatForever = UINT_MAX - 1;

// Identity of a timer within its target.
struct TimerKey {
    unsigned char bytes[16] = {};
    unsigned char size = 0;
    std::string name;

    template <class T>
    static TimerKey member(void (T::*fn)(float)) {
        static_assert(sizeof(fn) <= sizeof(TimerKey::bytes), "member function pointer too large");
        TimerKey k;
        std::memcpy(k.bytes, &fn, sizeof(fn));
        k.size = static_cast<unsigned char>(sizeof(fn));
        return k;
    }
    static TimerKey named(std::string n) {
        TimerKey k;
        k.name = std::move(n);
        return k;
    }
    bool operator==(const TimerKey& o) const {
        return size == o.size && std::memcmp(bytes, o.bytes, size) == 0 && name == o.name;
    }
};

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    template <class T>
    void schedule(T* target, void (T::*fn)(float), float interval, unsigned repeat = kRepeatForever,
                  float delay = 0.f) {
        // Member timers call through a plain function pointer: no callable object on the heap.
        addTimer(target, TimerKey::member(fn), &invokeMember<T>, nullptr, interval, repeat, delay);
    }
    template <class T>
    void scheduleOnce(T* target, void (T::*fn)(float), float delay) {
        schedule(target, fn, 0.f, 0, delay);
    }
    template <class T>
    void unschedule(T* target, void (T::*fn)(float)) {
        unscheduleTimer(target, TimerKey::member(fn));
    }
    template <class T>
    bool isScheduled(T* target, void (T::*fn)(float)) const {
        return isTimerScheduled(target, TimerKey::member(fn));
    }

    // Callables under a text key.
    void schedule(Object* target, const std::string& key, std::function<void(float)> fn, float interval,
                  unsigned repeat = kRepeatForever, float delay = 0.f) {
        scheduleTimer(target, TimerKey::named(key), std::move(fn), interval, repeat, delay);
    }
    void scheduleOnce(Object* target, const std::string& key, std::function<void(float)> fn, float delay) {
        scheduleTimer(target, TimerKey::named(key), std::move(fn), 0.f, 0, delay);
    }
    void unschedule(Object* target, const std::string& key) { unscheduleTimer(target, TimerKey::named(key)); }
    bool isScheduled(Object* target, const std::string& key) const {
        return isTimerScheduled(target, TimerKey::named(key));
    }

    // Per-frame update(dt), lowest priority first, then in order of scheduling.
    template <class T>
    void scheduleUpdate(T* target, int priority) {
        scheduleUpdateFn(target, [target](float dt) { target->update(dt); }, priority);
    }
    void scheduleUpdateFn(Object* target, std::function<void(float)> fn, int priority);
    void unscheduleUpdate(Object* target);
    bool isUpdateScheduled(Object* target) const;

    void scheduleTimer(Object* target, TimerKey key, std::function<void(float)> fn, float interval,
                       unsigned repeat, float delay);
    void unscheduleTimer(Object* target, const TimerKey& key);
    bool isTimerScheduled(Object* target, const TimerKey& key) const;

    // Timers and the update of one target.
    void unscheduleAll(Object* target);
    // Everything (tests, shut-down).
    void unscheduleEverything();

    void pauseTarget(Object* target);
    void resumeTarget(Object* target);
    bool isTargetPaused(Object* target) const;

    size_t timerCount(Object* target) const;

    void setTimeScale(float scale) { m_timeScale = scale; }
    float getTimeScale() const { return m_timeScale; }

    // A frame's tick. Timers and updates made while a frame is open (in an action step, an update
    // or a timer callback) count from the next frame, exactly like those made between frames (at
    // load, in a touch handler): every timer counts the frames that start after it was made.
    // The director opens the frame before stepping the actions; tickUpdates and tickTimers open
    // one of their own when called outside a frame.
    void beginFrame();
    void endFrame();
    // One frame: updates, then timers, with an already scaled dt.
    void tickUpdates(double dt);
    void tickTimers(double dt);
    void tick(double dt) {
        const bool own = !m_inFrame;
        if (own) beginFrame();
        tickUpdates(dt);
        tickTimers(dt);
        if (own) endFrame();
    }

    // Called by Object's destructor.
    void objectDestroyed(Object* target, uint8_t registrations);

private:
    struct Timer;
    struct TargetEntry;
    struct UpdateEntry;
    struct Pools;

    // Calls the member function whose pointer is stored in `member` on the target.
    using MemberInvoker = void (*)(Object* target, const unsigned char* member, float dt);
    template <class T>
    static void invokeMember(Object* target, const unsigned char* member, float dt) {
        void (T::*fn)(float);
        std::memcpy(&fn, member, sizeof(fn));
        (static_cast<T*>(target)->*fn)(dt);
    }
    void addTimer(Object* target, TimerKey key, MemberInvoker invoke, std::function<void(float)> fn, float interval,
                  unsigned repeat, float delay);

    TargetEntry* entryFor(Object* target, bool create);
    void compact();

    std::vector<TargetEntry*> m_targets;  // in order of first timer
    std::unordered_map<Object*, TargetEntry*> m_byTarget;
    std::vector<UpdateEntry*> m_updates;  // sorted by priority, stable
    std::unordered_map<Object*, UpdateEntry*> m_updateByTarget;
    std::vector<Timer*> m_graveyard;  // replaced during a tick, deleted after it
    // Timers and target entries come from chunked pools, so the frame walk reads them in the
    // order they were made instead of wherever the general allocator put them.
    std::unique_ptr<Pools> m_pools;
    float m_timeScale = 1.f;
    bool m_inFrame = false;
    bool m_needsCompaction = false;
    unsigned long m_tickId = 0;  // the open frame's number
};

}  // namespace engine
