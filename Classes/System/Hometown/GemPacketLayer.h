#pragma once
// The gem screen's bag panel (child 72 of the gem screen).
//
// First form: the type and the redraw the package push asks for (recorded); the panel comes with
// the gem screen's own work.
#include "Platform/PlatformLayer.h"

inline constexpr int kTagGemPacketLayer = 72;

class GemPacketLayer : public PlatformLayer {
public:
    static GemPacketLayer* create();
    void updatePackage();
    int updateCount = 0;
};
