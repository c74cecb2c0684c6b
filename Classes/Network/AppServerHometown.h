#pragma once
// The request senders of the Hometown feature, which AppServer inherits; AppServerHometown.cpp
// defines them.

class HometownRequests {
public:
    // ---- the home city: building list, building checks, levy, market, laboratory, queues, houses
    virtual int sendBuildingList(int playerId);
    // Also remembers the build id as the one whose check reply is awaited.
    virtual int sendBuildingCheck(int ownerId, int buildId, int buildingType);
    virtual int sendBToCityLevy(int playerId);
    virtual int sendBGetLevy(int ownerId, short levyKind);
    virtual int sendBLevyEvent(int ownerId, short choice);
    virtual int sendBAvoidWar(int ownerId, short firstOption, short secondOption);
    virtual int sendBuildOrUp(int ownerId, int buildId, int buildingType);
    virtual int sendBAlchemyFree(int first, int second, int third);
    virtual int sendBMarketCheck(int ownerId);
    virtual int sendBMarketBusy(int ownerId, short action, int amount);
    virtual int sendBTechnology();
    virtual int sendBTechStudy(int technologyId);
    // The node tag stays in the message for the reply; only build id and type are sent.
    virtual int sendCompensation(int buildId, int buildingType, int nodeTag);
    virtual int sendGetArray();
    virtual int sendClearArray(int queueId, int queueType);
    virtual int sendGetFreeOfWar();
    virtual int sendGetLevyCount();
    virtual int sendBuySilver(int gold);
    virtual int sendHouseEarnList();
    // Only the ten houses (build ids 2 to 11) have an income slot: another id sends nothing (0).
    virtual int sendHouseEarn(int buildId);

    static HometownRequests* get();

protected:
    virtual ~HometownRequests() = default;
};
