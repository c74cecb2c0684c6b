#pragma once
// The view, the director with its frame loop, and the application base.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/DrawRecorder.h"
#include "engine/Geometry.h"
#include "engine/Object.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"

namespace engine {

class Scene;

inline constexpr float kDesignWidth = 960.f;
inline constexpr float kDesignHeight = 640.f;

// The headless GL view. The design resolution (960 × 640) is shown whole in the frame: scale
// s = min(fw / 960, fh / 640) on both axes, centred with offsets ((fw − 960s) / 2, (fh − 640s) / 2).
// Raw points have a top-left origin, y down: design x = (rx − ox) / s, y = 640 − (ry − oy) / s.
class View : public Object {
public:
    static View* create(float frameWidth = kDesignWidth, float frameHeight = kDesignHeight);
    View(float frameWidth = kDesignWidth, float frameHeight = kDesignHeight);

    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return m_frame; }
    Size getDesignResolutionSize() const { return Size(kDesignWidth, kDesignHeight); }
    float getScale() const { return m_scale; }
    float getScaleX() const { return m_scale; }
    float getScaleY() const { return m_scale; }
    const Point& getOffset() const { return m_offset; }
    // The part of the frame that shows the design area, in frame pixels (lower-left origin).
    Rect getViewport() const;
    Size getVisibleSize() const { return getDesignResolutionSize(); }
    Point getVisibleOrigin() const { return Point(); }

    Point rawToDesign(const Point& raw) const;
    Point designToRaw(const Point& design) const;
    // Frame pixels (lower-left origin) of a design rectangle.
    Rect designRectToPixels(const Rect& r) const;

    // Flushes drawing before the application goes to the background; counts calls.
    void finishPendingWork() { ++m_finishCalls; }
    int finishPendingWorkCount() const { return m_finishCalls; }

private:
    Size m_frame;
    float m_scale = 1.f;
    Point m_offset;
    int m_finishCalls = 0;
};

class Director {
public:
    static Director* getInstance();

    void setView(View* view);
    View* getView() const { return m_view; }
    Size getWinSize() const { return Size(kDesignWidth, kDesignHeight); }
    Size getVisibleSize() const { return getWinSize(); }
    Point getVisibleOrigin() const { return Point(); }
    float getContentScaleFactor() const { return 1.f; }
    // Short forms.
    Size winSize() const { return getWinSize(); }
    float contentScaleFactor() const { return getContentScaleFactor(); }
    // Recorded no-ops.
    void setProjection2D() { ++m_projectionCalls; }
    int projection2DCount() const { return m_projectionCalls; }
    void setDisplayStats(bool on) { m_displayStats = on; }
    bool isDisplayStats() const { return m_displayStats; }

    // Seconds per frame the host steps at (0.042 by default).
    double getAnimationInterval() const { return m_interval; }
    void setAnimationInterval(double seconds);
    // While stopped, mainLoop does nothing.
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }
    // While paused, no actions, updates or timers run.
    void pause() { m_paused = true; }
    void resume() { m_paused = false; }
    bool isPaused() const { return m_paused; }
    // Scales the dt of actions, updates and timers.
    void setTimeScale(float scale) { m_scheduler.setTimeScale(scale); }
    float getTimeScale() const { return m_scheduler.getTimeScale(); }

    // With no scene running, enters the scene at once; otherwise raises the assertion box and
    // acts as replaceScene.
    void runWithScene(Scene* scene);
    // Takes effect at the start of the next frame: the old scene exits, is cleaned up and released,
    // then the new one enters. The last of several calls in one frame wins.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return m_running; }
    Scene* getPendingScene() const { return m_pending; }
    Scene* runningScene() const { return m_running; }

    // Asks the host to quit after this frame.
    void end() { m_ended = true; }
    bool hasEnded() const { return m_ended; }
    // Exits and releases the scenes and drains the pool (host shut-down).
    void shutdown();

    // Drops unused cached data: each registered purge handler, in ascending order.
    void purgeCachedData();
    // Returns an id for removePurgeHandler.
    int addPurgeHandler(int order, std::function<void()> handler);
    void removePurgeHandler(int id);

    // Thread-safe: runs the task on the main thread in a later frame.
    static void performInMainThread(std::function<void()> task);

    // One frame: (1) apply a pending scene, (2) drain the main-thread queue, (3) advance the clock
    // by dt, (4) unless paused, tick actions, updates and timers with dt × time scale, (5) record
    // draws, (6) drain the release pool.
    void mainLoop(double dt);
    unsigned long getFrameCount() const { return m_frameCount; }
    unsigned long frameCount() const { return m_frameCount; }

    Scheduler* getScheduler() { return &m_scheduler; }
    ActionManager* getActionManager() { return &m_actions; }
    TouchDispatcher* getTouchDispatcher() { return &m_touches; }
    KeypadDispatcher* getKeypadDispatcher() { return &m_keypad; }

    // Draw records of the last frame.
    const std::vector<DrawRecord>& drawRecords() const { return m_recorder.records(); }
    // Records the running scene now.
    void redraw();

    // Back to a fresh state (tests): scenes exited and released, timers, actions, handlers and
    // touches dropped, pool drained, counters, interval, time scale and flags reset, view frame
    // 960 × 640. Purge handlers stay.
    void reset();

private:
    Director();
    void applyPendingScene();
    void logSceneSwitch(Scene* scene);

    Scheduler m_scheduler;
    ActionManager m_actions;
    TouchDispatcher m_touches;
    KeypadDispatcher m_keypad;
    DrawRecorder m_recorder;
    View* m_view = nullptr;
    Scene* m_running = nullptr;
    Scene* m_pending = nullptr;
    double m_interval = 0.042;
    bool m_animating = true;
    bool m_paused = false;
    bool m_ended = false;
    bool m_displayStats = false;
    int m_projectionCalls = 0;
    unsigned long m_frameCount = 0;
    struct PurgeHandler {
        int id;
        int order;
        std::function<void()> fn;
    };
    std::vector<PurgeHandler> m_purgeHandlers;
    int m_nextPurgeId = 1;
};

// The application object the host runs.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    // The live application, or null.
    static Application* getInstance();

    // Called once by the host after the view exists; false makes the host quit.
    virtual bool didFinishLaunching() = 0;
    virtual void didEnterBackground() {}
    virtual void willEnterForeground() {}

    // 1 Chinese (default), 0 English.
    static int currentLanguage();
    static void setCurrentLanguage(int language);
};

// Demangled dynamic class name of an object ("engine::Scene", "HometownLayer").
std::string className(const Object* object);

}  // namespace engine
