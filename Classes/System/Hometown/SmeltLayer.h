#pragma once
// The smelting panel of the alchemy building.
//
// First form: the type the building-check reply opens under its tag; the layout and the panel's
// behaviour come with the panel's own work.
#include <string>
#include <vector>

#include "Platform/PlatformLayer.h"

inline constexpr int kTagSmeltLayer = 1036;

class SmeltLayer : public PlatformLayer {
public:
    static SmeltLayer* layer();
    // Slides the panel in or out (recorded).
    void display(bool show);
    // Calls so far, in call order.
    std::vector<std::string> refreshes;
};
