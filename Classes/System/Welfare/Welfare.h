#pragma once
// The welfare hub.
//
// First form: the type and tag the buttons that open it use; the layout and the panel's behaviour
// come with the panel's own work.
#include <string>
#include <vector>

#include "Platform/PlatformLayer.h"

inline constexpr int kTagWelfare = 1130;

class Welfare : public PlatformLayer {
public:
    static Welfare* layer();
};
