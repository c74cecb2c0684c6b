#pragma once
// The college panel.
//
// First form: the type and the refreshes the response handlers call; the layout and the panel's
// behaviour come with the panel's own work.
#include <string>
#include <vector>

#include "Platform/PlatformLayer.h"

inline constexpr int kTagCollegeLayer = 1032;

class CollegeLayer : public PlatformLayer {
public:
    static CollegeLayer* layer();
    void updateStateData(int flag);
    void updateSilverCoin();
    // Slides the panel in or out (first form: recorded).
    void display(bool show);
    // Refreshes so far, in call order.
    std::vector<std::string> refreshes;
};
