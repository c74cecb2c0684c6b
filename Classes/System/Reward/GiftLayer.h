#pragma once
// The gift centre.
//
// First form: the type and tag the claim reply looks for and the refresh it calls; the layout and
// the panel's behaviour come with the gift centre's own work.
#include "Platform/PlatformLayer.h"

inline constexpr int kTagGiftLayer = 1047;

class GiftLayer : public PlatformLayer {
public:
    static GiftLayer* layer();
    void updateGiftFirst();
    // How often updateGiftFirst was called.
    int giftFirstUpdates = 0;
};
