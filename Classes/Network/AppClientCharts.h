#pragma once
// The reply handlers of the Charts feature, which AppClient inherits; AppClientCharts.cpp defines
// them and lists their rows.

class PacketGetRankingGift;
class PacketLeagueWarWCRewardGet;
class PacketLeagueWarWinCountRank;
class PacketPlayerWarriorEqui;
class PacketPlayerWarriorInfo;
class PacketResBattleRanking;
class PacketResLastWeekRanking;
class PacketResWarriorRanking;
class PacketStrengthRanking;

class ChartsResponses {
public:
    // ---- the arena, the world boss, the leaderboards and another player's hero
    virtual void onWarriorRankingResponse(PacketResWarriorRanking* message);
    virtual void onBattleRankingResponse(PacketResBattleRanking* message);
    virtual void onStrengthRankingResponse(PacketStrengthRanking* message);
    virtual void onLastWeekRankingResponse(PacketResLastWeekRanking* message);
    virtual void onGetRankingGiftResponse(PacketGetRankingGift* message);
    virtual void onLeagueWarWinCountRankResponse(PacketLeagueWarWinCountRank* message);
    virtual void onLeagueWarWCRewardGetResponse(PacketLeagueWarWCRewardGet* message);
    virtual void onPlayerWarriorInfoResponse(PacketPlayerWarriorInfo* message);
    virtual void onPlayerWarriorEquiResponse(PacketPlayerWarriorEqui* message);

protected:
    virtual ~ChartsResponses() = default;
};
