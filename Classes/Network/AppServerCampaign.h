#pragma once
// The request senders of the Campaign feature, which AppServer inherits; AppServerCampaign.cpp
// defines them.

class CampaignRequests {
public:
    // ---- campaign stages
    virtual int sendLevelBattle(int campaign, int stage, bool forced, bool lowHpFight);

    // ---- what the home city asks of other features (training ground, formations, mines, smelting,
    // gifts, league war, gems, arena, world boss, underground city)
    virtual int sendCampList();
    virtual int sendCampAll();
    virtual int sendLevelList(int campaign);
    virtual int sendLevelDetail(int campaign, int stage);
    virtual int sendLevelClear(int campaign);
    // A rounds argument of 0 goes out as -1 (none chosen).
    virtual int sendLevelMopup(int campaign, int stage, int rounds);
    virtual int sendCancelMopup(int campaign, int stage);
    virtual int sendStrategyList(int kind, int stage);
    virtual int sendBattleObserve(int replayId, int key);

    static CampaignRequests* get();

protected:
    virtual ~CampaignRequests() = default;
};
