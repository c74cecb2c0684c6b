#pragma once
// The request senders of the Battle feature, which AppServer inherits; AppServerBattle.cpp
// defines them.

class BattleRequests {
public:
    // ---- battle records and the returns after a battle
    virtual int sendPVE(short mode, short stage);
    virtual int sendAggressionList(int request);
    virtual int sendMineInfo(int kind, int area, int page);
    virtual int sendMFBList();
    virtual int sendLeagueWarMineInfo();
    virtual int sendUgCityEnter(int entrance);

    // ---- asked from several screens: the mine areas and the task check
    virtual int sendMineList();

    static BattleRequests* get();

protected:
    virtual ~BattleRequests() = default;
};
