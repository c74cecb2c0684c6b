#pragma once
// The hero screen's rebirth tab.
//
// First form: the type and the refresh the shop's purchase reply calls; the tab itself comes with
// the hero screens' own work.
#include "Platform/PlatformLayer.h"

inline constexpr int kTagRebirthLayer = 1111;

class RebirthLayer : public PlatformLayer {
public:
    static RebirthLayer* layer();
    void refreshBadgeCount();
    int badgeRefreshes = 0;
};
