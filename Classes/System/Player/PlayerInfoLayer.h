#pragma once
// The player profile panel.
//
// First form: the type, tag and operations the response handlers use; the layout and the panel's
// behaviour come with the panel's own work.
#include <vector>

#include "Platform/PlatformLayer.h"

inline constexpr int kTagPlayerInfoLayer = 1001;

class PlayerInfoLayer : public PlatformLayer {
public:
    static PlayerInfoLayer* layer();
    // Redraws the profile from the player model.
    void updateDatas();
    // Restarts the stamina countdown.
    void updateNextTime(int seconds);
    // Slides the panel in (true) or out (first form: recorded).
    void display(bool in);
    std::vector<bool> displays;
    int updateCount = 0;
    int nextTime = -1;
};
