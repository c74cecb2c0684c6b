#pragma once
// The request senders of the LeagueWar feature, which AppServer inherits; AppServerLeagueWar.cpp
// defines them.

class LeagueWarRequests {
public:
    // ---- the alliance war's screen, mine board, battlefield and rules (AppServerLeagueWar.cpp)
    virtual int sendLeagueWarINRewardGet();
    virtual int sendLeagueWarMove(int mine);
    virtual int sendLeagueWarCheck(int mine, int page, int pageSize);
    virtual int sendLeagueWarArmy(int mine, int page, int pageSize);
    virtual int sendLeagueWarRankRewardGet();
    virtual int sendLeagueWarGetSilver();
    virtual int sendLeagueWarSummu(int mine, int troops);
    virtual int sendLeagueWarOrder(int mine);
    virtual int sendLeagueWarHelpInfo();

    static LeagueWarRequests* get();

protected:
    virtual ~LeagueWarRequests() = default;
};
