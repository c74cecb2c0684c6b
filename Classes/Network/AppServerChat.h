/*
 * Declares the chat and friend-list senders as virtual methods, so callers can work through the
 * pointer from get() without naming the class behind it. Each sender returns 0 if its Outgoing
 * tests false, else the result of send().
 */
#pragma once
// The request senders of the Chat feature, which AppServer inherits; AppServerChat.cpp
// defines them.

#include <string>

class ChatRequests {
public:
    // ---- chat, friends and mail
    virtual int sendChatWorld(int senderId, const std::string& senderName, const std::string& text);
    virtual int sendChatCountrie(int countryId, int senderId, const std::string& senderName, const std::string& text);
    virtual int sendChatAlliance(int allianceId, int senderId, const std::string& senderName, const std::string& text);
    virtual int sendChatPrivate(int receiverId, int senderId, const std::string& receiverName,
                                const std::string& senderName, const std::string& text);
    virtual int sendFriendList(int page, int pageSize);
    virtual int sendOnlineList(int page, int pageSize);
    virtual int sendFriendAdd(int playerId);
    virtual int sendFriendRemove(int playerId);

    static ChatRequests* get();

protected:
    // Protected, so outside code cannot delete the object through the pointer that get() returns.
    virtual ~ChatRequests() = default;
};
