#pragma once
// The first-recharge gift panel.
//
// First form: the type and tag the buttons that open it use; the layout and the panel's behaviour
// come with the panel's own work.
#include <string>
#include <vector>

#include "Platform/PlatformLayer.h"

inline constexpr int kTagGiftFirstLayer = 1060;

class GiftFirstLayer : public PlatformLayer {
public:
    static GiftFirstLayer* layer();
};
