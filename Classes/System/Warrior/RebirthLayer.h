#pragma once
// The hero screen's rebirth tab.
//
// First form: the type and tag the hero screen adds and the refresh the shop's purchase reply calls;
// the rebirth board comes with its own work.
#include "Platform/PlatformLayer.h"

inline constexpr int kTagRebirthLayer = 1111;

class RebirthLayer : public PlatformLayer {
public:
    static RebirthLayer* create();
    static RebirthLayer* layer() { return create(); }
    void refreshBadgeCount();
    int badgeRefreshes = 0;
};
