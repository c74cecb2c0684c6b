#pragma once
// The reply handlers of the Mines feature, which AppClient inherits; AppClientMines.cpp defines
// them and lists their rows.

class PacketAgainst;
class PacketAggressionList;
class PacketDoubleMine;
class PacketGetReward;
class PacketGiveUpMine;
class PacketMineFighting;
class PacketMineInfo;
class PacketMineList;
class PacketMineWar;
class PacketPVPEmailCount;
class PacketRankState;
class PacketReceiveOutput;
class PacketReceiveTip;
class PacketRevenge;
class PacketSpiritWar;
class PacketViewPVPEmail;
class PacketWarinfo;

class MinesResponses {
public:
    // ---- attacks on players, the rival list, the mine screens and their notices
    virtual void onAgainstResponse(PacketAgainst* message);
    virtual void onMineWarResponse(PacketMineWar* message);
    virtual void onSpiritWarResponse(PacketSpiritWar* message);
    virtual void onWarInfoResponse(PacketWarinfo* message);
    virtual void onAggressionListResponse(PacketAggressionList* message);
    virtual void onMineListResponse(PacketMineList* message);
    virtual void onMineInfoResponse(PacketMineInfo* message);
    virtual void onMineFightingResponse(PacketMineFighting* message);
    virtual void onDoubleMineResponse(PacketDoubleMine* message);
    virtual void onGiveUpMineResponse(PacketGiveUpMine* message);
    virtual void onReceiveTipResponse(PacketReceiveTip* message);
    virtual void onReceiveOutputResponse(PacketReceiveOutput* message);

    // ---- the military-rank reward and the battle reports
    virtual void onGetRewardResponse(PacketGetReward* message);
    virtual void onRankStateResponse(PacketRankState* message);
    virtual void onViewPVPEmailResponse(PacketViewPVPEmail* message);
    virtual void onRevengeResponse(PacketRevenge* message);
    virtual void onPVPEmailCountResponse(PacketPVPEmailCount* message);

protected:
    virtual ~MinesResponses() = default;
};
