#pragma once
// The request senders of the Arena feature, which AppServer inherits; AppServerArena.cpp
// defines them.

class ArenaRequests {
public:
    // ---- the arena, the world boss, the leaderboards and another player's hero
    virtual int sendArenaRanking(int group);
    virtual int sendArenaMatch();
    virtual int sendArenaGetReward();
    virtual int sendArenaViewReward();
    virtual int sendArenaAdd();
    virtual int sendShowBossLeagueInfo();
    virtual int sendAttactLeagueBoss();
    virtual int sendGetBossRankReward();
    virtual int sendBuyBossAttackRes();
    virtual int sendRankingInfo(int board, int page, int pageSize);
    virtual int sendGetRankingGift(int board);
    virtual int sendLeaguewarWCRewardGet();
    virtual int sendPlayerWarriorInfo(int playerId, int heroId);
    virtual int sendPlayerWarriorEqui(int playerId, int heroId);

    static ArenaRequests* get();

protected:
    virtual ~ArenaRequests() = default;
};
