#pragma once
// The shop panel.
//
// First form: the type and the refreshes the response handlers call; the layout and the panel's
// behaviour come with the panel's own work.
#include <string>
#include <vector>

#include "Platform/PlatformLayer.h"

class ShopLayer : public PlatformLayer {
public:
    static ShopLayer* layer();
    void updatePlayerInfo();
    // Refreshes so far, in call order.
    std::vector<std::string> refreshes;
};
