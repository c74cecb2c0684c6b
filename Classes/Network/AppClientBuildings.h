/*
 * Gives a client class one virtual method for each kind of building reply, each taking its message
 * by raw pointer; the message types are merely forward-declared, so a source file that reads their
 * fields must include the protocol headers itself.
 */
#pragma once
// The reply handlers of the Buildings feature, which AppClient inherits; AppClientBuildings.cpp defines
// them and lists their rows.

class PacketBAlchemy;
class PacketBAvoidWar;
class PacketBCityLevy;
class PacketBLevyEvent;
class PacketBMBusiness;
class PacketBMarketCheck;
class PacketBTechStudy;
class PacketBTechnology;
class PacketBuildGetLevy;
class PacketBuildOrUp;
class PacketBuildingCheck;

class BuildingsResponses {
public:
    // ---- the building panels
    virtual void onBuidingCheckResponse(PacketBuildingCheck* message);
    virtual void onBToCityLevyResponse(PacketBCityLevy* message);
    virtual void onBGetLevyResponse(PacketBuildGetLevy* message);
    virtual void onBLevyEventResponse(PacketBLevyEvent* message);
    virtual void onBAvoidWarResponse(PacketBAvoidWar* message);
    virtual void onBuildOrUpResponse(PacketBuildOrUp* message);
    virtual void onBAlchemyResponse(PacketBAlchemy* message);
    virtual void onBMarketCheckResponse(PacketBMarketCheck* message);
    virtual void onBMarketBusyResponse(PacketBMBusiness* message);
    virtual void onBTechnologyResponse(PacketBTechnology* message);
    virtual void onBTechStudyResponse(PacketBTechStudy* message);

protected:
    // Protected, so outside code can't delete a handler set through a pointer to this base.
    virtual ~BuildingsResponses() = default;
};
