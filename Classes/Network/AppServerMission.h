#pragma once
// The request senders of the Mission feature, which AppServer inherits; AppServerMission.cpp
// defines them.

class MissionRequests {
public:
    // ---- asked from several screens: the mine areas and the task check
    virtual int sendMissionCheck();

    // ---- the task panel's claims and daily list
    virtual int sendGetTaskReward(int taskId);
    virtual int sendDaylyMission();
    virtual int sendDaylyFinished(int daylyId, int mode);

    // ---- the VIP shop: training seat, hero seat, stamina (0 asks the price, 1 buys)
    virtual int sendBuyTraining();
    virtual int sendAddWarriorSeat();
    virtual int sendAddPower(int argument);
    virtual int sendBuyBuilding();
    virtual int sendVipCheck();
    virtual int sendShopList(int shopTab);

    static MissionRequests* get();

protected:
    virtual ~MissionRequests() = default;
};
