#pragma once
// Actions: timed changes of a node, run by the ActionManager.
//
// runAction captures the start values at once and steps first in the next frame. An interval
// action of duration d uses t = min(1, elapsed / d) (1 when d = 0); its last step is exactly t = 1,
// so it lands exactly on its end value, and it is then removed. Sequences and repeats carry the
// time left over by a finished member into the next one within the same frame.
#include <functional>
#include <initializer_list>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Object.h"

namespace engine {

class Node;
class Animation;

inline constexpr int kActionTagInvalid = -1;

class Action : public Object {
public:
    Action() = default;
    ~Action() override = default;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual bool isDone() const { return true; }
    // One frame of dt seconds.
    virtual void step(float dt) { (void)dt; }
    // t in [0, 1].
    virtual void update(float t) { (void)t; }

    Node* getTarget() const { return m_target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = kActionTagInvalid;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float d) { m_duration = d; }
    // A new action doing the opposite (By actions, sequences of them); null when there is none.
    virtual FiniteTimeAction* reverse() const { return nullptr; }
    // Advances by dt seconds and returns the part of dt left over once the action is done
    // (0 while it runs).
    virtual double stepTime(double dt);

protected:
    float m_duration = 0.f;
};

// Base of timed actions; subclasses implement update(t) (and startWithTarget to capture start
// values, stop to clean up).
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float d);
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override { stepTime(dt); }
    double stepTime(double dt) override;
    double getElapsed() const { return m_elapsed; }

protected:
    double m_elapsed = 0;
    bool m_stepped = false;
};

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return m_done; }
    void step(float dt) override { stepTime(dt); }
    double stepTime(double dt) override;

protected:
    bool m_done = false;
};

// ---- instant actions
class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
};
class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
};
class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flip);
    void update(float t) override;

private:
    bool m_flip = false;
};
class FlipY : public ActionInstant {
public:
    static FlipY* create(bool flip);
    void update(float t) override;

private:
    bool m_flip = false;
};
class Place : public ActionInstant {
public:
    static Place* create(const Point& p);
    void update(float t) override;

private:
    Point m_point;
};
// Calls fn(target); data travel in the capture. The target may remove itself in it.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void(Node*)> fn);
    void update(float t) override;

private:
    std::function<void(Node*)> m_fn;
};
// Removes the target from its parent (with cleanup by default).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;

private:
    bool m_cleanup = true;
};

// ---- interval actions
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float d);
    FiniteTimeAction* reverse() const override { return create(m_duration); }
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float d, const Point& p);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Point m_start, m_end;
};
// start + delta·t
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float d, const Point& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override { return create(m_duration, -m_delta); }

protected:
    Point m_start, m_delta;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float d, float s);
    static ScaleTo* create(float d, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_startX = 1, m_startY = 1, m_endX = 1, m_endY = 1;
};
// Only the x scale (bars that fill).
class ScaleXTo : public ActionInterval {
public:
    static ScaleXTo* create(float d, float sx);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_start = 1, m_end = 1;
};
// Multiplies the scale by the factors.
class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float d, float f);
    static ScaleBy* create(float d, float fx, float fy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override { return create(m_duration, 1.f / m_fx, 1.f / m_fy); }

protected:
    float m_startX = 1, m_startY = 1, m_fx = 1, m_fy = 1;
};

// Linear from the current rotation to the given one (no shortest-path folding).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float d, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_start = 0, m_end = 0;
};
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float d, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override { return create(m_duration, -m_delta); }

protected:
    float m_start = 0, m_delta = 0;
};

// Opacity 255·t.
class FadeIn : public ActionInterval {
public:
    static FadeIn* create(float d);
    void update(float t) override;
    FiniteTimeAction* reverse() const override;
};
// Opacity 255·(1 − t).
class FadeOut : public ActionInterval {
public:
    static FadeOut* create(float d);
    void update(float t) override;
    FiniteTimeAction* reverse() const override { return FadeIn::create(m_duration); }
};
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float d, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t m_start = 255, m_end = 255;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float d, uint8_t r, uint8_t g, uint8_t b);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Color3B m_start, m_end;
};
class TintBy : public ActionInterval {
public:
    static TintBy* create(float d, int dr, int dg, int db);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override { return create(m_duration, -m_dr, -m_dg, -m_db); }

protected:
    Color3B m_start;
    int m_dr = 0, m_dg = 0, m_db = 0;
};

// Shows frame floor(elapsed / delay), clamped to the last, on a target that implements
// AnimationFrameTarget; ends on the last frame.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;
    Animation* getAnimation() const { return m_animation; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Animation* m_animation = nullptr;
    long m_shown = -1;
};

// ---- composites
// Time-driven composites: update(t) moves forward to t·duration.
class CompositeAction : public ActionInterval {
public:
    bool isDone() const override { return m_finished; }
    double stepTime(double dt) override;
    void update(float t) override;

protected:
    // Advances the members by dt; returns the leftover once finished.
    virtual double advance(double dt) = 0;
    bool m_finished = false;
};

class Sequence : public CompositeAction {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions) {
        return create(std::vector<FiniteTimeAction*>(actions));
    }
    static Sequence* createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b) { return create({a, b}); }
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    FiniteTimeAction* reverse() const override;
    size_t memberCount() const { return m_actions.size(); }

protected:
    double advance(double dt) override;
    std::vector<FiniteTimeAction*> m_actions;
    size_t m_current = 0;
    bool m_currentStarted = false;
};

// Runs its members together; lasts as long as the longest.
class Spawn : public CompositeAction {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions) {
        return create(std::vector<FiniteTimeAction*>(actions));
    }
    static Spawn* createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b) { return create({a, b}); }
    ~Spawn() override;
    void startWithTarget(Node* target) override;
    void stop() override;

protected:
    double advance(double dt) override;
    std::vector<FiniteTimeAction*> m_actions;
    std::vector<bool> m_done;
};

// Runs the inner action `times` times; a zero-length round runs at most once per frame.
class Repeat : public CompositeAction {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    FiniteTimeAction* getInnerAction() const { return m_inner; }

protected:
    double advance(double dt) override;
    FiniteTimeAction* m_inner = nullptr;
    unsigned m_times = 1;
    unsigned m_rounds = 0;
    bool m_innerRunning = false;
};

class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    FiniteTimeAction* getInnerAction() const { return m_inner; }

private:
    FiniteTimeAction* m_inner = nullptr;
};

// Wraps an interval action and distorts its time.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    bool initWithAction(ActionInterval* inner);
    void startWithTarget(Node* target) override;
    void stop() override;
    ActionInterval* getInnerAction() const { return m_inner; }

protected:
    ActionInterval* m_inner = nullptr;
};

// 0 and 1 at the ends; 0.5·2^(10(2t−1)) below 0.5, else 0.5·(2 − 2^(−10(2t−1))).
class EaseExponentialInOut : public ActionEase {
public:
    static EaseExponentialInOut* create(ActionInterval* inner);
    static float ease(float t);
    void update(float t) override;
};

// ---- the manager
class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, Node* target) const;
    size_t numberOfRunningActionsInTarget(Node* target) const;

    // Pauses the target's current actions; actions started later run.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    // Pauses and returns every target that has running actions.
    std::vector<Node*> pauseAllRunningActions();
    void resumeTargets(const std::vector<Node*>& targets);

    // One frame with an already scaled dt.
    void update(double dt);

    // Called by Node's destructor.
    void targetDestroyed(Node* target);

private:
    // All actions sit in one contiguous array, grouped by target: groups in the order of their
    // target's first running action, actions within a group in the order run. The group number
    // lives in the node, so finding a target's actions is a binary search, and a frame walks the
    // array front to back with no lookups.
    struct Slot {
        Node* target;    // null once the group was dropped (all stopped, or the target destroyed)
        Action* action;  // null once removed
        uint32_t group;
        bool paused;
    };
    // The target's slots: [first, last) in m_slots.
    std::pair<size_t, size_t> groupRange(uint32_t group) const;
    uint32_t groupOf(Node* target);
    void insertSlot(const Slot& slot);
    // Takes the first of the target's actions that `match` accepts out of the manager, stopping it.
    template <class Match>
    void removeFirst(Node* target, Match match);
    // Calls fn(slot) for each slot of the target's current group (pending ones included).
    template <class Fn>
    void forEachSlot(Node* target, Fn fn);
    template <class Fn>
    void forEachSlot(Node* target, Fn fn) const;
    // Detaches the group from its node and marks its slots dropped.
    void dropGroup(Node* target, bool stop);
    void compact();

    std::vector<Slot> m_slots;    // sorted by group
    std::vector<Slot> m_pending;  // run during an update: merged when it ends (they first step next frame)
    std::vector<Slot> m_merge;    // merge buffer, kept for its capacity
    uint32_t m_nextGroup = 1;
    int m_deferInserts = 0;
    bool m_ticking = false;
    bool m_needsCompaction = false;
};

}  // namespace engine
