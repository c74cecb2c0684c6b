#pragma once
// The main menu bar over every screen but the home city.
//
// First form: the type, tag and operations the response handlers use; the layout and the panel's
// behaviour come with the panel's own work.
#include "Platform/PlatformLayer.h"

inline constexpr int kTagMainUINewLayer = 1005;

class MainUINewLayer : public PlatformLayer {
public:
    static MainUINewLayer* layer();
};
