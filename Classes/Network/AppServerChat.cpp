// Request senders of the chat channels and the friend lists. Chat requests show no indicator and
// wait for no reply: lines arrive as the server relays them.
#include "Network/AppServerChat.h"
#include "Network/Outgoing.h"
#include "Protocol/Chat/ChatMessages.h"

// The id 20050 is a template argument of Outgoing, so packet type and id are bound together at
// compile time; the body only fills the fields and hands back the result of send().
int ChatRequests::sendChatWorld(int senderId, const std::string& senderName, const std::string& text) {
    Outgoing<PacketChatWorld, 20050> message;
    // The test stands before the first field access, so an Outgoing that tests false is never
    // written through. A 0 returned here means send() was not reached.
    if (!message) return 0;
    message->senderId = senderId;
    message->senderName = senderName;
    message->text = text;
    return message.send();
}

int ChatRequests::sendChatCountrie(int countryId, int senderId, const std::string& senderName, const std::string& text) {
    Outgoing<PacketChatCountrie, 20051> message;
    if (!message) return 0;
    message->countryId = countryId;
    message->senderId = senderId;
    message->senderName = senderName;
    message->text = text;
    return message.send();
}

// Differs from the country line in packet type, id and the leading group id; both take the group
// before the sender, and swapped ids would still compile.
int ChatRequests::sendChatAlliance(int allianceId, int senderId, const std::string& senderName, const std::string& text) {
    Outgoing<PacketChatAlliance, 20052> message;
    if (!message) return 0;
    message->allianceId = allianceId;
    message->senderId = senderId;
    message->senderName = senderName;
    message->text = text;
    return message.send();
}

// Both ids come first, then both names, receiver before sender each time. Neighbouring arguments
// share a type, so the compiler does not notice a swapped pair.
int ChatRequests::sendChatPrivate(int receiverId, int senderId, const std::string& receiverName,
                               const std::string& senderName, const std::string& text) {
    Outgoing<PacketChatPrivate, 20053> message;
    if (!message) return 0;
    message->receiverId = receiverId;
    message->senderId = senderId;
    message->receiverName = receiverName;
    message->senderName = senderName;
    message->text = text;
    return message.send();
}

// The page goes out exactly as given, with no shift such as the one in
// HudRequests::sendLeagueWarWinCountRank.
int ChatRequests::sendFriendList(int page, int pageSize) {
    Outgoing<PacketFriendList, 22801> message;
    if (!message) return 0;
    message->page = page;
    message->pageSize = pageSize;
    return message.send();
}

int ChatRequests::sendOnlineList(int page, int pageSize) {
    Outgoing<PacketOnlineList, 22805> message;
    if (!message) return 0;
    message->page = page;
    message->pageSize = pageSize;
    return message.send();
}

int ChatRequests::sendFriendAdd(int playerId) {
    Outgoing<PacketFriendAdd, 22802> message;
    if (!message) return 0;
    message->playerId = playerId;
    return message.send();
}

int ChatRequests::sendFriendRemove(int playerId) {
    Outgoing<PacketFriendRemove, 22803> message;
    if (!message) return 0;
    message->playerId = playerId;
    return message.send();
}
