#pragma once
// The city hall panel.
//
// First form: the type and the refreshes the response handlers call; the layout and the panel's
// behaviour come with the panel's own work.
#include <string>
#include <vector>

#include "Platform/PlatformLayer.h"

class CityLayer : public PlatformLayer {
public:
    static CityLayer* layer();
    void upDateRankData();
    void upDateLevyData();
    // Refreshes so far, in call order.
    std::vector<std::string> refreshes;
};
