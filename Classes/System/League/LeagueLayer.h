#pragma once
// The alliance panel.
//
// First form: the type, tag and operations the response handlers use; the layout and the panel's
// behaviour come with the panel's own work.
#include "Platform/PlatformLayer.h"

inline constexpr int kTagLeagueLayer = 1056;

class LeagueLayer : public PlatformLayer {
public:
    static LeagueLayer* layer();
    // Hides every tip node and edit box and gives touch back.
    void hideAllTipsNode();
    int hideCount = 0;
};
