#pragma once
// The training ground panel.
//
// First form: the type and the refreshes the response handlers call; the layout and the panel's
// behaviour come with the panel's own work.
#include <string>
#include <vector>

#include "Platform/PlatformLayer.h"

class TrainingLayer : public PlatformLayer {
public:
    static TrainingLayer* layer();
    void updateStateInfo();
    // The level refresh after an upgrade (first form: recorded).
    void updateLevelInfo();
    // Ends the shown training queue's cool-down.
    void cancelQueueInfo();
    // The seat counter after a bought training seat (first form: recorded).
    void updateSeatInfo();
    // The state tab's button is enabled while the training page is shown.
    bool stateTabEnabled = true;
    // Refreshes so far, in call order.
    std::vector<std::string> refreshes;
};
