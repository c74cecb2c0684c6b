#pragma once
// The reply handlers of the WorldMap feature, which AppClient inherits; AppClientWorldMap.cpp defines
// them and lists their rows.

class PacketAreaList;
class PacketCityInfo;
class PacketGiveUp;
class PacketHarvest;
class PacketMapInvest;
class PacketMapRemoval;
class PacketSpiritList;
class PacketWorldMapInfo;
class PacketWorldMapList;

class WorldMapResponses {
public:
    // ---- the world map and its area pages (AppClientWorldMap.cpp)
    virtual void onWorldMapListResponse(PacketWorldMapList* message);
    virtual void onWorldMapInfoResponse(PacketWorldMapInfo* message);
    virtual void onMapRemovalResponse(PacketMapRemoval* message);
    virtual void onMapInvestResponse(PacketMapInvest* message);
    virtual void onAreaListResponse(PacketAreaList* message);
    virtual void onSpiritListResponse(PacketSpiritList* message);
    virtual void onCityInfoResponse(PacketCityInfo* message);
    virtual void onGiveUpResponse(PacketGiveUp* message);
    virtual void onHarvestResponse(PacketHarvest* message);

protected:
    virtual ~WorldMapResponses() = default;
};
