#pragma once
// The magic-stone workshop panel.
//
// First form: the type and the refreshes the response handlers call; the layout and the panel's
// behaviour come with the panel's own work.
#include <string>
#include <vector>

#include "Platform/PlatformLayer.h"

inline constexpr int kTagMagicStoneLayer = 1070;

class MagicStoneLayer : public PlatformLayer {
public:
    static MagicStoneLayer* layer();
    void updateLevelInfo();
    // The hero-seat count after a seat purchase (first form: recorded).
    void updateInfoHeroSeats();
    // Slides the panel in or out (first form: recorded).
    void display(bool show);
    // Refreshes so far, in call order.
    std::vector<std::string> refreshes;
};
