#pragma once
// The forge panel.
//
// First form: the type and the refreshes the response handlers call; the layout and the panel's
// behaviour come with the panel's own work.
#include <string>
#include <vector>

#include "Platform/PlatformLayer.h"

class ForgeLayer : public PlatformLayer {
public:
    static ForgeLayer* layer();
    void updateStateData(int flag);
    void updateSilverCoin();
    // Shows the strengthen cool-down (seconds).
    void getStrengthenCD(int seconds);
    // Refreshes so far, in call order.
    std::vector<std::string> refreshes;
};
