#pragma once
// The shared confirm dialog: one layout whose kind selects the text, the buttons and what confirm does.
//
// First form: the kinds and the prebuilt nodes the response handlers use (the play-time warning node
// 31 with its two text labels at child indices 4 and 6); the layout, the texts of every kind and the
// confirm actions come with the dialog's own work.
#include "Platform/PlatformLayer.h"

inline constexpr int kTagTipsSmall = 1051;

enum E_TipSmallType {
    kTipSmallNone = -1,
    kTipSmallStormCity = 28,
    kTipSmallAddiction = 31,
};

class TipsSmall : public PlatformLayer {
public:
    static TipsSmall* layer();
    bool init() override;

    void setTipType(E_TipSmallType kind);
    void setTipType(E_TipSmallType kind, int value);
    // Shows the prebuilt node whose tag is the kind, stores the kind and returns the node (null
    // when there is none).
    engine::Node* displayNodeWithTag(int kind);

    int tipType = kTipSmallNone;
    int tipValue = 0;
    // The attack target of the storm-city and revenge kinds.
    int32_t target = 0;
};
