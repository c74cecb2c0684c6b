#pragma once
// The gem screen's hero card (child 1 of the gem screen's child 71).
//
// First form: the type, the hero it shows and the one-part redraw the body push asks for
// (recorded); the card comes with the gem screen's own work.
#include <cstdint>
#include <vector>

#include "Platform/PlatformLayer.h"

class Equipment;

inline constexpr int kTagGemWarriorHolder = 71;
inline constexpr int kTagGemWarriorInfoLayer = 1;

class GemWarriorInfoLayer : public PlatformLayer {
public:
    static GemWarriorInfoLayer* create();
    void updaBodyEquipment(const Equipment* piece, int part);
    int32_t heroId = 0;
    // The parts redrawn so far, in call order.
    std::vector<int> redrawnParts;
};
