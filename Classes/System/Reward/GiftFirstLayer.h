#pragma once
// The first-recharge gift panel.
//
// First form: the type and tag the buttons that open it use and the refresh the player-info push
// calls; the layout and the panel's behaviour come with the gift panels' own work.
#include <vector>

#include "Platform/PlatformLayer.h"

inline constexpr int kTagGiftFirstLayer = 1060;

class GiftFirstLayer : public PlatformLayer {
public:
    static GiftFirstLayer* layer();
    void updateInfo(bool noState);
    // The arguments of updateInfo so far, in call order.
    std::vector<bool> updates;
};
