#pragma once
// The hero screen's assistant tip ("tips-radom.ccbi"): shown by the attributes tab, closed by its
// only button.
#include "System/Hometown/BuildingPanel.h"

class WarriorAssistant : public BuildingPanel {
public:
    static WarriorAssistant* create();
    // Takes the touches from the hero screen and shows the tip.
    void showTip();
    void onClose();

protected:
    std::vector<Member> members() override { return {}; }
    std::vector<std::pair<const char*, Selector>> selectors() override;
};
