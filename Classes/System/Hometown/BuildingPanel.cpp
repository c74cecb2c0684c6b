/*
 * Takes a panel from its layout to the screen and off it again: names are bound to member pointers
 * and handlers, the first load is checked and set up, and the panel then slides over its host. A
 * derived class supplies the tables through members() and selectors(), which the binding calls
 * walk afresh each time. display(true) only moves the panel, while the way out also gives the host
 * its touches back, so switching them off is a separate step. The label, button and sprite helpers
 * go through dynamic_cast, which turns a null or wrongly typed node into a skipped write.
 */
#include "System/Hometown/BuildingPanel.h"
#include "System/Warrior/InfoTips.h"

#include <cxxabi.h>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <typeinfo>

#include "Common/CommonDefine.h"
#include "Config/SkillTables.h"
#include "Network/ResponseHelpers.h"
#include "Platform/MemberTable.h"
#include "Platform/PlatformServices.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TouchSwitch.h"
#include "System/Player/Player.h"
#include "engine/Action.h"
#include "engine/Button.h"
#include "engine/Scene.h"
#include "engine/TextLabel.h"

// The result is formatted into 512 bytes, so longer text is cut to 511 bytes and its terminator. A
// std::string has to be passed as c_str().
std::string panelText(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

engine::Node* sceneLayer() { return response::runningLayer(); }

namespace {

// The panel's class as written in the source, for the missing-member report.
std::string className(const BuildingPanel& panel) {
    const char* mangled = typeid(panel).name();
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter. The return copies
    // the text into a std::string before that buffer is released.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? plain.get() : mangled;
}

}  // namespace

// The range is tested in double before the cast, because converting NaN or an out-of-range value
// to int is undefined. 3e9 gives 2147483647, and -2.7 is cut toward zero to -2.
int saturatingInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Writes through the table entry into the panel's own field. With a duplicated name only the first
// entry is set, and an unknown name gives false.
bool BuildingPanel::bindMember(const std::string& name, engine::Node* node) {
    for (const Member& m : members()) {
        if (name == m.name) {
            *m.field = node;
            return true;
        }
    }
    return false;
}

engine::ControlHandler BuildingPanel::resolveSelector(const std::string& name) {
    for (auto& entry : selectors()) {
        // The callback is copied into the handler because the vector from selectors() is a
        // temporary that ends with this call. The sender and the event are dropped.
        if (name == entry.first) return [fn = entry.second](engine::Object*, unsigned) { fn(); };
    }
    return {};
}

void BuildingPanel::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_loaded) return;
    // Set before setUp runs, so a further load callback arriving during it returns at once.
    m_loaded = true;
    for (const Member& m : members())
        if (!*m.field) reportMissingMember(className(*this), m.name);
    setUp();
}

// The panel must still be attached when this is called; without a parent the result is null, which
// switchTouches skips.
engine::Node* BuildingPanel::host() {
    engine::Node* parent = getParent();
    if (isScene && parent) return parent->getParent();
    return parent;
}

void BuildingPanel::switchTouches(engine::Node* node, bool on) {
    if (node) TouchSwitch::setAcceptTouch(node, on, true);
}

// The slide-out ends at this same height, so a panel leaves to where it came from: a height of 640
// gives y 704.
void BuildingPanel::placeAbove() { setPosition(0, getContentSize().height * 1.1f); }

void BuildingPanel::display(bool show) {
    // Ends a slide still under way so that two sequences don't move the panel together. Showing a
    // panel that is sliding out also cancels its pending removal this way.
    stopAllActions();
    if (show) {
        runAction(engine::Sequence::create({engine::MoveTo::create(0.2f, {0, -30}), engine::MoveTo::create(0.1f, {0, 20}),
                                            engine::MoveTo::create(0.05f, {0, -5}), engine::MoveTo::create(0.05f, {0, 0})}));
        return;
    }
    switchTouches(host(), true);
    runAction(engine::Sequence::create({engine::MoveTo::create(0.1f, {0, -20}),
                                        engine::MoveTo::create(0.2f, {0, getContentSize().height * 1.1f}),
                                        engine::RemoveSelf::create(true)}));
}

void BuildingPanel::closePanel() {
    // display is virtual, so the touches come back here even if an override leaves that out.
    switchTouches(host(), true);
    display(false);
}

void BuildingPanel::setText(engine::Node* label, const std::string& text) {
    // Numbers from setNumber take this path too, so they also pass through localizedString.
    if (auto* l = dynamic_cast<engine::TextLabel*>(label)) l->setString(PlatformServices::localizedString(text));
}

void BuildingPanel::setNumber(engine::Node* label, long long value) { setText(label, std::to_string(value)); }

void BuildingPanel::setEnabled(engine::Node* button, bool enabled) {
    if (auto* b = dynamic_cast<engine::Control*>(button)) b->setEnabled(enabled);
}

bool BuildingPanel::isEnabled(engine::Node* button) {
    auto* b = dynamic_cast<engine::Control*>(button);
    return b && b->isEnabled();
}

void BuildingPanel::setTitle(engine::Node* button, const std::string& title) {
    if (auto* b = dynamic_cast<engine::Button*>(button))
        b->setTitleForState(PlatformServices::localizedString(title), engine::kControlStateNormal);
}

void BuildingPanel::setFrame(engine::Node* sprite, const std::string& frame, const std::string& sheet) {
    auto* s = dynamic_cast<engine::Sprite*>(sprite);
    if (!s) return;
    if (engine::SpriteFrame* f = SpriteFrameHelpers::spriteFrameByName(frame, sheet)) s->setDisplayFrame(f);
}

void BuildingPanel::fillStatePage(const StatePage& page, int level, int cost, int time) {
    setText(page.level, panelText("%d", level));
    setNumber(page.cost, cost);
    setNumber(page.silver, Player::getInstance()->silver);
    setText(page.time, panelText("升级所需时间: %s", ctimeString(time, true).c_str()));
}

void BuildingPanel::showPage(int tag, bool visible) {
    if (engine::Node* page = getChildByTag(tag)) page->setVisible(visible);
}

bool BuildingPanel::isPageVisible(int tag) {
    engine::Node* page = getChildByTag(tag);
    return page && page->isVisible();
}

void BuildingPanel::fillSkillPopup(engine::Node* n, const SkillsItem& skill) {
    if (!n) return;
    setText(n->getChildByTag(13), skill.name);
    setFrame(n->getChildByTag(18), skill.icon, skill.plist);
    if (skill.career == 1 || skill.career == 2) setText(n->getChildByTag(19), "物理");
    else if (skill.career == 3) setText(n->getChildByTag(19), "魔法");
    setNumber(n->getChildByTag(20), skill.level);
    setText(n->getChildByTag(21), skill.des);
    setNumber(n->getChildByTag(23), skill.anger);
    InfoTips::colourScope(n->getChildByTag(25), skill.scope);
    n->setVisible(true);
}
