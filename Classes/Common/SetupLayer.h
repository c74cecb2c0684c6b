#pragma once
// The settings panel ("SetUp.ccbi"): music and effects switches and volumes, announcements, the
// account switch.
//
// First form: the type and tag the menu bar's button opens; the switches come with the panel's own
// work.
#include "Platform/PlatformLayer.h"

inline constexpr int kTagSetupLayer = 1091;

class SetupLayer : public PlatformLayer {
public:
    static SetupLayer* layer();
};
