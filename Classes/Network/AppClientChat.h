#pragma once
// The reply handlers of the Chat feature, which AppClient inherits; AppClientChat.cpp defines
// them and lists their rows.

class PacketAnnouncement;
class PacketChatAlliance;
class PacketChatCountrie;
class PacketChatPrivate;
class PacketChatWorld;
class PacketFriendAdd;
class PacketFriendList;
class PacketFriendRemove;
class PacketOnlineList;

class ChatResponses {
public:
    // ---- chat, announcements, friends and mail
    virtual void onChatWorldResponse(PacketChatWorld* message);
    virtual void onChatCountrieResponse(PacketChatCountrie* message);
    virtual void onChatAllianceResponse(PacketChatAlliance* message);
    virtual void onChatPrivateResponse(PacketChatPrivate* message);
    virtual void onAnnouncementResponse(PacketAnnouncement* message);
    virtual void onFriendListResponse(PacketFriendList* message);
    virtual void onOnlineListResponse(PacketOnlineList* message);
    virtual void onFriendAddResponse(PacketFriendAdd* message);
    virtual void onFriendRemoveResponse(PacketFriendRemove* message);

protected:
    virtual ~ChatResponses() = default;
};
