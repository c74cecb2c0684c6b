#pragma once
// The home city's menu bar (HUD).
//
// First form: the type, tag and operations the response handlers use; the layout and the panel's
// behaviour come with the panel's own work.
#include "Platform/PlatformLayer.h"

inline constexpr int kTagHomeUINewLayer = 1010;

class HomeUINewLayer : public PlatformLayer {
public:
    static HomeUINewLayer* layer();
    // Redraws the profile figures from the player model.
    void updateInfo();
    // Lets one function button shine.
    void setShineFunc(int button, int mode);
    // The force label.
    void setForce(int force);
    // The arena button.
    virtual void onPK();
    int pkCount = 0;

    int updateCount = 0;
    int shineButton = -1;
    int shineMode = -1;
    int shownForce = -1;
};
