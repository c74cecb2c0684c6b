#pragma once
// The request senders of the HomeRequests feature, which AppServer inherits; AppServerHomeRequests.cpp
// defines them.

class HomeRequests {
public:
    // ---- what the home city asks of other features (training ground, formations, mines, smelting,
    // gifts, league war, gems, arena, world boss, underground city)
    virtual int sendViewWariorList();
    virtual int sendEmbattleList();
    virtual int sendReceieTip();
    virtual int sendGetSmeltList();
    virtual int sendGiftCheck(int refreshFlag, int kind);
    virtual int sendLeagueWarInfo();
    virtual int sendLeagueWarRank(int page, int pageSize);
    virtual int sendGetGemPack();
    virtual int sendArenaInfo();
    virtual int sendGetWorldBoss();
    virtual int sendUgCityInfo();

    static HomeRequests* get();

protected:
    virtual ~HomeRequests() = default;
};
