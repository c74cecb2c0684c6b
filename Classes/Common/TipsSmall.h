#pragma once
// The shared confirm dialog: one layout whose kind selects the text, the buttons and what confirm does.
//
// First form: the kinds and the prebuilt nodes the response handlers use (the play-time warning node
// 31 with its two text labels at child indices 4 and 6); the layout, the texts of every kind and the
// confirm actions come with the dialog's own work.
#include <string>

#include "Platform/PlatformLayer.h"

inline constexpr int kTagTipsSmall = 1051;

enum E_TipSmallType {
    kTipSmallNone = -1,
    kTipSmallRecharge = 1,
    kTipSmallMFBInvite = 2,
    kTipSmallCompensation = 3,
    kTipSmallHpLess = 4,
    kTipSmallCancelAvoidWar = 5,
    kTipSmallBuyAvoidWar = 6,
    kTipSmallBuildQueueCD = 7,
    kTipSmallLevyCD = 8,
    kTipSmallTechCD = 9,
    kTipSmallHeroQueueCD = 10,
    kTipSmallBuyPower = 11,
    kTipSmallBuyTrainSeat = 12,
    kTipSmallBuyHeroSeat = 13,
    kTipSmallStrengthenCD = 14,
    kTipSmallWarInfo = 15,
    kTipSmallCollectCD = 16,
    kTipSmallMoveCondition = 17,
    kTipSmallSwitchAccount = 18,
    kTipSmallDoubleMine = 19,
    kTipSmallSuperStrengthen = 20,
    kTipSmallBuyDebrisSize = 21,
    kTipSmallMustMove = 22,
    kTipSmallMFBStart = 23,
    kTipSmallMineHarvested = 24,
    kTipSmallMineTaken = 25,
    kTipSmallRevenge = 26,
    kTipSmallHeroSeatFull = 27,
    kTipSmallStormCity = 28,
    kTipSmallForum = 30,
    kTipSmallAddiction = 31,
    kTipSmallMonthCard = 33,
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
    // Closes the dialog.
    virtual void onCancel(engine::Object* sender, unsigned event);

    int tipType = kTipSmallNone;
    int tipValue = 0;
    int tipArg1 = 0;
    int tipArg2 = 0;
    int tipArg3 = 0;
    // The ransom request's arguments, in order.
    int compensationArgs[3] = {0, 0, 0};
    int extraArgs[6] = {0, 0, 0, 0, 0, -1};
    std::string inviteLine1;
    std::string inviteLine2;
    // Built inside a scene of its own: the host is the parent's parent.
    bool ownScene = false;
    // The attack target of the storm-city and revenge kinds.
    int32_t target = 0;
};
