#pragma once
// The forge panel.
//
// First form: the type and the refreshes the response handlers call; the layout and the panel's
// behaviour come with the panel's own work.
#include <string>
#include <vector>

#include "Platform/PlatformLayer.h"

inline constexpr int kTagForgeLayer = 1034;

class ForgeLayer : public PlatformLayer {
public:
    static ForgeLayer* layer();
    void updateStateData(int flag);
    void updateSilverCoin();
    // Slides the panel in or out (first form: recorded).
    void display(bool show);
    // Shows the strengthen cool-down (seconds).
    void getStrengthenCD(int seconds);
    // Refreshes so far, in call order.
    std::vector<std::string> refreshes;
};
