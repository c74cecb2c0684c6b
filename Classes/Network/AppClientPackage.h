#pragma once
// The reply handlers of the Package feature, which AppClient inherits; AppClientPackage.cpp defines
// them and lists their rows.

class PacketAddPack;
class PacketGetPack;
class PacketUpdateBody;
class PacketUpdatePack;
class PacketUseCard;
class PacketWarEquipment;

class PackageResponses {
public:
    // ---- the package and the worn equipment (AppClientPackage.cpp)
    virtual void onGetPackageResponse(PacketGetPack* message);
    virtual void onUpdatePackageResponse(PacketUpdatePack* message);
    virtual void onUpdateBodyResponse(PacketUpdateBody* message);
    virtual void onWarriorEquipmentResponse(PacketWarEquipment* message);
    virtual void onAddPackageResponse(PacketAddPack* message);
    virtual void onUseCardResponse(PacketUseCard* message);

protected:
    virtual ~PackageResponses() = default;
};
