/*
 * Changes a node's position, scale, colour and the like, over time or at once. startWithTarget()
 * captures the node's present values, stepTime() turns the frame's time into a fraction for
 * update(), which sets the node, and stop() clears the target. stepTime() returns the time it did
 * not use, which Sequence and the repeats pass on to the next member or round. A null m_target
 * means stopped; composites check it after stepping a member, since a member may stop the whole
 * action from inside. Actions come out of create() autoreleased, and wrappers retain the ones they
 * hold.
 */
#include "engine/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/Animation.h"
#include "engine/Node.h"

namespace engine {

namespace {
constexpr double kTolerance = 1e-6;

template <class T>
T* autoreleased(T* a) {
    a->autorelease();
    return a;
}

// Returns b itself at the end, because a + (b - a) can miss it by a rounding error.
float lerp(float a, float b, float t) { return t >= 1.f ? b : a + (b - a) * t; }

// Clamps before narrowing: TintBy can compute 270, which becomes 255 here, where a bare cast would
// wrap to 14.
uint8_t clampByte(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }
}  // namespace

// ---- bases

void Action::startWithTarget(Node* target) {
    m_target = target;
    m_originalTarget = target;
}

void Action::stop() { m_target = nullptr; }

double FiniteTimeAction::stepTime(double dt) {
    step(static_cast<float>(dt));
    return 0;
}

bool ActionInterval::initWithDuration(float d) {
    m_duration = std::max(0.f, d);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0;
    m_stepped = false;
}

// An action of zero length is not done before its first step; otherwise a caller testing isDone()
// first would drop it without setting its end value. The tolerance lets a sum of frame times that
// falls a hair short still count as the end.
bool ActionInterval::isDone() const { return m_stepped && m_elapsed + kTolerance >= m_duration; }

double ActionInterval::stepTime(double dt) {
    m_stepped = true;
    m_elapsed += dt;
    const bool done = m_elapsed + kTolerance >= m_duration;
    // With a length of zero `done` is already true, so the division is not reached. Example:
    // length 0.5, elapsed 0.4 and dt 0.2 give 0.6, hence t = 1 and 0.1 returned for the next
    // action.
    const float t = done ? 1.f : static_cast<float>(std::min(1.0, m_elapsed / m_duration));
    update(t);
    return done ? std::max(0.0, m_elapsed - m_duration) : 0.0;
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
}

// Takes no time: the whole dt is handed back, so a sequence goes on to its next member in the same
// step.
double ActionInstant::stepTime(double dt) {
    m_done = true;
    update(1.f);
    return dt;
}

// ---- instant actions

Show* Show::create() { return autoreleased(new Show()); }
void Show::update(float) {
    if (m_target) m_target->setVisible(true);
}
Hide* Hide::create() { return autoreleased(new Hide()); }
void Hide::update(float) {
    if (m_target) m_target->setVisible(false);
}
FlipX* FlipX::create(bool flip) {
    auto* a = new FlipX();
    a->m_flip = flip;
    return autoreleased(a);
}
void FlipX::update(float) {
    if (m_target) m_target->setFlipX(m_flip);
}
FlipY* FlipY::create(bool flip) {
    auto* a = new FlipY();
    a->m_flip = flip;
    return autoreleased(a);
}
void FlipY::update(float) {
    if (m_target) m_target->setFlipY(m_flip);
}
Place* Place::create(const Point& p) {
    auto* a = new Place();
    a->m_point = p;
    return autoreleased(a);
}
void Place::update(float) {
    if (m_target) m_target->setPosition(m_point);
}
CallFunc* CallFunc::create(std::function<void(Node*)> fn) {
    auto* a = new CallFunc();
    a->m_fn = std::move(fn);
    return autoreleased(a);
}
void CallFunc::update(float) {
    if (!m_fn || !m_target) return;
    // The callable may stop this action (and drop the last other reference to it).
    Ref<Action> keep(this);
    auto fn = m_fn;
    fn(m_target);
}
RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = new RemoveSelf();
    a->m_cleanup = cleanup;
    return autoreleased(a);
}
void RemoveSelf::update(float) {
    if (!m_target) return;
    Ref<Action> keep(this);
    m_target->removeFromParentAndCleanup(m_cleanup);
}

// ---- interval actions

DelayTime* DelayTime::create(float d) {
    auto* a = new DelayTime();
    a->initWithDuration(d);
    return autoreleased(a);
}

MoveTo* MoveTo::create(float d, const Point& p) {
    auto* a = new MoveTo();
    a->initWithDuration(d);
    a->m_end = p;
    return autoreleased(a);
}
// The start is read when the action begins, not in create(), so a move that follows another sets
// out from where that one ended.
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}
void MoveTo::update(float t) {
    if (m_target) m_target->setPosition(Point(lerp(m_start.x, m_end.x, t), lerp(m_start.y, m_end.y, t)));
}

MoveBy* MoveBy::create(float d, const Point& delta) {
    auto* a = new MoveBy();
    a->initWithDuration(d);
    a->m_delta = delta;
    return autoreleased(a);
}
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}
// Works from the saved start and overwrites the position: from (10, 0) with a delta of (100, 0), t
// = 0.25 gives (35, 0). Two such moves running on one node therefore do not add up; the one
// stepped last wins.
void MoveBy::update(float t) {
    if (m_target) m_target->setPosition(m_start + m_delta * t);
}

ScaleTo* ScaleTo::create(float d, float s) { return create(d, s, s); }
ScaleTo* ScaleTo::create(float d, float sx, float sy) {
    auto* a = new ScaleTo();
    a->initWithDuration(d);
    a->m_endX = sx;
    a->m_endY = sy;
    return autoreleased(a);
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (!m_target) return;
    m_target->setScaleX(lerp(m_startX, m_endX, t));
    m_target->setScaleY(lerp(m_startY, m_endY, t));
}

ScaleXTo* ScaleXTo::create(float d, float sx) {
    auto* a = new ScaleXTo();
    a->initWithDuration(d);
    a->m_end = sx;
    return autoreleased(a);
}
void ScaleXTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getScaleX();
}
void ScaleXTo::update(float t) {
    if (m_target) m_target->setScaleX(lerp(m_start, m_end, t));
}

ScaleBy* ScaleBy::create(float d, float f) { return create(d, f, f); }
ScaleBy* ScaleBy::create(float d, float fx, float fy) {
    auto* a = new ScaleBy();
    a->initWithDuration(d);
    a->m_fx = fx;
    a->m_fy = fy;
    return autoreleased(a);
}
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}
// The factor applies to the scale at the start, so 0.5 with a factor of 2 ends at 1.
void ScaleBy::update(float t) {
    if (!m_target) return;
    m_target->setScaleX(lerp(m_startX, m_startX * m_fx, t));
    m_target->setScaleY(lerp(m_startY, m_startY * m_fy, t));
}

RotateTo* RotateTo::create(float d, float degrees) {
    auto* a = new RotateTo();
    a->initWithDuration(d);
    a->m_end = degrees;
    return autoreleased(a);
}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}
// Interpolates the plain numbers and does not look for the shorter way round: 350 to 10 passes
// through 180.
void RotateTo::update(float t) {
    if (m_target) m_target->setRotation(lerp(m_start, m_end, t));
}

RotateBy* RotateBy::create(float d, float degrees) {
    auto* a = new RotateBy();
    a->initWithDuration(d);
    a->m_delta = degrees;
    return autoreleased(a);
}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}
void RotateBy::update(float t) {
    if (m_target) m_target->setRotation(m_start + m_delta * t);
}

FadeIn* FadeIn::create(float d) {
    auto* a = new FadeIn();
    a->initWithDuration(d);
    return autoreleased(a);
}
// Starts from 0 whatever the opacity was, unlike FadeTo; halfway it sets 127.5 rounded to 128.
void FadeIn::update(float t) {
    if (m_target) m_target->setOpacity(clampByte(255.f * t));
}
FiniteTimeAction* FadeIn::reverse() const { return FadeOut::create(m_duration); }

FadeOut* FadeOut::create(float d) {
    auto* a = new FadeOut();
    a->initWithDuration(d);
    return autoreleased(a);
}
void FadeOut::update(float t) {
    if (m_target) m_target->setOpacity(clampByte(255.f * (1.f - t)));
}

FadeTo* FadeTo::create(float d, uint8_t opacity) {
    auto* a = new FadeTo();
    a->initWithDuration(d);
    a->m_end = opacity;
    return autoreleased(a);
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getOpacity();
}
void FadeTo::update(float t) {
    if (m_target) m_target->setOpacity(clampByte(lerp(m_start, m_end, t)));
}

TintTo* TintTo::create(float d, uint8_t r, uint8_t g, uint8_t b) {
    auto* a = new TintTo();
    a->initWithDuration(d);
    a->m_end = Color3B{r, g, b};
    return autoreleased(a);
}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getColor();
}
void TintTo::update(float t) {
    if (!m_target) return;
    m_target->setColor(Color3B{clampByte(lerp(m_start.r, m_end.r, t)), clampByte(lerp(m_start.g, m_end.g, t)),
                               clampByte(lerp(m_start.b, m_end.b, t))});
}

TintBy* TintBy::create(float d, int dr, int dg, int db) {
    auto* a = new TintBy();
    a->initWithDuration(d);
    a->m_dr = dr;
    a->m_dg = dg;
    a->m_db = db;
    return autoreleased(a);
}
void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getColor();
}
void TintBy::update(float t) {
    if (!m_target) return;
    m_target->setColor(Color3B{clampByte(m_start.r + m_dr * t), clampByte(m_start.g + m_dg * t),
                               clampByte(m_start.b + m_db * t)});
}

// A null animation gives an action of zero length that shows nothing. The length is read once
// here, so later changes to the animation do not alter it.
Animate* Animate::create(Animation* animation) {
    auto* a = new Animate();
    if (animation) animation->retain();
    a->m_animation = animation;
    a->initWithDuration(animation ? animation->getDuration() : 0.f);
    return autoreleased(a);
}
Animate::~Animate() {
    if (m_animation) m_animation->release();
}
void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_shown = -1;
}
void Animate::update(float t) {
    if (!m_target || !m_animation || m_animation->frameCount() == 0) return;
    const long n = static_cast<long>(m_animation->frameCount());
    // The tolerance makes up for t being a float: 0.7f times 10 frames is 6.9999999, which must
    // give frame 7, not 6. At t = 1 the formula would give n, one past the last frame.
    long index = t >= 1.f ? n - 1 : static_cast<long>(std::floor(static_cast<double>(t) * n + kTolerance));
    index = std::clamp(index, 0L, n - 1);
    if (index == m_shown) return;
    m_shown = index;
    if (auto* shower = dynamic_cast<AnimationFrameTarget*>(m_target))
        shower->showAnimationFrame(m_animation->frameAt(static_cast<size_t>(index)));
}

// ---- composites

double CompositeAction::stepTime(double dt) {
    m_stepped = true;
    // Updated before advance(), because Spawn works out its unused time from m_elapsed.
    m_elapsed += dt;
    return advance(dt);
}

// Used when an ease drives the composite by fraction: the fraction becomes an amount of time to
// advance. With a length of 2, 0.5 elapsed and t = 0.5, the goal is 1 and the step 0.5. A fraction
// lower than the one before gives no step, so members are not run backwards.
void CompositeAction::update(float t) {
    const double goal = static_cast<double>(t) * m_duration;
    const double delta = std::max(0.0, goal - m_elapsed);
    m_stepped = true;
    m_elapsed = std::max(m_elapsed, goal);
    // At the end the members are advanced even with no time left, and by the tolerance more, so
    // that rounding does not leave the last one unfinished or an instant action at the end
    // unplayed.
    if (delta > 0 || (t >= 1.f && !m_finished)) advance(t >= 1.f ? delta + kTolerance : delta);
}

namespace {
template <class A>
void retainAll(std::vector<A*>& out, const std::vector<FiniteTimeAction*>& in) {
    // Null entries are left out, so the composites need no null checks later. The destructors give
    // back the references taken here.
    for (FiniteTimeAction* a : in) {
        if (!a) continue;
        a->retain();
        out.push_back(a);
    }
}
}  // namespace

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    retainAll(s->m_actions, actions);
    float d = 0;
    for (FiniteTimeAction* a : s->m_actions) d += a->getDuration();
    s->initWithDuration(d);
    return autoreleased(s);
}
Sequence::~Sequence() {
    for (FiniteTimeAction* a : m_actions) a->release();
}
void Sequence::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
    m_finished = false;
    // The first member captures its start values now; later ones when they are reached.
    if (!m_actions.empty()) {
        m_actions[0]->startWithTarget(target);
        m_currentStarted = true;
    }
}
// Only the member in progress needs stopping: earlier ones were stopped in advance() and later
// ones have not started.
void Sequence::stop() {
    if (m_current < m_actions.size() && m_currentStarted) m_actions[m_current]->stop();
    m_currentStarted = false;
    CompositeAction::stop();
}
// Feeds each member's unused time to the next. With members of 0.3 and 0.5 and dt = 0.4, the first
// returns 0.1, and the second is started and stepped by 0.1 at once. The result is the time left
// after the last member.
double Sequence::advance(double dt) {
    if (m_finished) return dt;
    Ref<Action> keep(this);
    Node* target = m_target;
    double remaining = dt;
    while (m_current < m_actions.size()) {
        FiniteTimeAction* a = m_actions[m_current];
        if (!m_currentStarted) {
            a->startWithTarget(target);
            m_currentStarted = true;
        }
        double left = a->stepTime(remaining);
        if (!m_target) return 0;  // stopped from inside the member
        if (!a->isDone()) return 0;
        a->stop();
        m_currentStarted = false;
        ++m_current;
        remaining = left;
    }
    m_finished = true;
    return remaining;
}
FiniteTimeAction* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn();
    retainAll(s->m_actions, actions);
    float d = 0;
    for (FiniteTimeAction* a : s->m_actions) d = std::max(d, a->getDuration());
    s->initWithDuration(d);
    return autoreleased(s);
}
Spawn::~Spawn() {
    for (FiniteTimeAction* a : m_actions) a->release();
}
void Spawn::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    m_finished = false;
    m_done.assign(m_actions.size(), false);
    for (FiniteTimeAction* a : m_actions) a->startWithTarget(target);
}
void Spawn::stop() {
    for (size_t i = 0; i < m_actions.size(); ++i)
        if (i < m_done.size() && !m_done[i]) m_actions[i]->stop();
    m_done.assign(m_actions.size(), true);
    CompositeAction::stop();
}
// Each unfinished member gets the full dt, and what it returns is ignored; the unused time comes
// from the spawn's own clock: 0.55 elapsed of a 0.5 length returns 0.05.
double Spawn::advance(double dt) {
    if (m_finished) return dt;
    Ref<Action> keep(this);
    bool all = true;
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (m_done[i]) continue;
        FiniteTimeAction* a = m_actions[i];
        a->stepTime(dt);
        if (!m_target) return 0;
        if (a->isDone()) {
            a->stop();
            m_done[i] = true;
        } else {
            all = false;
        }
    }
    if (!all) return 0;
    m_finished = true;
    return std::max(0.0, m_elapsed - m_duration);
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* r = new Repeat();
    if (action) action->retain();
    r->m_inner = action;
    r->m_times = times;
    r->initWithDuration(action ? action->getDuration() * static_cast<float>(times) : 0.f);
    return autoreleased(r);
}
Repeat::~Repeat() {
    if (m_inner) m_inner->release();
}
void Repeat::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    m_rounds = 0;
    // With no inner action or no rounds it is finished at once, so advance() hands dt back and
    // does not touch m_inner.
    m_finished = !m_inner || m_times == 0;
    m_innerRunning = false;
    if (!m_finished) {
        m_inner->startWithTarget(target);
        m_innerRunning = true;
    }
}
void Repeat::stop() {
    if (m_innerRunning && m_inner) m_inner->stop();
    m_innerRunning = false;
    CompositeAction::stop();
}
// With rounds of 0.2, three times and dt = 0.5, the first leaves 0.3, the second 0.1, and the
// third is stepped by 0.1 and goes on next frame.
double Repeat::advance(double dt) {
    if (m_finished) return dt;
    Ref<Action> keep(this);
    Node* target = m_target;
    double remaining = dt;
    // Bounds the rounds played in one step, should dt be huge against a tiny inner length.
    for (int guard = 0; guard < 100000; ++guard) {
        if (!m_innerRunning) {
            m_inner->startWithTarget(target);
            m_innerRunning = true;
        }
        double left = m_inner->stepTime(remaining);
        if (!m_target) return 0;
        if (!m_inner->isDone()) return 0;
        m_inner->stop();
        m_innerRunning = false;
        if (++m_rounds >= m_times) {
            m_finished = true;
            return left;
        }
        // The next round starts now, so it captures the values this one ended on.
        m_inner->startWithTarget(target);
        m_innerRunning = true;
        if (m_inner->getDuration() <= 0 || left <= 0) return 0;  // zero-length rounds: one per frame
        remaining = left;
    }
    return 0;
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    auto* r = new RepeatForever();
    if (action) action->retain();
    r->m_inner = action;
    return autoreleased(r);
}
RepeatForever::~RepeatForever() {
    if (m_inner) m_inner->release();
}
void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (m_inner) m_inner->startWithTarget(target);
}
void RepeatForever::stop() {
    if (m_inner && m_target) m_inner->stop();
    Action::stop();
}
void RepeatForever::step(float dt) {
    if (!m_inner || !m_target) return;
    Ref<Action> keep(this);
    Node* target = m_target;
    double remaining = dt;
    for (int guard = 0; guard < 100000; ++guard) {
        double left = m_inner->stepTime(remaining);
        if (!m_target) return;
        if (!m_inner->isDone()) return;
        m_inner->stop();
        // The new round captures the node as it now stands: a repeated MoveBy carries on from
        // where it got to, while a repeated MoveTo has nothing left to do from the second round
        // on.
        m_inner->startWithTarget(target);
        if (m_inner->getDuration() <= 0 || left <= 0) return;
        remaining = left;
    }
}

ActionEase::~ActionEase() {
    if (m_inner) m_inner->release();
}
// Fails on null before taking a reference, so create() can release the half-made object and return
// null, which callers must expect.
bool ActionEase::initWithAction(ActionInterval* inner) {
    if (!inner) return false;
    inner->retain();
    m_inner = inner;
    return initWithDuration(inner->getDuration());
}
void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}
void ActionEase::stop() {
    if (m_inner && m_target) m_inner->stop();
    ActionInterval::stop();
}

EaseExponentialInOut* EaseExponentialInOut::create(ActionInterval* inner) {
    auto* e = new EaseExponentialInOut();
    if (!e->initWithAction(inner)) {
        e->release();
        return nullptr;
    }
    return autoreleased(e);
}
// Slow at both ends, fast in the middle: t = 0.25 gives 0.5 * 2^-5 = 0.0156, 0.5 gives 0.5 and
// 0.75 gives 0.9844. The ends are set by hand because the formula yields about 0.0005 at t = 0,
// not 0.
float EaseExponentialInOut::ease(float t) {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    const float u = 2.f * t - 1.f;
    if (t < 0.5f) return 0.5f * std::pow(2.f, 10.f * u);
    return 0.5f * (2.f - std::pow(2.f, -10.f * u));
}
void EaseExponentialInOut::update(float t) {
    // Calls update() directly, past the inner action's stepTime(), so the clock of a plain inner
    // interval stays at zero and the ease's own clock decides when the run is over.
    if (m_inner) m_inner->update(ease(t));
}

}  // namespace engine
