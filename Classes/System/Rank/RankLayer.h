#pragma once
// The military-rank ladder.
//
// First form: the type and tag the buttons that open it use; the layout and the panel's behaviour
// come with the panel's own work.
#include <string>
#include <vector>

#include "Platform/PlatformLayer.h"

inline constexpr int kTagRankLayer = 1020;

class RankLayer : public PlatformLayer {
public:
    static RankLayer* layer();
};
