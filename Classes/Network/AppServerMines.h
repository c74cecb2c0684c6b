#pragma once
// The request senders of the Mines feature, which AppServer inherits; AppServerMines.cpp
// defines them.

class MinesRequests {
public:
    // ---- the mine fights nobody calls, the rank reward, the battle reports' revenge and delete
    virtual int sendMineWar(int first, int second);
    virtual int sendSpiritWar(int first, int second);
    virtual int sendGetReward();
    virtual int sendRankState();
    virtual int sendRevenge(int reportId);
    virtual int sendPVPDelete(int reportId);

    static MinesRequests* get();

protected:
    virtual ~MinesRequests() = default;
};
