#pragma once
// The reply handlers of the Tavern feature, which AppClient inherits; AppClientTavern.cpp defines
// them and lists their rows.

class PacketBPubEnlist;
class PacketBPubFired;
class PacketBPubInfo;
class PacketFiredWarrior;
class PacketUnlockWarrior;
class PacketWarriorAll;

class TavernResponses {
public:
    // ---- the tavern
    virtual void onBPubUnlockResponse(PacketBPubInfo* message);
    virtual void onBPubEnlistResponse(PacketBPubEnlist* message);
    virtual void onBPubFiredResponse(PacketBPubFired* message);
    virtual void onWarriorAllResponse(PacketWarriorAll* message);
    virtual void onUnlockWarriorResponse(PacketUnlockWarrior* message);
    virtual void onFiredWarriorResponse(PacketFiredWarrior* message);

protected:
    virtual ~TavernResponses() = default;
};
