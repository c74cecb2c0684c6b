#pragma once
// What the building panels share: the layout roles with a table of members and selectors, the
// "Assert error" for a member the layout lacks, the host whose touches the panel switches off while
// it is open, the slide in from above and out again, and the small label and button writes that
// skip a missing node.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/PlatformLayer.h"
#include "engine/Geometry.h"
#include "engine/LayoutReader.h"
#include "engine/Scene.h"

struct SkillsItem;

class BuildingPanel : public PlatformLayer,
                      public engine::MemberBinder,
                      public engine::SelectorResolver,
                      public engine::LoadListener {
public:
    using Selector = std::function<void()>;

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    // The first load checks the members (one "Assert error" each missing one) and runs setUp.
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    // Slides in from above (y -30, +20, -5, 0 over 0.2, 0.1, 0.05, 0.05 s) or out (y -20 over 0.1 s,
    // then 1.1 x the height over 0.2 s, then removal); the host's touches come back on as the
    // slide-out starts.
    virtual void display(bool show);
    // The node whose touches the panel switches off while open: the parent, or the grandparent
    // when the panel is the root of a scene of its own.
    engine::Node* host();
    // Switches the host's touches back on and slides out.
    void closePanel();

    bool isScene = false;

protected:
    struct Member {
        const char* name;
        engine::Node** field;
    };
    // The members bound by name, in the layout's order.
    virtual std::vector<Member> members() = 0;
    // The selectors bound by name.
    virtual std::vector<std::pair<const char*, Selector>> selectors() = 0;
    // Once, after the layout is loaded and the members are checked.
    virtual void setUp() {}

    // The set-up shared by the panels: placed above the screen, touches of the node off.
    void placeAbove();
    static void switchTouches(engine::Node* node, bool on);

    // Writes that skip a missing or wrong node.
    static void setText(engine::Node* label, const std::string& text);
    static void setNumber(engine::Node* label, long long value);
    static void setEnabled(engine::Node* button, bool enabled);
    static void setTitle(engine::Node* button, const std::string& title);
    static bool isEnabled(engine::Node* button);
    // Shows a frame of a sheet (loaded when needed) on a sprite; nothing when either is missing.
    static void setFrame(engine::Node* sprite, const std::string& frame, const std::string& sheet);
    // The shared skill pop-up: name (tag 13), icon (18), damage kind (19: "物理" for 1 and 2, "魔法"
    // for 3), level (20), description (21), anger (23) and the 3 x 3 scope diagram (25, its children
    // 1 to 9 lit white or dark), then shown.
    static void fillSkillPopup(engine::Node* pane, const SkillsItem& skill);
    // The building tab of a hero building: its level, the upgrade's silver cost next to the
    // player's silver, and the upgrade time.
    struct StatePage {
        engine::Node* level = nullptr;
        engine::Node* cost = nullptr;
        engine::Node* silver = nullptr;
        engine::Node* time = nullptr;
    };
    static void fillStatePage(const StatePage& page, int level, int cost, int time);
    // A child of the panel by tag shown or hidden.
    void showPage(int tag, bool visible);
    bool isPageVisible(int tag);

    // Reads a layout with its loader registered under the class name, as each panel's layer() does.
    template <class T>
    static T* readPanel(const char* loader, const char* file) {
        engine::LoaderLibrary::shared()->registerLoader<T>(loader);
        return dynamic_cast<T*>(engine::LayoutReader::read(file));
    }

private:
    bool m_loaded = false;
};

// printf-style text.
std::string panelText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The running scene's first child, the layer the panels are added to.
engine::Node* sceneLayer();

// A float as an int that saturates (NaN is 0): the market and the tavern turn peer floats into
// counts and prices.
int saturatingInt(double value);
