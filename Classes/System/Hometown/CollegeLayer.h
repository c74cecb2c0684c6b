#pragma once
// The college panel.
//
// First form: the type and the refreshes the response handlers call; the layout and the panel's
// behaviour come with the panel's own work.
#include <string>
#include <vector>

#include "Platform/PlatformLayer.h"

class CollegeLayer : public PlatformLayer {
public:
    static CollegeLayer* layer();
    void updateStateData(int flag);
    void updateSilverCoin();
    // Refreshes so far, in call order.
    std::vector<std::string> refreshes;
};
