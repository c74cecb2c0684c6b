#pragma once
// The reply handlers of the Battle feature, which AppClient inherits; AppClientBattle.cpp defines
// them and lists their rows.

class PacketPVEProcess;
class PacketPVEResult;
class PacketPVESeat;

class BattleResponses {
public:
    // ---- battle records
    virtual void onPVESeatResponse(PacketPVESeat* message);
    virtual void onPVEProcessResponse(PacketPVEProcess* message);
    virtual void onPVEResultResponse(PacketPVEResult* message);

protected:
    virtual ~BattleResponses() = default;
};
