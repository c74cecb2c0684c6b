/*
 * Shows and hides a tip inside its parent while passing the touches between the two; showTip and
 * onClose mirror each other.
 */
#include "System/Warrior/WarriorAssistant.h"

WarriorAssistant* WarriorAssistant::create() { return engine::createAutoreleased<WarriorAssistant>(); }

std::vector<std::pair<const char*, BuildingPanel::Selector>> WarriorAssistant::selectors() {
    return {{"onClose", [this] { onClose(); }}};
}

void WarriorAssistant::showTip() {
    // The parent goes off first because the tip is its child and has to end up switched on.
    switchTouches(getParent(), false);
    switchTouches(this, true);
    setVisible(true);
}

void WarriorAssistant::onClose() {
    switchTouches(getParent(), true);
    setVisible(false);
}
