#pragma once
// The hero panel.
//
// First form: the type, tag and operations the response handlers use; the layout and the panel's
// behaviour come with the panel's own work.
#include <vector>

#include "Platform/PlatformLayer.h"

inline constexpr int kTagWarriorInfoLayer = 1002;

class WarriorInfoLayer : public PlatformLayer {
public:
    static WarriorInfoLayer* layer();
    // Shows one page: 1 attributes, 2 bag, 3 practice, 4 rebirth (first form: recorded).
    virtual void setState(int page);
    std::vector<int> shownPages;
};
