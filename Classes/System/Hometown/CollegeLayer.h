#pragma once
// The college panel.
//
// First form: the type and the refreshes the response handlers call; the layout and the panel's
// behaviour come with the panel's own work.
#include <string>
#include <vector>

#include "Platform/PlatformLayer.h"

inline constexpr int kTagCollegeLayer = 1032;
namespace engine {
class Button;
}

class CollegeLayer : public PlatformLayer {
public:
    static CollegeLayer* layer();
    void updateStateData(int flag);
    void updateSilverCoin();
    // Slides the panel in or out (first form: recorded).
    void display(bool show);
    // Shows the invention cool-down up to the end time (0 stops it).
    void getInventCD(int endTime);
    // Bound by the panel's layout: the invent button and the resource node (icon, amount).
    engine::Button* btnInvent = nullptr;
    engine::Node* nodeRes = nullptr;
    // Refreshes so far, in call order.
    std::vector<std::string> refreshes;
};
