#pragma once
// Touches and targeted touch dispatch.
//
// Handlers are offered a touch in ascending priority, then in order of registration (re-adding a
// handler counts as a new registration). A touch is claimed at began: began goes to each handler in
// order until one that swallows claims it; moved, ended and cancelled go only to the handlers that
// claimed that touch, in the same order. Each dispatch works on a snapshot: handlers removed during
// it are skipped, handlers added during it wait for the next touch. A handler that is a node which
// is not running gets nothing. The dispatcher keeps each handler object alive while calling it.
#include <unordered_map>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Object.h"

namespace engine {

class Touch : public Object {
public:
    explicit Touch(int id = 0) : m_id(id) {}
    int getID() const { return m_id; }

    // View (frame pixel) coordinates: top-left origin, y down.
    const Point& rawStart() const { return m_rawStart; }
    const Point& rawPrevious() const { return m_rawPrevious; }
    const Point& rawCurrent() const { return m_rawCurrent; }
    // Design coordinates, through the view's letterbox policy.
    Point getStartLocation() const;
    Point getPreviousLocation() const;
    Point getLocation() const;
    Point getDelta() const { return getLocation() - getPreviousLocation(); }

    // Sets only the current raw point.
    void setCurrentRaw(const Point& raw) { m_rawCurrent = raw; }
    // Starts a touch: start, previous and current become `raw`.
    void begin(const Point& raw) { m_rawStart = m_rawPrevious = m_rawCurrent = raw; }
    // Moves current to previous and stores the new point.
    void moveTo(const Point& raw) {
        m_rawPrevious = m_rawCurrent;
        m_rawCurrent = raw;
    }

private:
    int m_id;
    Point m_rawStart, m_rawPrevious, m_rawCurrent;
};

// A targeted touch handler. Destroying it removes its registration.
class TouchHandler {
public:
    virtual ~TouchHandler();
    // True claims the touch.
    virtual bool onTouchBegan(Touch* touch) {
        (void)touch;
        return false;
    }
    virtual void onTouchMoved(Touch* touch) { (void)touch; }
    virtual void onTouchEnded(Touch* touch) { (void)touch; }
    virtual void onTouchCancelled(Touch* touch) { (void)touch; }
};

class TouchDispatcher {
public:
    TouchDispatcher() = default;
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    void addTargetedHandler(TouchHandler* handler, int priority, bool swallowsTouches);
    void removeHandler(TouchHandler* handler);
    void removeAllHandlers();
    bool isRegistered(const TouchHandler* handler) const;
    // Priority of a registered handler (0 if not registered).
    int priorityOf(const TouchHandler* handler) const;
    size_t handlerCount() const { return m_handlers.size(); }

    // Input, in raw view coordinates. Began on an id that is still down cancels it for its
    // claimers, then starts it afresh.
    void touchBegan(int id, const Point& raw);
    void touchMoved(int id, const Point& raw);
    void touchEnded(int id, const Point& raw);
    void touchCancelled(int id, const Point& raw);
    // The touch with that id while it is down, else null.
    Touch* touchById(int id) const;
    // Handlers that claimed the touch, in order (tests).
    std::vector<TouchHandler*> claimersOf(int id) const;

    // Forgets every handler and touch (tests).
    void reset();

    // Called by TouchHandler's destructor.
    void handlerDestroyed(TouchHandler* handler);

private:
    struct Entry {
        TouchHandler* handler;
        int priority;
        bool swallows;
        unsigned long serial;
    };
    struct ActiveTouch {
        Ref<Touch> touch;
        std::vector<unsigned long> claimers;  // serials
    };
    enum class Phase { Moved, Ended, Cancelled };

    bool stillRegistered(TouchHandler* handler, unsigned long serial) const;
    bool call(TouchHandler* handler, Touch* touch, int phase);
    void dispatchToClaimers(int id, const Point& raw, Phase phase);

    std::vector<Entry> m_handlers;  // sorted by (priority, serial)
    std::unordered_map<const TouchHandler*, unsigned long> m_serialOf;
    std::unordered_map<int, ActiveTouch> m_touches;
    unsigned long m_nextSerial = 1;
};

// Receives the back key. Destroying it removes its registration.
class KeypadHandler {
public:
    virtual ~KeypadHandler();
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

class KeypadDispatcher {
public:
    void addHandler(KeypadHandler* handler);  // once; a second add is ignored
    void removeHandler(KeypadHandler* handler);
    void removeAllHandlers() { m_handlers.clear(); }
    bool isRegistered(const KeypadHandler* handler) const;
    size_t handlerCount() const { return m_handlers.size(); }
    // Calls keyBackClicked of each handler in registration order (snapshot).
    void dispatchBack();
    void dispatchMenu();

private:
    void dispatch(bool back);
    std::vector<KeypadHandler*> m_handlers;
};

}  // namespace engine
