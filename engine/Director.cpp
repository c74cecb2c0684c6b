/*
 * Maps between frame and design coordinates, owns the running and pending scenes, and steps the
 * engine one frame at a time. replaceScene only parks a retained scene; mainLoop swaps it in at
 * the start of a frame, then runs queued tasks, time-driven work, drawing and the release pool in
 * that order. Purge handlers sit in a sorted list apart from the frame loop. The application
 * object registers itself on construction so that it can be found globally.
 */
#include "engine/Director.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/MainQueue.h"
#include "engine/Scene.h"

namespace engine {

// ---- View

View* View::create(float frameWidth, float frameHeight) {
    auto* v = new View(frameWidth, frameHeight);
    v->autorelease();
    return v;
}

View::View(float frameWidth, float frameHeight) { setFrameSize(frameWidth, frameHeight); }

void View::setFrameSize(float width, float height) {
    // Written as negated comparisons so NaN is refused too; the previous frame size, scale and
    // offset then stay in force.
    if (!(width > 0) || !(height > 0)) {
        ENGINE_ASSERT(width > 0 && height > 0);
        return;
    }
    m_frame = Size(width, height);
    // A 1920 × 1080 frame gives min(2, 1.6875) = 1.6875. The design area is then 1620 × 1080
    // pixels, with offset (150, 0).
    m_scale = std::min(width / kDesignWidth, height / kDesignHeight);
    m_offset = Point((width - kDesignWidth * m_scale) / 2, (height - kDesignHeight * m_scale) / 2);
}

Rect View::getViewport() const { return Rect(m_offset.x, m_offset.y, kDesignWidth * m_scale, kDesignHeight * m_scale); }

Point View::rawToDesign(const Point& raw) const {
    // Undoes the offset and scale, then flips y. With scale 1.6875 and offset (150, 0), raw (150,
    // 0) becomes design (0, 640), the top-left corner.
    return Point((raw.x - m_offset.x) / m_scale, kDesignHeight - (raw.y - m_offset.y) / m_scale);
}

Point View::designToRaw(const Point& design) const {
    return Point(m_offset.x + design.x * m_scale, m_offset.y + (kDesignHeight - design.y) * m_scale);
}

Rect View::designRectToPixels(const Rect& r) const {
    // Both spaces have a lower-left origin, so y is not flipped here as it is in designToRaw. The
    // same offset serves because the bars above and below are equal.
    return Rect(m_offset.x + r.origin.x * m_scale, m_offset.y + r.origin.y * m_scale, r.size.width * m_scale,
                r.size.height * m_scale);
}

// ---- Director

Director* Director::getInstance() {
    // Never destroyed: objects released during static destruction still reach their registries.
    static Director* instance = new Director();
    return instance;
}

Director::Director() {
    m_view = new View();
}

void Director::setView(View* view) {
    if (!view || view == m_view) return;
    // Retaining and installing the new view before releasing the old one means m_view never points
    // at a freed view.
    view->retain();
    View* old = m_view;
    m_view = view;
    if (old) old->release();
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0) m_interval = seconds;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        ENGINE_ASSERT(scene);
        return;
    }
    if (m_running || m_pending) {
        ENGINE_ASSERT(!m_running && !m_pending);
        replaceScene(scene);
        return;
    }
    scene->retain();
    // Set before onEnter, so code that runs on entry already finds this scene through
    // getRunningScene.
    m_running = scene;
    scene->onEnter();
    logSceneSwitch(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        ENGINE_ASSERT(scene);
        return;
    }
    // The pending slot already holds a reference to this scene; another retain would leak.
    if (scene == m_pending) return;
    scene->retain();
    Scene* earlier = m_pending;
    m_pending = scene;
    if (earlier) earlier->release();  // never entered
}

void Director::applyPendingScene() {
    if (!m_pending) return;
    Scene* next = m_pending;
    // Cleared before any scene callback, so a replaceScene called from onExit or onEnter stays
    // queued for the next frame. The slot's reference passes to next and then to m_running.
    m_pending = nullptr;
    if (Scene* old = m_running) {
        // Replacing the running scene with itself only drops the extra reference; the scene
        // neither exits nor enters again.
        if (old == next) {
            next->release();
            return;
        }
        old->onExit();
        old->cleanup();
        // Cleared before the release, so destructors run by it do not find a dying scene as the
        // running one.
        m_running = nullptr;
        old->release();
    }
    m_running = next;
    next->onEnter();
    logSceneSwitch(next);
}

std::string className(const Object* object) {
    if (!object) return "null";
    const char* mangled = typeid(*object).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // __cxa_demangle allocates its result with malloc, so the caller frees it, after the copy into
    // name. On failure the pointer is null, which free accepts.
    std::free(demangled);
    return name;
}

void Director::logSceneSwitch(Scene* scene) {
    Node* first = scene->childAt(0);
    if (first)
        log("scene: %s", className(first).c_str());
    else
        log("scene: %s (empty)", className(scene).c_str());
}

void Director::shutdown() {
    // A pending scene was never entered, so it is released without onExit or cleanup.
    if (m_pending) {
        m_pending->release();
        m_pending = nullptr;
    }
    if (Scene* old = m_running) {
        old->onExit();
        old->cleanup();
        m_running = nullptr;
        old->release();
    }
    AutoreleasePool::drainAll();
}

int Director::addPurgeHandler(int order, std::function<void()> handler) {
    int id = m_nextPurgeId++;
    PurgeHandler h{id, order, std::move(handler)};
    // upper_bound places a new handler after those of equal order, so ties run in registration
    // order: adding 20 to 10, 20, 30 puts it just before 30.
    auto pos = std::upper_bound(m_purgeHandlers.begin(), m_purgeHandlers.end(), order,
                                [](int o, const PurgeHandler& p) { return o < p.order; });
    m_purgeHandlers.insert(pos, std::move(h));
    return id;
}

void Director::removePurgeHandler(int id) {
    m_purgeHandlers.erase(std::remove_if(m_purgeHandlers.begin(), m_purgeHandlers.end(),
                                         [id](const PurgeHandler& h) { return h.id == id; }),
                          m_purgeHandlers.end());
}

void Director::purgeCachedData() {
    // Iterates over a copy so that a handler may add or remove purge handlers without upsetting
    // the loop. Such changes count from the next purge.
    const std::vector<PurgeHandler> handlers = m_purgeHandlers;
    for (const PurgeHandler& h : handlers)
        if (h.fn) h.fn();
}

void Director::performInMainThread(std::function<void()> task) { MainQueue::post(std::move(task)); }

void Director::mainLoop(double dt) {
    // Files added or removed since the last frame are seen from here on; lookups until the next
    // frame answer from memory. Read while animation is stopped too, so they never go stale.
    FileUtils::getInstance()->beginFrame();
    // While stopped, the clock, the task queue and a pending scene all wait as well.
    if (!m_animating) return;
    // A negative, NaN or infinite step becomes 0: the frame still runs, but time stands still.
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
    ++m_frameCount;
    // Done before the queue is drained, so this frame's tasks already see the new scene.
    applyPendingScene();
    // Checked first so an idle frame allocates nothing; a task posted meanwhile runs next frame.
    if (MainQueue::pending() != 0) MainQueue::drain();
    // The clock takes the unscaled step and moves even while paused. With dt 0.042 and time scale
    // 2, it gains 0.042 while timers and actions gain 0.084.
    Clock::advance(dt);
    if (!m_paused) {
        const double scaled = dt * static_cast<double>(m_scheduler.getTimeScale());
        // One scheduler frame around the actions too, so a timer made in an action callback
        // counts from the next frame like one made in a timer callback.
        m_scheduler.beginFrame();
        m_actions.update(scaled);
        m_scheduler.tickUpdates(scaled);
        m_scheduler.tickTimers(scaled);
        m_scheduler.endFrame();
    }
    redraw();
    // Drained last, so objects autoreleased during the frame live through the redraw.
    AutoreleasePool::drain();
}

void Director::redraw() {
    m_recorder.begin(m_view->getScale(), m_view->getOffset());
    if (m_running) m_running->visit(m_recorder);
}

void Director::reset() {
    FileUtils::getInstance()->endFrames();
    // Scenes exit before the scheduler, actions and dispatchers are emptied, so onExit and cleanup
    // still find their registrations there.
    shutdown();
    m_scheduler.unscheduleEverything();
    m_actions.removeAllActions();
    m_touches.reset();
    m_keypad.removeAllHandlers();
    AutoreleasePool::drainAll();
    // Objects freed by the drain may have left registrations behind only if they leaked; drop all.
    m_scheduler.unscheduleEverything();
    m_actions.removeAllActions();
    m_actions.update(0);  // compacts
    m_recorder.begin();
    m_view->setFrameSize(kDesignWidth, kDesignHeight);
    m_interval = 0.042;
    m_scheduler.setTimeScale(1.f);
    m_animating = true;
    m_paused = false;
    m_ended = false;
    m_displayStats = false;
    m_projectionCalls = 0;
    m_frameCount = 0;
}

// ---- Application

namespace {
Application* g_application = nullptr;
int g_language = 1;
}  // namespace

Application::Application() { g_application = this; }

Application::~Application() {
    // Only the registered object clears the pointer, so destroying an earlier application leaves a
    // later one in place.
    if (g_application == this) g_application = nullptr;
}

Application* Application::getInstance() { return g_application; }

int Application::currentLanguage() { return g_language; }

void Application::setCurrentLanguage(int language) { g_language = language; }

}  // namespace engine
