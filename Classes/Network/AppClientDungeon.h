/*
 * Declares the reply side of two dungeon modes as virtual handlers, each given one decoded
 * message. The MFB handlers follow a team from list to lobby to battle, and the player's game
 * state decides whether a reply may touch the screen. The invitation is taken only outside that
 * scene and outside battle, while acceptance and start act differently inside and outside it. The
 * SFB handlers fill the campaign model, open the elite scene or refresh its open layers.
 */
#pragma once
// The reply handlers of the Dungeon feature, which AppClient inherits; AppClientDungeon.cpp defines
// them and lists their rows.

class Packet;
// Pointers to these classes are all the declarations need, so the message definitions stay out of
// this header.
class PacketMFBAccept;
class PacketMFBActiveEb;
class PacketMFBCreate;
class PacketMFBDetail;
class PacketMFBDissolution;
class PacketMFBEmbattle;
class PacketMFBInvite;
class PacketMFBJoin;
class PacketMFBKicked;
class PacketMFBList;
class PacketMFBMemer;
class PacketMFBQuit;
class PacketMFBRefuse;
class PacketMFBStart;
class PacketMFBTeam;
class PacketMFBView;
class PacketSFBAll;
class PacketSFBCamp;
class PacketSFBDetail;
class PacketSFBList;
class PacketSFBUnlock;

class DungeonResponses {
public:
    // ---- team and elite dungeons (AppClientDungeon.cpp)
    virtual void onMFBListResponse(PacketMFBList* message);
    virtual void onMFBDetailResponse(PacketMFBDetail* message);
    virtual void onMFBCreateResponse(PacketMFBCreate* message);
    virtual void onMFBJoinResponse(PacketMFBJoin* message);
    virtual void onMFBQuitResponse(PacketMFBQuit* message);
    // Called for two message numbers that share the class.
    virtual void onMFBKickedResponse(PacketMFBKicked* message);
    virtual void onMFBDissolutionResponse(PacketMFBDissolution* message);
    virtual void onMFBViewEmbattleResponse(PacketMFBView* message);
    virtual void onMFBActiveEmbattleResponse(PacketMFBActiveEb* message);
    virtual void onMFBEmbattleResponse(PacketMFBEmbattle* message);
    virtual void onMFBInviteResponse(PacketMFBInvite* message);
    virtual void onMFBInviteRefuseResponse(PacketMFBRefuse* message);
    virtual void onMFBInviteAcceptResponse(PacketMFBAccept* message);
    virtual void onMFBStartResponse(PacketMFBStart* message);
    // The answer to leaving the lobby on the server has no class of its own.
    virtual void onMFBUpdateResponse(Packet* message);
    virtual void onMFBMemberResponse(PacketMFBMemer* message);
    virtual void onMFBTeamResponse(PacketMFBTeam* message);
    virtual void onSFBCampResponse(PacketSFBCamp* message);
    virtual void onSFBListResponse(PacketSFBList* message);
    virtual void onSFBDetailResponse(PacketSFBDetail* message);
    virtual void onSFBAllResponse(PacketSFBAll* message);
    virtual void onSFBUnlockResponse(PacketSFBUnlock* message);

protected:
    // Protected, so a client cannot be deleted through this base from outside.
    virtual ~DungeonResponses() = default;
};
