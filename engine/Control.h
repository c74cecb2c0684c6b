#pragma once
// Controls: layers that honour their anchor, with enabled / selected / highlighted / pushed states
// and event handlers. Controls register their touch handler at priority 128 (after every panel
// handler) and swallow the touches they claim.
#include <functional>
#include <string>
#include <vector>

#include "engine/Layer.h"

namespace engine {

enum E_ControlEvent : unsigned {
    kControlEventTouchDown = 1u << 0,
    kControlEventTouchDragInside = 1u << 1,
    kControlEventTouchDragOutside = 1u << 2,
    kControlEventTouchDragEnter = 1u << 3,
    kControlEventTouchDragExit = 1u << 4,
    kControlEventTouchUpInside = 1u << 5,
    kControlEventTouchUpOutside = 1u << 6,
    kControlEventTouchCancel = 1u << 7,
    kControlEventValueChanged = 1u << 8,
};

enum E_ControlState : unsigned {
    kControlStateNormal = 1,
    kControlStateHighlighted = 2,
    kControlStateDisabled = 4,
    kControlStateSelected = 8,
};

inline constexpr int kControlTouchPriority = 128;

// A handler bound to control events: (sender, event).
using ControlHandler = std::function<void(Object* sender, unsigned event)>;

class Control : public Layer {
public:
    static Control* create();
    Control();
    ~Control() override;
    bool init() override;

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    virtual void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }
    bool isPushed() const { return m_pushed; }
    // Disabled when not enabled, else highlighted, selected, normal.
    virtual unsigned state() const;

    // Runs `handler` for each of `events`; returns an id for removeHandler.
    int addHandler(ControlHandler handler, unsigned events);
    void removeHandler(int id);
    void removeAllHandlers();
    // Fires the handlers of those events, as a touch would.
    void sendActionsForControlEvents(unsigned events);

    // Whether the touch lies inside the control's box (in the parent's space).
    bool isTouchInBox(Touch* touch);

    void registerWithTouchDispatcher() override;
    virtual void needsLayout() {}

    // The selector name a layout bound to the control ("" when none): a finger sent to "the button
    // of a selector" finds it by this name.
    const std::string& boundSelector() const { return m_boundSelector; }
    void setBoundSelector(const std::string& name) { m_boundSelector = name; }

protected:
    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_pushed = false;

private:
    struct Binding {
        int id;
        unsigned events;
        ControlHandler handler;
    };
    std::vector<Binding> m_handlers;
    int m_nextId = 1;
    std::string m_boundSelector;
};

}  // namespace engine
