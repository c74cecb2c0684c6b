#pragma once
// An empty panel kept for its name; nothing creates it.
#include "Platform/PlatformLayer.h"

class ReplaceLayer : public PlatformLayer {
public:
    static ReplaceLayer* create();
};
