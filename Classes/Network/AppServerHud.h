#pragma once
// The request senders of the Hud feature, which AppServer inherits; AppServerHud.cpp
// defines them.

class HudRequests {
public:
    // ---- what the home HUD's buttons ask (battle reports, gift codes, invitations, exploration,
    // the alliance-war overview); the war ranking's page counts from 0 here, from 1 on the wire
    virtual int sendViewPVPEmail();
    virtual int sendGiftCodeCheck();
    virtual int sendBindList();
    virtual int sendGetAdventureTime();
    virtual int sendLeagueWarINReward();
    virtual int sendLeagueWarWinCountRank(int page, int pageSize);
    virtual int sendLeagueFailedCount();

    static HudRequests* get();

protected:
    virtual ~HudRequests() = default;
};
