#pragma once
// The official activities panel.
//
// First form: the type and tag the buttons that open it use; the layout and the panel's behaviour
// come with the panel's own work.
#include <string>
#include <vector>

#include "Platform/PlatformLayer.h"

inline constexpr int kTagOfficalLayer = 1115;

class OfficalLayer : public PlatformLayer {
public:
    static OfficalLayer* layer();
};
