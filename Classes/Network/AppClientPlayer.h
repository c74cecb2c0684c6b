#pragma once
// The reply handlers of the Player feature, which AppClient inherits; AppClientPlayer.cpp defines
// them and lists their rows.

class PacketActivity;
class PacketActivityList;
class PacketActivityReward;
class PacketAddictionCheck;
class PacketAddictionUndo;
class PacketCountry;
class PacketCountryInfo;
class PacketInfoChange;
class PacketOFuncList;
class PacketOpenedFunc;
class PacketPlayerForce;
class PacketPowerTime;
class PacketTutorial;

class PlayerResponses {
public:
    // ---- player-state pushes, functions, tutorial, country and anti-addiction
    virtual void onInfoChangeResponse(PacketInfoChange* message);

    // ---- magic stones, smelting and gems
    virtual void onPowerTimeResponse(PacketPowerTime* message);
    virtual void onPlayerForceResponse(PacketPlayerForce* message);
    virtual void onOpenedFuncResponse(PacketOpenedFunc* message);
    virtual void onOFuncListResponse(PacketOFuncList* message);
    virtual void onTutorialListResponse(PacketTutorial* message);
    virtual void onChooseCountryResponse(PacketCountry* message);
    virtual void onCountryInfoResponse(PacketCountryInfo* message);
    virtual void onActivityResponse(PacketActivity* message);
    virtual void onActivityListResponse(PacketActivityList* message);
    virtual void onActivityRewardResponse(PacketActivityReward* message);
    virtual void onAddictionCheckResponse(PacketAddictionCheck* message);
    virtual void onAddictionWarningResponse(PacketAddictionCheck* message);
    virtual void onAddictionUndoResponse(PacketAddictionUndo* message);

protected:
    virtual ~PlayerResponses() = default;
};
