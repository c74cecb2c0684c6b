/*
 * Lets the response table and AppClient share one set of handlers for magic stones, gems and
 * smelting. The packets are only named here, since pointers need no full type, so including this
 * header does not pull in the protocol headers.
 */
#pragma once
// The reply handlers of the Upgrades feature, which AppClient inherits; AppClientUpgrades.cpp defines
// them and lists their rows.

class PacketGetGemPack;
class PacketMagicCall;
class PacketMagicEquip;
class PacketMagicFusion;
class PacketMagicOutput;
class PacketMagicPackage;
class PacketMagicPickup;
class PacketMagicSell;
class PacketProcessGem;
class PacketRemoveGem;
class PacketSettingGem;
class PacketSmelt;
class PacketSmeltList;

// The handlers are virtual, so a class that inherits them can replace one, and a table row that
// names the base method still reaches the override.
class UpgradesResponses {
public:
    // ---- magic stones, smelting and gems
    virtual void onMStoneOutputResponse(PacketMagicOutput* message);
    virtual void onMStoneCallResponse(PacketMagicCall* message);
    virtual void onMStonePickupResponse(PacketMagicPickup* message);
    virtual void onMStoneSellResponse(PacketMagicSell* message);
    virtual void onMStonePackageResponse(PacketMagicPackage* message);
    virtual void onMStoneEquipResponse(PacketMagicEquip* message);
    virtual void onMStoneFusionResponse(PacketMagicFusion* message);
    virtual void onGemPackGetResponse(PacketGetGemPack* message);
    virtual void onProcessGemResponse(PacketProcessGem* message);
    virtual void onSettingGemResponse(PacketSettingGem* message);
    virtual void onRemoveGemResponse(PacketRemoveGem* message);
    virtual void onGetSmeltListResponse(PacketSmeltList* message);
    virtual void onSmeltResponse(PacketSmelt* message);

protected:
    // Protected, so outside code cannot delete an object through a pointer to this base.
    virtual ~UpgradesResponses() = default;
};
