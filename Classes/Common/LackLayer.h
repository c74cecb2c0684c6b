#pragma once
// The not-enough-silver dialog.
//
// First form: the dialog the error handler opens; its layout, the ways to earn silver and the buy
// box come with the dialog's own work. While it exists the player model's shortage flag is set.
#include "Platform/PlatformLayer.h"

inline constexpr int kTagLackLayer = 1090;

class LackLayer : public PlatformLayer {
public:
    static LackLayer* layer();
    bool init() override;
    ~LackLayer() override;
};
