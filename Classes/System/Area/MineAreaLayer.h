#pragma once
// The mine-area chooser, filled by the mine-list reply.
//
// First form: the type and tag the home screen uses; the layout and the panel's behaviour come with
// the panel's own work.
#include "Platform/PlatformLayer.h"

inline constexpr int kTagMineAreaLayer = 1066;

class MineAreaLayer : public PlatformLayer {
public:
    static MineAreaLayer* layer();
};
