/*
 * Declares one virtual handler for each alliance message. registerLeagueResponses pairs every
 * handler with its message number through a member pointer, and the table row fixes the packet
 * type passed in. Handlers return nothing: their results are left in the player and alliance
 * models, in an open panel, or in a follow-up request whose answer arrives at another handler
 * here. Only pointers to the packets appear, so forward declarations are enough.
 */
#pragma once
// The reply handlers of the League feature, which AppClient inherits; AppClientLeague.cpp defines
// them and lists their rows.

class PacketLeagueAgree;
class PacketLeagueApply;
class PacketLeagueCheck;
class PacketLeagueCreate;
class PacketLeagueDesChange;
class PacketLeagueIconChange;
class PacketLeagueIconUp;
class PacketLeagueJoin;
class PacketLeagueKicked;
class PacketLeagueLeave;
class PacketLeagueList;
class PacketLeagueMakeJob;
class PacketLeagueMember;
class PacketLeagueOwner;
class PacketLeaguePassed;
class PacketLeagueRemove;
class PacketLeagueStrength;
class PacketLeagueTechDefault;
class PacketLeagueTechDonate;
class PacketLeagueTechInfo;
class PacketLeagueTechList;

// Holds no data of its own, so nothing is remembered between two replies except in the models and
// panels.
class LeagueResponses {
public:
    // ---- the alliance (AppClientLeague.cpp)
    virtual void onLeagueListResponse(PacketLeagueList* message);
    virtual void onLeagueCheckResponse(PacketLeagueCheck* message);
    virtual void onLeagueCreateResponse(PacketLeagueCreate* message);
    virtual void onLeagueJoinResponse(PacketLeagueJoin* message);
    virtual void onLeagueApplyListResponse(PacketLeagueApply* message);
    virtual void onLeagueAgreeResponse(PacketLeagueAgree* message);
    virtual void onLeagueIconUpResponse(PacketLeagueIconUp* message);
    virtual void onLeagueLeaveResponse(PacketLeagueLeave* message);
    virtual void onLeagueRemoveResponse(PacketLeagueRemove* message);
    virtual void onLeagueMembersResponse(PacketLeagueMember* message);
    virtual void onLeagueIconChangeResponse(PacketLeagueIconChange* message);
    virtual void onLeagueDesChangeResponse(PacketLeagueDesChange* message);
    virtual void onLeagueTechListResponse(PacketLeagueTechList* message);
    virtual void onLeagueTechInfoResponse(PacketLeagueTechInfo* message);
    virtual void onLeagueTechDonateResponse(PacketLeagueTechDonate* message);
    virtual void onLeagueTechDefaultResponse(PacketLeagueTechDefault* message);
    // Called for an acceptance and for a refusal alike; the sign of the packet's alliance id tells
    // them apart.
    virtual void onLeaguePassedResponse(PacketLeaguePassed* message);
    virtual void onLeagueKickedResponse(PacketLeagueKicked* message);
    virtual void onLeagueOwnerIdResponse(PacketLeagueOwner* message);
    virtual void onLeagueStrengthResponse(PacketLeagueStrength* message);
    virtual void onLeagueMakeJobResponse(PacketLeagueMakeJob* message);

protected:
    // Protected, so outside code cannot delete a client through a pointer to this base.
    virtual ~LeagueResponses() = default;
};
