#pragma once
// The reply handlers of the Arena feature, which AppClient inherits; AppClientArena.cpp defines
// them and lists their rows.

class PacketArenaAdd;
class PacketArenaGetReward;
class PacketArenaGroup;
class PacketArenaInfo;
class PacketArenaRanking;
class PacketArenaReward;
class PacketAttactBoss;
class PacketBossLeague;
class PacketBossWorldRank;
class PacketBuyBossAttackRes;
class PacketGetBossRankReward;

class ArenaResponses {
public:
    // ---- the arena, the world boss, the leaderboards and another player's hero
    virtual void onArenaInfoResponse(PacketArenaInfo* message);
    virtual void onArenaRankingResponse(PacketArenaRanking* message);
    virtual void onArenaRewardResponse(PacketArenaReward* message);
    virtual void onArenaAddResponse(PacketArenaAdd* message);
    virtual void onArenaGetRewardResponse(PacketArenaGetReward* message);
    virtual void onArenaGroupResponse(PacketArenaGroup* message);
    virtual void onGetLeagueBossRank(PacketBossWorldRank* message);
    virtual void onShowBossLeagueInfo(PacketBossLeague* message);
    virtual void onAttactLeagueBoss(PacketAttactBoss* message);
    virtual void onGetBossRankReward(PacketGetBossRankReward* message);
    virtual void onBuyBossAttackRes(PacketBuyBossAttackRes* message);

protected:
    virtual ~ArenaResponses() = default;
};
