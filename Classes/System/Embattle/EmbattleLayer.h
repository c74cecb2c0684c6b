#pragma once
// The formation panel.
//
// First form: the type, tag and operations the response handlers use; the layout and the panel's
// behaviour come with the panel's own work.
#include "Platform/PlatformLayer.h"

inline constexpr int kTagEmbattleLayer = 1044;

class EmbattleLayer : public PlatformLayer {
public:
    static EmbattleLayer* layer();
    // Redraws the current formation from the player model.
    void updateCurrEmbattle();
    int updateCount = 0;
};
