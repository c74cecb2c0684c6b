#pragma once
// The mine page (one page of a mine area's slots).
//
// First form: the screen type the confirm dialog tests for; the page itself comes with the
// territory work.
#include "Platform/PlatformLayer.h"

class MineScene : public PlatformLayer {
public:
    static MineScene* layer();
};
