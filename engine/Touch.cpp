/*
 * Delivers touches and key presses to registered handlers. A new touch is offered to the handlers
 * in priority order; those that claim it are remembered by serial number, and its moves and its
 * end or cancel go to them alone. Handlers may register, remove or destroy others while being
 * called, so dispatching walks copies and checks registration again before each call. The
 * dispatchers hold plain pointers, which the handlers' destructors take out.
 */
#include "engine/Touch.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Node.h"

namespace engine {

namespace {
Point toDesign(const Point& raw) {
    View* view = Director::getInstance()->getView();
    return view ? view->rawToDesign(raw) : raw;
}
}  // namespace

// Touches store raw positions and convert them on each read, so the result follows the view's
// current mapping.
Point Touch::getStartLocation() const { return toDesign(m_rawStart); }
Point Touch::getPreviousLocation() const { return toDesign(m_rawPrevious); }
Point Touch::getLocation() const { return toDesign(m_rawCurrent); }

// The derived parts are already destroyed here, so removal may only compare the pointer and must
// not call the handler.
TouchHandler::~TouchHandler() { Director::getInstance()->getTouchDispatcher()->handlerDestroyed(this); }

// ---- dispatcher

void TouchDispatcher::addTargetedHandler(TouchHandler* handler, int priority, bool swallowsTouches) {
    if (!handler) return;
    // Adding a handler again replaces its registration: it gets a new priority and serial and
    // loses its claims on touches in progress.
    removeHandler(handler);
    Entry e{handler, priority, swallowsTouches, m_nextSerial++};
    // Lower priorities come first, and equal ones keep the order of registration. With -1, 0 and 0
    // present, a new 0 goes to the end and a new -1 to second place.
    auto pos = std::upper_bound(m_handlers.begin(), m_handlers.end(), e, [](const Entry& a, const Entry& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.serial < b.serial;
    });
    m_handlers.insert(pos, e);
    m_serialOf[handler] = e.serial;
}

void TouchDispatcher::removeHandler(TouchHandler* handler) {
    auto it = m_serialOf.find(handler);
    if (it == m_serialOf.end()) return;
    unsigned long serial = it->second;
    m_serialOf.erase(it);
    m_handlers.erase(std::remove_if(m_handlers.begin(), m_handlers.end(),
                                    [serial](const Entry& e) { return e.serial == serial; }),
                     m_handlers.end());
    // Claims go along with the registration, but the touches themselves stay active and can still
    // be found by id.
    for (auto& [id, active] : m_touches) {
        auto& c = active.claimers;
        c.erase(std::remove(c.begin(), c.end(), serial), c.end());
    }
}

void TouchDispatcher::removeAllHandlers() {
    m_handlers.clear();
    m_serialOf.clear();
    for (auto& [id, active] : m_touches) active.claimers.clear();
}

void TouchDispatcher::handlerDestroyed(TouchHandler* handler) { removeHandler(handler); }

bool TouchDispatcher::isRegistered(const TouchHandler* handler) const { return m_serialOf.count(handler) != 0; }

int TouchDispatcher::priorityOf(const TouchHandler* handler) const {
    auto it = m_serialOf.find(handler);
    // 0 is also a valid priority; isRegistered tells the two cases apart.
    if (it == m_serialOf.end()) return 0;
    for (const Entry& e : m_handlers)
        if (e.serial == it->second) return e.priority;
    return 0;
}

bool TouchDispatcher::stillRegistered(TouchHandler* handler, unsigned long serial) const {
    auto it = m_serialOf.find(handler);
    // Comparing the serial catches a handler that was removed and added again during a dispatch:
    // the pointer matches, but the registration is a new one.
    return it != m_serialOf.end() && it->second == serial;
}

// phase: 0 began, 1 moved, 2 ended, 3 cancelled. Keeps the handler object alive during the call and
// skips handlers whose node is not running.
bool TouchDispatcher::call(TouchHandler* handler, Touch* touch, int phase) {
    Node* node = dynamic_cast<Node*>(handler);
    if (node && !node->isRunning()) return false;
    // For a handler that is not an Object the cast gives null, and nothing is held during the
    // call.
    Ref<Object> keep(dynamic_cast<Object*>(handler));
    switch (phase) {
        case 0: return handler->onTouchBegan(touch);
        case 1: handler->onTouchMoved(touch); break;
        case 2: handler->onTouchEnded(touch); break;
        default: handler->onTouchCancelled(touch); break;
    }
    return false;
}

void TouchDispatcher::touchBegan(int id, const Point& raw) {
    // A began on an id that is still down (a lost end): its claimers get a cancel first.
    if (auto it = m_touches.find(id); it != m_touches.end() && !it->second.claimers.empty())
        dispatchToClaimers(id, it->second.touch->rawCurrent(), Phase::Cancelled);
    ActiveTouch& active = m_touches[id];
    // The cancel above erased the old entry, so a new Touch is made then. An entry left without
    // claimers keeps its Touch object, which begin() sets up again. Adopting takes over the
    // reference that new created.
    if (!active.touch) active.touch = Ref<Touch>::adopt(new Touch(id));
    active.claimers.clear();
    // This reference keeps the touch alive if a handler ends it and the map entry goes.
    Ref<Touch> touch = active.touch;
    touch->begin(raw);
    // Handlers added from inside a callback are not in the copy and do not see this beginning.
    const std::vector<Entry> snapshot = m_handlers;
    for (const Entry& e : snapshot) {
        if (!stillRegistered(e.handler, e.serial)) continue;
        bool claimed = call(e.handler, touch, 0);
        if (!claimed) continue;
        // The touch may have been ended from inside the handler.
        auto it = m_touches.find(id);
        // The entry is looked up again because the earlier reference may be dead. Comparing the
        // touch also catches an id that was ended and begun anew inside the handler; the new touch
        // must not receive this claim.
        if (it == m_touches.end() || it->second.touch != touch) break;
        if (stillRegistered(e.handler, e.serial)) it->second.claimers.push_back(e.serial);
        // Swallowing hides the touch from later handlers; those that claimed it earlier keep their
        // claim.
        if (e.swallows) break;
    }
}

void TouchDispatcher::dispatchToClaimers(int id, const Point& raw, Phase phase) {
    auto it = m_touches.find(id);
    if (it == m_touches.end()) return;
    Ref<Touch> touch = it->second.touch;
    // The position is updated even without claimers, so touchById shows where the touch is now.
    touch->moveTo(raw);
    const std::vector<unsigned long> claimers = it->second.claimers;
    // An ended or cancelled touch leaves the map before its handlers run, so they may begin a new
    // one under the same id. The claimers had to be copied first because they go with the entry.
    if (phase != Phase::Moved) m_touches.erase(it);
    if (claimers.empty()) return;
    // Claimers in dispatch order, resolved against the handlers registered now.
    std::vector<Entry> targets;
    for (const Entry& e : m_handlers)
        if (std::find(claimers.begin(), claimers.end(), e.serial) != claimers.end()) targets.push_back(e);
    for (const Entry& e : targets) {
        // An earlier target may have removed or destroyed this one; the check uses the pointer
        // only as a key.
        if (!stillRegistered(e.handler, e.serial)) continue;
        call(e.handler, touch, phase == Phase::Moved ? 1 : phase == Phase::Ended ? 2 : 3);
    }
}

void TouchDispatcher::touchMoved(int id, const Point& raw) { dispatchToClaimers(id, raw, Phase::Moved); }
void TouchDispatcher::touchEnded(int id, const Point& raw) { dispatchToClaimers(id, raw, Phase::Ended); }
void TouchDispatcher::touchCancelled(int id, const Point& raw) { dispatchToClaimers(id, raw, Phase::Cancelled); }

// The pointer is borrowed. While end and cancel callbacks run, the id has already left the map.
Touch* TouchDispatcher::touchById(int id) const {
    auto it = m_touches.find(id);
    return it == m_touches.end() ? nullptr : it->second.touch.get();
}

std::vector<TouchHandler*> TouchDispatcher::claimersOf(int id) const {
    std::vector<TouchHandler*> out;
    auto it = m_touches.find(id);
    if (it == m_touches.end()) return out;
    for (const Entry& e : m_handlers)
        if (std::find(it->second.claimers.begin(), it->second.claimers.end(), e.serial) !=
            it->second.claimers.end())
            out.push_back(e.handler);
    return out;
}

// Claimers get no cancel. The serial counter runs on, so a dispatch still in progress cannot
// mistake a later registration for an old one.
void TouchDispatcher::reset() {
    m_handlers.clear();
    m_serialOf.clear();
    m_touches.clear();
}

// ---- keypad

KeypadHandler::~KeypadHandler() { Director::getInstance()->getKeypadDispatcher()->removeHandler(this); }

void KeypadDispatcher::addHandler(KeypadHandler* handler) {
    // Adding a handler twice changes nothing, including its place in the calling order.
    if (!handler || isRegistered(handler)) return;
    m_handlers.push_back(handler);
}

void KeypadDispatcher::removeHandler(KeypadHandler* handler) {
    m_handlers.erase(std::remove(m_handlers.begin(), m_handlers.end(), handler), m_handlers.end());
}

bool KeypadDispatcher::isRegistered(const KeypadHandler* handler) const {
    return std::find(m_handlers.begin(), m_handlers.end(), handler) != m_handlers.end();
}

// Every handler still registered gets the key press, in order of registration; none can stop it
// from reaching the others.
void KeypadDispatcher::dispatch(bool back) {
    const std::vector<KeypadHandler*> snapshot = m_handlers;
    for (KeypadHandler* h : snapshot) {
        // A handler that an earlier one removed or destroyed is skipped before its pointer is
        // used.
        if (!isRegistered(h)) continue;
        Ref<Object> keep(dynamic_cast<Object*>(h));
        if (back)
            h->keyBackClicked();
        else
            h->keyMenuClicked();
    }
}

void KeypadDispatcher::dispatchBack() { dispatch(true); }
void KeypadDispatcher::dispatchMenu() { dispatch(false); }

}  // namespace engine
