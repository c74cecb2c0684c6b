#pragma once
// The reply handlers of the Login feature, which AppClient inherits; AppClientLogin.cpp defines
// them and lists their rows.

class PacketCreatePlayer;
class PacketEnterGame;
class PacketGSInfo;
class PacketGZoneList;
class PacketGetPlayer;
class PacketLastGZone;
class PacketLogin;
class PacketPlayerInfo;
class PacketRegist;
class PacketTipAdventure;

class LoginResponses {
public:
    // ---- login, zone choice, role creation and game entry
    virtual void onRegistResponse(PacketRegist* message);
    virtual void onLoginResponse(PacketLogin* message);
    virtual void onGZoneListResponse(PacketGZoneList* message);
    virtual void onLastGZoneResponse(PacketLastGZone* message);
    virtual void onGetPlayerResponse(PacketGetPlayer* message);
    virtual void onCreatePlayerResponse(PacketCreatePlayer* message);
    virtual void onGSInfoResponse(PacketGSInfo* message);
    virtual void onEnterGameResponse(PacketEnterGame* message);
    virtual void onPlayerInfoResponse(PacketPlayerInfo* message);
    virtual void onTipAdventureResponse(PacketTipAdventure* message);

protected:
    virtual ~LoginResponses() = default;
};
