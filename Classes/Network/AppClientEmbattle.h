#pragma once
// The reply handlers of the Embattle feature, which AppClient inherits; AppClientEmbattle.cpp defines
// them and lists their rows.

class PacketEmbattleActive;
class PacketEmbattleIn;
class PacketEmbattleList;
class PacketEmbattleMove;
class PacketEmbattleOut;

class EmbattleResponses {
public:
    // ---- the formation screen (AppClientEmbattle.cpp)
    virtual void onEmbattleListResponse(PacketEmbattleList* message);
    virtual void onEmbattleActiveResponse(PacketEmbattleActive* message);
    virtual void onEmbattleInResponse(PacketEmbattleIn* message);
    virtual void onEmbattleOutResponse(PacketEmbattleOut* message);
    virtual void onEmbattleMoveResponse(PacketEmbattleMove* message);

protected:
    virtual ~EmbattleResponses() = default;
};
