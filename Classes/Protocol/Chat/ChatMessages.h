/*
 * Describes chat lines, announcements and player lists as lists of member pointers, so the order
 * inside Request or Reply, not the order of the members, fixes the byte order. In a chat class the
 * single fields are what is sent, while received lines go to a separate vector, so a reply does
 * not disturb a prepared request. The two player lists share one block layout and build a map by
 * player id after the generic decoding. The type list at the end gathers the classes of the group.
 */
#pragma once
// Chat, announcement and friend messages.
//
// Every class of this group is declared here once with its ids and registry mode; its request and
// reply bodies are described next to it (Protocol/MessageBody.h). Rules beyond plain fields go into
// ChatMessages.cpp of this folder.
//
// A chat reply appends one line to the shared object's list; the handler takes the lines from the
// front, so the list is empty again after dispatch.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Protocol/Chat/ChatContent.h"
#include "Protocol/Message.h"

namespace chatwire {
using body::I32;
using body::Str;
using Friend = body::Fields<I32<&S_FriendInfo::playerId>, Str<&S_FriendInfo::name>, Str<&S_FriendInfo::secondText>,
                            I32<&S_FriendInfo::level>, I32<&S_FriendInfo::number>, I32<&S_FriendInfo::lastSeen>>;
}  // namespace chatwire

// The reply fills only sender id, sender name and text of a line. It sets no channel number, so
// the line does not itself say where it came from.
class PacketChatWorld : public Message<PacketChatWorld, Ids<20050, 40050>> {
public:
    static constexpr std::string_view kName = "PacketChatWorld";
    int32_t senderId = 0;
    std::string senderName;
    std::string text;
    // Append adds behind what is already there; a line that was not taken out would come before
    // the next one.
    std::vector<S_ChatContent> lines;
    using Request = body::Fields<body::I32<&PacketChatWorld::senderId>, body::Str<&PacketChatWorld::senderName>,
                                 body::Str<&PacketChatWorld::text>>;
    using Reply = body::Fields<body::Append<&PacketChatWorld::lines,
                                            body::Fields<body::I32<&S_ChatContent::senderId>,
                                                         body::Str<&S_ChatContent::senderName>,
                                                         body::Str<&S_ChatContent::text>>>>;
};

// The country id leads in both directions, ahead of the sender. Request and Reply list the same
// fields, but one reads them from this object and the other writes them into a new line.
class PacketChatCountrie : public Message<PacketChatCountrie, Ids<20051, 40051>> {
public:
    static constexpr std::string_view kName = "PacketChatCountrie";
    int32_t countryId = 0;
    int32_t senderId = 0;
    std::string senderName;
    std::string text;
    std::vector<S_ChatContent> lines;
    using Request = body::Fields<body::I32<&PacketChatCountrie::countryId>, body::I32<&PacketChatCountrie::senderId>,
                                 body::Str<&PacketChatCountrie::senderName>, body::Str<&PacketChatCountrie::text>>;
    using Reply = body::Fields<body::Append<
        &PacketChatCountrie::lines,
        body::Fields<body::I32<&S_ChatContent::countryId>, body::I32<&S_ChatContent::senderId>,
                     body::Str<&S_ChatContent::senderName>, body::Str<&S_ChatContent::text>>>>;
};

// Same layout as the country chat with the alliance id in the leading place, so the two bodies
// differ only in which member the first int32 belongs to.
class PacketChatAlliance : public Message<PacketChatAlliance, Ids<20052, 40052>> {
public:
    static constexpr std::string_view kName = "PacketChatAlliance";
    int32_t allianceId = 0;
    int32_t senderId = 0;
    std::string senderName;
    std::string text;
    std::vector<S_ChatContent> lines;
    using Request = body::Fields<body::I32<&PacketChatAlliance::allianceId>, body::I32<&PacketChatAlliance::senderId>,
                                 body::Str<&PacketChatAlliance::senderName>, body::Str<&PacketChatAlliance::text>>;
    using Reply = body::Fields<body::Append<
        &PacketChatAlliance::lines,
        body::Fields<body::I32<&S_ChatContent::allianceId>, body::I32<&S_ChatContent::senderId>,
                     body::Str<&S_ChatContent::senderName>, body::Str<&S_ChatContent::text>>>>;
};

// Both ids come first, then both names, receiver before sender each time. Neighbouring fields have
// the same type, so swapping them would still decode but exchange the two players.
class PacketChatPrivate : public Message<PacketChatPrivate, Ids<20053, 40053>> {
public:
    static constexpr std::string_view kName = "PacketChatPrivate";
    int32_t receiverId = 0;
    int32_t senderId = 0;
    std::string receiverName;
    std::string senderName;
    std::string text;
    std::vector<S_ChatContent> lines;
    using Request = body::Fields<body::I32<&PacketChatPrivate::receiverId>, body::I32<&PacketChatPrivate::senderId>,
                                 body::Str<&PacketChatPrivate::receiverName>,
                                 body::Str<&PacketChatPrivate::senderName>, body::Str<&PacketChatPrivate::text>>;
    using Reply = body::Fields<body::Append<
        &PacketChatPrivate::lines,
        body::Fields<body::I32<&S_ChatContent::receiverId>, body::I32<&S_ChatContent::senderId>,
                     body::Str<&S_ChatContent::receiverName>, body::Str<&S_ChatContent::senderName>,
                     body::Str<&S_ChatContent::text>>>>;
};

// Each push inserts its pair into the map; an id already there keeps its earlier text.
class PacketAnnouncement : public Message<PacketAnnouncement, Ids<40054>> {
public:
    static constexpr std::string_view kName = "PacketAnnouncement";
    // Set although there is a Reply, because read runs that body and then stores the pair.
    static constexpr bool kHandReader = true;
    // Holds the latest push only, and is overwritten even when its id is already in the map.
    int32_t lastId = 0;
    std::string lastText;
    // Grows over the pushes, since read only inserts and does not clear it.
    std::map<int32_t, std::string> announcements;
    using Reply = body::Fields<body::I32<&PacketAnnouncement::lastId>, body::Str<&PacketAnnouncement::lastText>>;
    int read(SocketInputStream* in) override;
};

// Each reply replaces the map; a later block with the same id replaces the earlier one.
class PacketFriendList : public Message<PacketFriendList, Ids<22801, 42801>> {
public:
    static constexpr std::string_view kName = "PacketFriendList";
    static constexpr bool kHandReader = true;
    // Page and page size go out with the request only; the reply does not repeat them, so they
    // keep the values last set here.
    int32_t page = 0;
    int32_t pageSize = 0;
    // Sent ahead of the list's own count and separate from it, so it need not equal
    // entries.size().
    int32_t total = 0;
    std::vector<S_FriendInfo> entries;  // the blocks as they arrived (reused by each read)
    // Ordered by player id, so the order of arrival survives only in entries. The values are
    // copies: changing one does not change the other, and repeated ids make the map smaller than
    // the vector.
    std::map<int32_t, S_FriendInfo> friends;
    using Request = body::Fields<body::I32<&PacketFriendList::page>, body::I32<&PacketFriendList::pageSize>>;
    using Reply = body::Fields<body::I32<&PacketFriendList::total>,
                               body::List<body::Int32, &PacketFriendList::entries, chatwire::Friend>>;
    int read(SocketInputStream* in) override;
};

// The reply's five fields are read past and not stored, so after it playerId is still the
// requested one. The skipped block has one string fewer than chatwire::Friend and cannot be read
// with that layout.
class PacketFriendAdd : public Message<PacketFriendAdd, Ids<22802, 42802>> {
public:
    static constexpr std::string_view kName = "PacketFriendAdd";
    int32_t playerId = 0;
    using Request = body::Fields<body::I32<&PacketFriendAdd::playerId>>;
    using Reply = body::Fields<body::Skip<body::Int32>, body::Skip<body::String>, body::Skip<body::Int32>,
                               body::Skip<body::Int32>, body::Skip<body::Int32>>;
};

// No reply fields are described here; playerId serves the request alone.
class PacketFriendRemove : public Message<PacketFriendRemove, Ids<22803, 42803>, kRegistryFresh, Ids<42803>> {
public:
    static constexpr std::string_view kName = "PacketFriendRemove";
    int32_t playerId = 0;
    using Request = body::Fields<body::I32<&PacketFriendRemove::playerId>>;
};

class PacketOnlineList : public Message<PacketOnlineList, Ids<22805, 42805>> {
public:
    static constexpr std::string_view kName = "PacketOnlineList";
    static constexpr bool kHandReader = true;
    int32_t page = 0;
    int32_t pageSize = 0;
    int32_t total = 0;
    // Uses the same blocks as the friend list, so secondText arrives in both.
    std::vector<S_FriendInfo> entries;
    // Emptied and rebuilt by each read: a player who is not among the new blocks is gone from it,
    // so it holds one reply's players and does not collect pages.
    std::map<int32_t, S_FriendInfo> online;
    using Request = body::Fields<body::I32<&PacketOnlineList::page>, body::I32<&PacketOnlineList::pageSize>>;
    using Reply = body::Fields<body::I32<&PacketOnlineList::total>,
                               body::List<body::Int32, &PacketOnlineList::entries, chatwire::Friend>>;
    int read(SocketInputStream* in) override;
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
