/*
 * Fires per-target timers and per-frame updates, letting callbacks change the registrations while
 * they are being walked. A registration is kept twice: in an ordered vector for the walk and in a
 * map for finding it by target. During a frame no timer or entry is freed: removal sets a flag, a
 * replaced timer goes to the graveyard, and new work is stamped with the frame's number so the
 * walk passes over it. compact, run before a frame opens and after it closes, then frees what was
 * dropped and restores the order. The state shared by all this is m_inFrame, m_tickId and
 * m_needsCompaction.
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Node.h"

namespace engine {

namespace {
constexpr double kTolerance = 1e-6;
}

// What the frame walk reads fits the first cache line; the identity and the callable follow.
struct alignas(64) Scheduler::Timer {
    // Stays 0 for timers made between frames; the first frame is number 1, so they run in the next
    // one.
    unsigned long born = 0;  // frame during which it was (re)scheduled
    double sum = 0;
    MemberInvoker invoke = nullptr;  // member timers; else fn
    unsigned char member[16] = {};
    float interval = 0;
    float delay = 0;
    unsigned repeat = kRepeatForever;
    unsigned fired = 0;
    bool removed = false;
    std::function<void(float)> fn;
    TimerKey key;
};

// A dead entry has left m_byTarget but stays in m_targets until compaction, so one target can
// briefly have a dead entry and a live one.
struct Scheduler::TargetEntry {
    Object* target = nullptr;
    Node* node = nullptr;  // the target as a node, or null for plain targets
    bool paused = false;
    bool dead = false;
    std::vector<Timer*> timers;
};

namespace {
// Fixed-size objects handed out from chunks in order, recycled through a free list.
template <class T>
class Pool {
public:
    // Takes the most recently recycled slot first, otherwise the next one of the newest chunk; the
    // 257th object without any recycling opens a second chunk. Chunks do not move when m_chunks
    // grows, so pointers handed out stay valid.
    T* make() {
        if (!m_free.empty()) {
            T* p = m_free.back();
            m_free.pop_back();
            return p;
        }
        if (m_chunks.empty() || m_used == kChunk) {
            m_chunks.push_back(std::make_unique<T[]>(kChunk));
            m_used = 0;
        }
        return &m_chunks.back()[m_used++];
    }
    // Resets the object at once, so what its members hold is released now.
    void recycle(T* p) {
        *p = T();
        m_free.push_back(p);
    }

private:
    static constexpr size_t kChunk = 256;
    std::vector<std::unique_ptr<T[]>> m_chunks;
    std::vector<T*> m_free;
    size_t m_used = 0;
};
}  // namespace

struct Scheduler::Pools {
    Pool<Timer> timers;
    Pool<TargetEntry> entries;
};

struct Scheduler::UpdateEntry {
    Object* target = nullptr;
    Node* node = nullptr;
    std::function<void(float)> fn;
    int priority = 0;
    bool paused = false;
    bool dead = false;
    unsigned long born = 0;
};

Scheduler::Scheduler() : m_pools(std::make_unique<Pools>()) {
    m_targets.reserve(64);
    m_updates.reserve(64);
}

Scheduler::~Scheduler() { unscheduleEverything(); }

Scheduler::TargetEntry* Scheduler::entryFor(Object* target, bool create) {
    auto it = m_byTarget.find(target);
    if (it != m_byTarget.end()) return it->second;
    if (!create) return nullptr;
    TargetEntry* e = m_pools->entries.make();
    e->target = target;
    e->node = dynamic_cast<Node*>(target);
    m_targets.push_back(e);
    m_byTarget.emplace(target, e);
    target->markRegistered(Object::kRegisteredTimers);
    return e;
}

void Scheduler::scheduleTimer(Object* target, TimerKey key, std::function<void(float)> fn, float interval,
                              unsigned repeat, float delay) {
    if (!fn) return;
    addTimer(target, std::move(key), nullptr, std::move(fn), interval, repeat, delay);
}

// Replaces the live timer with the same key, or appends a new one; this keeps at most one live
// timer per key, which the lookups rely on when they stop at the first match. Either invoke or fn
// must be set.
void Scheduler::addTimer(Object* target, TimerKey key, MemberInvoker invoke, std::function<void(float)> fn,
                         float interval, unsigned repeat, float delay) {
    if (!target || (!invoke && !fn)) return;
    TargetEntry* e = entryFor(target, true);
    Timer* timer = nullptr;
    for (size_t i = 0; i < e->timers.size(); ++i) {
        Timer* t = e->timers[i];
        if (!t->removed && t->key == key) {
            if (m_inFrame) {
                // Its callable may be running right now: keep the old timer alive until the tick
                // ends and put a fresh one in its place, so the firing order stays.
                timer = m_pools->timers.make();
                timer->key = t->key;
                e->timers[i] = timer;
                m_graveyard.push_back(t);
                m_needsCompaction = true;
            } else {
                timer = t;
            }
            break;
        }
    }
    if (!timer) {
        timer = m_pools->timers.make();
        timer->key = std::move(key);
        e->timers.push_back(timer);
    }
    timer->invoke = invoke;
    if (invoke) std::memcpy(timer->member, timer->key.bytes, sizeof timer->member);
    timer->fn = std::move(fn);
    timer->interval = std::max(0.f, interval);
    timer->delay = std::max(0.f, delay);
    timer->repeat = repeat;
    timer->fired = 0;
    timer->sum = 0;
    timer->born = m_inFrame ? m_tickId : 0;
}

// Just flags the timer: the walk may be inside this list or inside the timer's own callable.
// compact takes it out.
void Scheduler::unscheduleTimer(Object* target, const TimerKey& key) {
    TargetEntry* e = entryFor(target, false);
    if (!e) return;
    for (Timer* t : e->timers) {
        if (!t->removed && t->key == key) {
            t->removed = true;
            m_needsCompaction = true;
            break;
        }
    }
}

bool Scheduler::isTimerScheduled(Object* target, const TimerKey& key) const {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return false;
    for (Timer* t : it->second->timers)
        if (!t->removed && t->key == key) return true;
    return false;
}

size_t Scheduler::timerCount(Object* target) const {
    auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) return 0;
    size_t n = 0;
    for (Timer* t : it->second->timers)
        if (!t->removed) ++n;
    return n;
}

void Scheduler::scheduleUpdateFn(Object* target, std::function<void(float)> fn, int priority) {
    if (!target || !fn) return;
    // A second call for the same target changes neither the callable nor the priority.
    auto found = m_updateByTarget.find(target);
    if (found != m_updateByTarget.end()) {
        // Already updating: keep it, as the platform does.
        return;
    }
    auto* u = new UpdateEntry();
    u->target = target;
    u->node = dynamic_cast<Node*>(target);
    u->fn = std::move(fn);
    u->priority = priority;
    u->born = m_inFrame ? m_tickId : 0;
    // Finds the place after equal priorities: a new 0 in 0, 0, 5 goes to index 2. The position is
    // used when no frame is open.
    auto pos = std::upper_bound(m_updates.begin(), m_updates.end(), priority,
                                [](int p, const UpdateEntry* e) { return p < e->priority; });
    if (m_inFrame) {
        // Inserting would shift the entries being walked: append and sort after the tick.
        m_updates.push_back(u);
        m_needsCompaction = true;
    } else {
        m_updates.insert(pos, u);
    }
    m_updateByTarget.emplace(target, u);
    target->markRegistered(Object::kRegisteredUpdate);
}

// The map forgets the target at once, so it can be scheduled again straight away, while the entry
// survives until compaction because its callable may be running.
void Scheduler::unscheduleUpdate(Object* target) {
    auto it = m_updateByTarget.find(target);
    if (it == m_updateByTarget.end()) return;
    it->second->dead = true;
    m_updateByTarget.erase(it);
    m_needsCompaction = true;
}

bool Scheduler::isUpdateScheduled(Object* target) const { return m_updateByTarget.count(target) != 0; }

void Scheduler::unscheduleAll(Object* target) {
    auto it = m_byTarget.find(target);
    if (it != m_byTarget.end()) {
        TargetEntry* e = it->second;
        for (Timer* t : e->timers) t->removed = true;
        e->dead = true;
        m_byTarget.erase(it);
        m_needsCompaction = true;
    }
    unscheduleUpdate(target);
}

void Scheduler::unscheduleEverything() {
    for (TargetEntry* e : m_targets) {
        for (Timer* t : e->timers) t->removed = true;
        e->dead = true;
    }
    for (UpdateEntry* u : m_updates) u->dead = true;
    m_byTarget.clear();
    m_updateByTarget.clear();
    m_needsCompaction = true;
    if (!m_inFrame) compact();
}

void Scheduler::objectDestroyed(Object* target, uint8_t registrations) {
    (void)registrations;
    // Both kinds are dropped whatever the flags say. The entries still hold the old pointer until
    // compaction, but dead ones are skipped before it is used.
    unscheduleAll(target);
}

void Scheduler::pauseTarget(Object* target) {
    if (auto it = m_byTarget.find(target); it != m_byTarget.end()) it->second->paused = true;
    if (auto it = m_updateByTarget.find(target); it != m_updateByTarget.end()) it->second->paused = true;
}

void Scheduler::resumeTarget(Object* target) {
    if (auto it = m_byTarget.find(target); it != m_byTarget.end()) it->second->paused = false;
    if (auto it = m_updateByTarget.find(target); it != m_updateByTarget.end()) it->second->paused = false;
}

bool Scheduler::isTargetPaused(Object* target) const {
    if (auto it = m_byTarget.find(target); it != m_byTarget.end()) return it->second->paused;
    if (auto it = m_updateByTarget.find(target); it != m_updateByTarget.end()) return it->second->paused;
    return false;
}

// Must run while no walk is in progress, since it frees and moves entries. Survivors are written
// back at out, which never passes the read position, so their order is kept.
void Scheduler::compact() {
    if (!m_needsCompaction) return;
    m_needsCompaction = false;
    for (Timer* t : m_graveyard) m_pools->timers.recycle(t);
    m_graveyard.clear();
    size_t out = 0;
    for (TargetEntry* e : m_targets) {
        if (!e->dead) {
            size_t keep = 0;
            for (Timer* t : e->timers) {
                if (t->removed)
                    m_pools->timers.recycle(t);
                else
                    e->timers[keep++] = t;
            }
            e->timers.resize(keep);
            if (e->timers.empty()) {
                // The map slot goes here because the entry was live. A dead entry is not looked up
                // in the map: its slot is already gone and may now belong to a newer entry for the
                // same target.
                m_byTarget.erase(e->target);
                e->dead = true;
            }
        } else {
            for (Timer* t : e->timers) m_pools->timers.recycle(t);
            e->timers.clear();
        }
        if (e->dead)
            m_pools->entries.recycle(e);
        else
            m_targets[out++] = e;
    }
    m_targets.resize(out);

    out = 0;
    for (UpdateEntry* u : m_updates) {
        if (u->dead)
            delete u;
        else
            m_updates[out++] = u;
    }
    m_updates.resize(out);
    // Moves updates appended during the frame into place; being stable, it turns priorities 0, 5
    // and a new 0 into 0, new 0, 5.
    std::stable_sort(m_updates.begin(), m_updates.end(),
                     [](const UpdateEntry* a, const UpdateEntry* b) { return a->priority < b->priority; });
}

void Scheduler::beginFrame() {
    if (m_inFrame) return;
    compact();
    m_inFrame = true;
    ++m_tickId;
}

void Scheduler::endFrame() {
    if (!m_inFrame) return;
    m_inFrame = false;
    compact();
}

void Scheduler::tickUpdates(double dt) {
    const bool own = !m_inFrame;
    if (own) beginFrame();
    const float fdt = static_cast<float>(dt);
    for (size_t i = 0; i < m_updates.size(); ++i) {
        UpdateEntry* u = m_updates[i];
        if (u->dead || u->paused || u->born == m_tickId) continue;
        if (u->node && !u->node->isRunning()) continue;
        Object* target = u->target;
        // Keeps the target alive while its own callback runs, even if that callback gives up the
        // last other reference.
        target->retain();
        u->fn(fdt);
        target->release();
    }
    if (own) endFrame();
}

void Scheduler::tickTimers(double dt) {
    const bool own = !m_inFrame;
    if (own) beginFrame();
    // Entries appended during the walk are seen too, but their timers carry this frame's mark.
    for (size_t i = 0; i < m_targets.size(); ++i) {
        TargetEntry* e = m_targets[i];
        if (e->dead || e->paused) continue;
        if (e->node && !e->node->isRunning()) continue;
        for (size_t j = 0; j < e->timers.size(); ++j) {
            Timer* t = e->timers[j];
            if (t->removed || t->born == m_tickId) continue;
            t->sum += dt;
            // With delay 2 and interval 0.5 the first firing waits for a sum of 2 and the later
            // ones for 0.5.
            const double threshold = (t->fired == 0 && t->delay > 0) ? t->delay : t->interval;
            if (t->sum + kTolerance < threshold) continue;
            // With interval 0.5 and frames of 0.3 the sums are 0.3 and 0.6: the second frame
            // fires, passes 0.6 and drops the extra 0.1.
            const double elapsed = std::max(t->sum, static_cast<double>(t->interval));
            t->sum = 0;
            ++t->fired;
            // Repeat 0 ends after firing 1, repeat 2 after firing 3. The flag is set before the
            // call, so a callback that schedules its own finished timer again gets a fresh one at
            // the end of the list.
            if (t->repeat != kRepeatForever && t->fired > t->repeat) {
                t->removed = true;
                m_needsCompaction = true;
            }
            Object* target = e->target;
            target->retain();
            // The timer object stays allocated until compaction, so the callable outlives the call
            // even if it unschedules itself.
            if (t->invoke)
                t->invoke(target, t->member, static_cast<float>(elapsed));
            else
                t->fn(static_cast<float>(elapsed));
            target->release();
            if (e->dead) break;  // the target unscheduled everything or was destroyed
        }
    }
    if (own) endFrame();
}

}  // namespace engine
