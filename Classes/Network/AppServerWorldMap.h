#pragma once
// The request senders of the WorldMap feature, which AppServer inherits; AppServerWorldMap.cpp
// defines them.

class WorldMapRequests {
public:
    // ---- the world map, its mines and the attacks on players
    virtual int sendAgainst(int targetId, int attackKind, int confirm);
    virtual int sendWarInfo(int first, int second);
    virtual int sendMineFighting(int targetId, int source);
    virtual int sendDoubleMine(int slotId);
    virtual int sendGiveUpMine(int slotId);
    virtual int sendReceiveOutput(int noticeId);
    virtual int sendWorldMapList();
    virtual int sendMapInvest(int mapId, int amount);
    virtual int sendWorldMapInfo(int mapId);
    virtual int sendMapRemoval(int mapId);
    virtual int sendAreaList(int areaId, int page);
    virtual int sendSpiritList(int areaId, int page);
    virtual int sendCityInfo(int first, int second);
    virtual int sendGiveUp(int first, int second, int third);
    virtual int sendHarvest(int first, int second, int third);

    static WorldMapRequests* get();

protected:
    virtual ~WorldMapRequests() = default;
};
