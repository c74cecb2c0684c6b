#pragma once
// The leaderboards.
//
// First form: the type and tag the buttons that open it use; the layout and the panel's behaviour
// come with the panel's own work.
#include <string>
#include <vector>

#include "Platform/PlatformLayer.h"

inline constexpr int kTagChartsLayer = 1063;

class ChartsLayer : public PlatformLayer {
public:
    static ChartsLayer* layer();
    // Shows one board (recorded).
    virtual void switchPanel(int board);
    std::vector<int> shownBoards;
};
