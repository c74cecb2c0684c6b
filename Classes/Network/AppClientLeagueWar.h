/*
 * Gathers the alliance-war replies into one base class of virtual handlers, each taking a typed
 * pointer to its own packet. The packet classes are just named here, so including this header does
 * not pull in their definitions; code that reads their fields needs those definitions as well. The
 * handlers return nothing, so what a reply leads to shows only in what its handler changes.
 */
#pragma once
// The reply handlers of the LeagueWar feature, which AppClient inherits; AppClientLeagueWar.cpp defines
// them and lists their rows.

class PacketLWArmy;
class PacketLWCheck;
class PacketLWMines;
class PacketLWMove;
class PacketLWOrder;
class PacketLWSummu;
class PacketLeagueFailed;
class PacketLeagueWarGetINReward;
class PacketLeagueWarGetSilver;
class PacketLeagueWarHelpInfo;
class PacketLeagueWarINReward;
class PacketLeagueWarInfo;
class PacketLeagueWarRank;
class PacketLeagueWarRankRewardGet;

class LeagueWarResponses {
public:
    // ---- the alliance war (AppClientLeagueWar.cpp)
    virtual void onLeagueWarInfoResponse(PacketLeagueWarInfo* message);
    virtual void onLeagueWarMineInfoResponse(PacketLWMines* message);
    virtual void onLeagueWarINRewardResponse(PacketLeagueWarINReward* message);
    virtual void onLeagueWarINRewardGetResponse(PacketLeagueWarGetINReward* message);
    virtual void onLeagueWarMoveResponse(PacketLWMove* message);
    virtual void onLeagueWarCheckResponse(PacketLWCheck* message);
    virtual void onLeagueWarArmyResponse(PacketLWArmy* message);
    virtual void onLeagueWarRankResponse(PacketLeagueWarRank* message);
    virtual void onLeagueWarRankRewardGetResponse(PacketLeagueWarRankRewardGet* message);
    virtual void onLeagueWarSilverGetResponse(PacketLeagueWarGetSilver* message);
    virtual void onLeagueWarSummuResponse(PacketLWSummu* message);
    virtual void onLeagueWarOrderResponse(PacketLWOrder* message);
    virtual void onLeagueWarHelpResponse(PacketLeagueWarHelpInfo* message);
    virtual void onLeagueFailCountResponse(PacketLeagueFailed* message);

protected:
    // Protected, so outside code cannot delete a client through a pointer to this base; the object
    // is destroyed by way of the class that inherits it.
    virtual ~LeagueWarResponses() = default;
};
