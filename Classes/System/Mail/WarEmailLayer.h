#pragma once
// The battle-report list.
//
// First form: the type, tag and operations the response handlers use; the layout and the panel's
// behaviour come with the panel's own work.
#include "Platform/PlatformLayer.h"

inline constexpr int kTagWarEmailLayer = 1071;

class WarEmailLayer : public PlatformLayer {
public:
    static WarEmailLayer* layer();
};
