#pragma once
// Chat, announcement and friend messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// ChatMessages.cpp of this folder.
#include <string_view>

#include "Protocol/Message.h"

class PacketChatWorld : public Message<PacketChatWorld, Ids<20050, 40050>> {
public:
    static constexpr std::string_view kName = "PacketChatWorld";
};

class PacketChatCountrie : public Message<PacketChatCountrie, Ids<20051, 40051>> {
public:
    static constexpr std::string_view kName = "PacketChatCountrie";
};

class PacketChatAlliance : public Message<PacketChatAlliance, Ids<20052, 40052>> {
public:
    static constexpr std::string_view kName = "PacketChatAlliance";
};

class PacketChatPrivate : public Message<PacketChatPrivate, Ids<20053, 40053>> {
public:
    static constexpr std::string_view kName = "PacketChatPrivate";
};

class PacketAnnouncement : public Message<PacketAnnouncement, Ids<40054>> {
public:
    static constexpr std::string_view kName = "PacketAnnouncement";
};

class PacketFriendList : public Message<PacketFriendList, Ids<22801, 42801>> {
public:
    static constexpr std::string_view kName = "PacketFriendList";
};

class PacketFriendAdd : public Message<PacketFriendAdd, Ids<22802, 42802>> {
public:
    static constexpr std::string_view kName = "PacketFriendAdd";
};

class PacketFriendRemove : public Message<PacketFriendRemove, Ids<22803, 42803>, kRegistryFresh, Ids<42803>> {
public:
    static constexpr std::string_view kName = "PacketFriendRemove";
};

class PacketOnlineList : public Message<PacketOnlineList, Ids<22805, 42805>> {
public:
    static constexpr std::string_view kName = "PacketOnlineList";
};

using ChatMessages = TypeList<
    PacketChatWorld,
    PacketChatCountrie,
    PacketChatAlliance,
    PacketChatPrivate,
    PacketAnnouncement,
    PacketFriendList,
    PacketFriendAdd,
    PacketFriendRemove,
    PacketOnlineList>;
