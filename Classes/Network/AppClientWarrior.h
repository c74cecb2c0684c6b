#pragma once
// The reply handlers of the Warrior feature, which AppClient inherits; AppClientWarrior.cpp defines
// them and lists their rows.

class PacketAddWarrior;
class PacketReplaceWarrior;
class PacketVipShop;
class PacketWarriorList;

class WarriorResponses {
public:
    // ---- the player's heroes and the hero screen
    virtual void onWarriorListResponse(PacketWarriorList* message);
    virtual void onReplaceWarriorResponse(PacketReplaceWarrior* message);
    // No row: the dispatcher has no case for its reply.
    virtual void onAddWarriorResponse(PacketAddWarrior* message);
    virtual void onVipAddWarrSeatResponse(PacketVipShop* message);

protected:
    virtual ~WarriorResponses() = default;
};
