/*
 * Declares the virtual handlers through which the college, forge and training replies reach the
 * client, one per message type. Each handler receives a pointer to an already decoded message and
 * returns nothing, so a result can only show in the state or screens it changes. The class holds
 * no data of its own.
 */
#pragma once
// The reply handlers of the College feature, which AppClient inherits; AppClientCollege.cpp defines
// them and lists their rows.

class PacketBBuySeat;
// Forward declarations are enough here because the handlers take pointers; a body that reads a
// message's fields needs the full definition.
class PacketBuyDebrisSize;
class PacketDeleteDebris;
class PacketInventSkillInfo;
class PacketInventSkills;
class PacketLearnSkillCount;
class PacketLearnSkills;
class PacketPreDebrisSize;
class PacketResUseSkillDebris;
class PacketStrengthenFromB;
class PacketStrengthenFromW;
class PacketStrengthenRate;
class PacketTaniningWarrior;
class PacketViewWariorList;
class PacketWarriorExp;

class CollegeResponses {
public:
    // ---- the college, the forge and the training ground
    virtual void onLearnSkillsResponse(PacketLearnSkills* message);
    virtual void onInventSkillsResponse(PacketInventSkills* message);
    virtual void onLearnSkillCountResponse(PacketLearnSkillCount* message);
    virtual void onInventSkillInfoResponse(PacketInventSkillInfo* message);
    virtual void onPreDebrisSizeResponse(PacketPreDebrisSize* message);
    virtual void onBuyDebrisSizeResponse(PacketBuyDebrisSize* message);
    virtual void onDeleteDebrisResponse(PacketDeleteDebris* message);
    virtual void onResUseSkillBookResponse(PacketResUseSkillDebris* message);
    virtual void onStrengthenRateResponse(PacketStrengthenRate* message);
    virtual void onStrengthenFromWResponse(PacketStrengthenFromW* message);
    virtual void onStrengthenFromBResponse(PacketStrengthenFromB* message);
    virtual void onViewWariorListResponse(PacketViewWariorList* message);
    virtual void onBTrainingResponse(PacketTaniningWarrior* message);
    virtual void onWarriorExpResponse(PacketWarriorExp* message);
    virtual void onBBuySeatResponse(PacketBBuySeat* message);

protected:
    // Being protected, the destructor stops outside code from deleting a client through a
    // CollegeResponses pointer.
    virtual ~CollegeResponses() = default;
};
