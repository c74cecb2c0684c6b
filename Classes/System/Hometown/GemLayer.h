#pragma once
// The gem panel.
//
// First form: the type, tag and operations the response handlers use; the layout and the panel's
// behaviour come with the panel's own work.
#include "Platform/PlatformLayer.h"

inline constexpr int kTagGemLayer = 1107;

class GemLayer : public PlatformLayer {
public:
    static GemLayer* layer();
};
