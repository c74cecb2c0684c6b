#pragma once
// The world map's info pop-up.
//
// First form: the type, tag and the player it shows, which the mail compose form reads; the layout
// and the pop-up's buttons come with the pop-up's own work.
#include <cstdint>

#include "Platform/PlatformLayer.h"

inline constexpr int kTagTips = 1052;

class Tips : public PlatformLayer {
public:
    static Tips* layer();
    int32_t targetPlayerId = 0;
};
