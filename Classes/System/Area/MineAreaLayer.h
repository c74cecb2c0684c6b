#pragma once
// The mine-area chooser.
//
// First form: the panel the silver-shortage dialog opens; its list comes with the territory work.
#include "Platform/PlatformLayer.h"

inline constexpr int kTagMineAreaLayer = 1066;

class MineAreaLayer : public PlatformLayer {
public:
    static MineAreaLayer* layer();
};
